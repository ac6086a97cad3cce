/*
 * Gives a scene its sound manager and its music. AddSoundManager walks the clip fields the manager
 * itself lists and looks each name up in the two tables here; a field with no entry stays as it
 * was constructed. The clips come from the audio system's ClipLibrary, reached through the scene's
 * engine. It then hangs the celebration effects on the chrome's layer, or on a new root object if
 * the scene has no such layer, and scales them to match. AddMusic shares only the ClipLibrary with
 * it.
 */
#include "scenes/sound_manager.h"

#include <map>
#include <string>
#include <vector>

#include "engine/audio_system.h"
#include "engine/engine.h"
#include "engine/particles.h"

namespace scenes {
namespace {

// Clip field -> file; the random lists add "_1", "_2"... to their stem.
const std::map<std::string, std::string>& ClipFiles() {
  // The keys must equal the names ClipFields() reports, odd spellings included. A key that matches
  // no field is ignored without an error, and its field stays unfilled.
  static const std::map<std::string, std::string> files = {
      {"carDrivingSound", "car_driving_sound.wav"},
      {"skidSound", "skid_sound.wav"},
      {"carCrashSound", "car_crash_sound.wav"},
      {"hitSound", "hit_sound.wav"},
      {"mobileBtnClickSound", "mobile_btn_click_sound.wav"},
      {"strecherSound", "strecher_sound.wav"},
      {"callingSound", "calling_sound.wav"},
      {"ambulanceEnterySound", "ambulance_entery_sound.wav"},
      {"siren1Sound", "siren1_sound.wav"},
      {"dialogueOpenSound", "dialogue_open_sound.wav"},
      {"woshSound", "wosh_sound.wav"},
      {"carEngineDrivingSound", "car_engine_driving_sound.wav"},
      {"tyreBurnoutSound", "tyre_burnout_sound.wav"},
      {"rampMoveSound", "ramp_move_sound.wav"},
      {"rampLiftSound", "ramp_lift_sound.wav"},
      {"lifterSound", "lifter_sound.wav"},
      {"wrenchSound", "wrench_sound.wav"},
      {"tyreRemoveSound", "tyre_remove_sound.wav"},
      {"tyrePlaceSound", "tyre_place_sound.wav"},
      {"showerSound", "shower_sound.wav"},
      {"blowerSound", "blower_sound.wav"},
      {"soapSound", "soap_sound.wav"},
      {"dustingSound", "dusting_sound.wav"},
      {"longBrushSound", "long_brush_sound.wav"},
      {"OxygenmaskSound", "oxygenmask_sound.wav"},
      {"heartBeatSound", "heart_beat_sound.wav"},
      {"bpMachineSound", "bp_machine_sound.wav"},
      {"tweezerSound", "tweezer_sound.wav"},
      {"ouchSound", "ouch_sound.wav"},
      {"rubbingSound", "rubbing_sound.wav"},
      {"creamOutSound", "cream_out_sound.wav"},
      {"injectionSound", "injection_sound.wav"},
      {"medEatnigSound", "med_eatnig_sound.wav"},
      {"xraySound", "xray_sound.wav"},
      {"timerSound", "timer_sound.wav"},
  };
  return files;
}

// The files are numbered from 1 to count: {"click_sound", 2} stands for click_sound_1.wav and
// click_sound_2.wav. Adding a sound means adding the next number and raising count.
struct ListFiles {
  std::string stem;
  int count;
};

const std::map<std::string, ListFiles>& ClipListFiles() {
  static const std::map<std::string, ListFiles> files = {
      {"list_click_sounds", {"click_sound", 2}},
      {"list_pickup_sounds", {"pickup_sound", 3}},
      {"list_appreciation_sounds", {"appreciation_sound", 5}},
      {"list_apply_sounds", {"apply_sound", 2}},
      {"list_enter_sounds", {"enter_sound", 2}},
      {"wrong_drag_sound", {"wrong_drag_sound", 2}},
      {"obstaclePlacementSounds", {"obstacle_placement_sound", 2}},
      {"list_particle_sounds", {"particle_sound", 2}},
      {"list_game_complete", {"game_complete_sound", 2}},
      {"boyGruntSounds", {"boy_grunt_sound", 2}},
      {"girlGruntSounds", {"girl_grunt_sound", 2}},
  };
  return files;
}

// Adds a child of parent that carries one particle effect. The unit goes only into the effect's
// settings, so the caller has to scale position itself.
engine::ParticleEffect* Effect(engine::GameObject* parent, const std::string& name, engine::ParticleKind kind,
                               engine::Vec2 position, float unit) {
  engine::GameObject* o = parent->CreateChild(name);
  o->SetAnchoredPosition(position);
  auto* effect = o->AddComponent<engine::ParticleEffect>(kind);
  effect->settings.unit = unit;
  // Pieces a child notices across the room.
  effect->settings.sizeMin *= 2.f;
  // Both bounds grow by the same factor, so the range keeps its proportions.
  effect->settings.sizeMax *= 2.f;
  return effect;
}

}  // namespace

game::SFX_VFXManager* AddSoundManager(engine::Scene& scene, int poolSize) {
  engine::ClipLibrary& clips = scene.engine().System<engine::AudioSystem>().clips();
  engine::GameObject* o = scene.CreateObject("SFX_VFXManager");
  auto* sfx = o->AddComponent<game::SFX_VFXManager>();
  // The whole pool sits on the manager's own object; a poolSize of zero or less adds no source.
  for (int i = 0; i < poolSize; ++i) sfx->audioSources.emplace_back(o->AddComponent<engine::AudioSource>());

  for (const auto& field : game::SFX_VFXManager::ClipFields()) {
    auto it = ClipFiles().find(field.name);
    // The field is a pointer to member, so this writes the manager's own clip field for the name
    // just looked up.
    if (it != ClipFiles().end()) sfx->*field.field = clips.Get(field.name, it->second);
  }
  for (const auto& field : game::SFX_VFXManager::ClipListFields()) {
    auto it = ClipListFiles().find(field.name);
    if (it == ClipListFiles().end()) continue;
    auto& list = sfx->*field.field;
    // Clips are appended in file order: for list_enter_sounds that is enter_sound_1, then
    // enter_sound_2.
    for (int i = 1; i <= it->second.count; ++i) {
      const std::string file = it->second.stem + "_" + std::to_string(i) + ".wav";
      list.push_back(clips.Get(it->second.stem + "_" + std::to_string(i), file));
    }
  }

  // On the chrome's canvas the effects work in canvas units: 108 to a world
  // unit at the reference height.
  engine::GameObject* layer = scene.Find("UiChrome/Celebrations");
  // The same factor goes into the positions and the effect units, so both cases look alike: a
  // height of 1.5 becomes 162 on the chrome's canvas and stays 1.5 on a root in the world.
  const float unit = layer ? 108.f : 1.f;
  if (!layer) layer = scene.CreateObject("Celebrations");
  const float s = unit;
  sfx->celebrationPar = {
      Effect(layer, "CelebrationConfetti", engine::ParticleKind::Confetti, {0, 1.5f * s}, unit),
      Effect(layer, "CelebrationStars", engine::ParticleKind::Stars, {0, 1.5f * s}, unit),
      Effect(layer, "CelebrationSparkles", engine::ParticleKind::Sparkles, {0, 1.5f * s}, unit),
  };
  sfx->levelCompletionPar = {
      Effect(layer, "LevelCompleteConfetti", engine::ParticleKind::Confetti, {0, -4.f * s}, unit),
      Effect(layer, "LevelCompleteStars", engine::ParticleKind::Stars, {0, 0.5f * s}, unit),
  };
  // The big celebration throws confetti high from below the middle.
  for (auto& ref : sfx->levelCompletionPar) ref->settings.burstCount *= 2;
  // Index 0 is the confetti, which starts at -4 and has to climb into view, so it alone is thrown
  // faster. Swapping the two entries above would hand the extra speed to the stars.
  sfx->levelCompletionPar[0]->settings.speedMin *= 1.5f;
  sfx->levelCompletionPar[0]->settings.speedMax *= 1.5f;
  return sfx;
}

game::BgSoundController* AddMusic(engine::Scene& scene) {
  engine::ClipLibrary& clips = scene.engine().System<engine::AudioSystem>().clips();
  engine::GameObject* o = scene.CreateObject("Music");
  auto* source = o->AddComponent<engine::AudioSource>();
  // The menus play it again and again: it stays loaded, never read twice.
  clips.KeepLoaded("music_loop.wav");
  source->SetClip(clips.Get("music", "music_loop.wav"));
  source->SetLoop(true);
  // Quieter than the effects, so a tool's sound always carries.
  source->SetVolume(0.6f);
  // The controller shares its object with the source, which is fully set up by now. Playback is
  // not started here.
  return o->AddComponent<game::BgSoundController>();
}

}  // namespace scenes
