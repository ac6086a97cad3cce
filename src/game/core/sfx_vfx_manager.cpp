/*
 * Plays clips and particle effects for a scene through the sources in audioSources. The named play
 * methods pass a list to PlayRandom, which picks a clip and hands it to PlaySound; that takes the
 * first idle source. Nothing records which source got which clip, so StopSound, IsPlaying and
 * CheerUnderWay find sounds by comparing the clip a source holds. ClipFields and ClipListFields
 * tabulate the clip members so that UnsetClips can check them by name.
 */
#include "game/core/sfx_vfx_manager.h"

#include "engine/engine.h"
#include "engine/scene.h"
#include "game/core/services.h"

namespace game {

// Makes the name and the member pointer from one token, so a renamed field cannot keep its old
// name in the tables. A clip member without a row in them is not seen by UnsetClips.
#define AC_CLIP(field) {#field, &SFX_VFXManager::field}

const std::vector<SFX_VFXManager::NamedClip>& SFX_VFXManager::ClipFields() {
  static const std::vector<NamedClip> fields = {
      AC_CLIP(carDrivingSound),   AC_CLIP(skidSound),        AC_CLIP(carCrashSound),
      AC_CLIP(hitSound),          AC_CLIP(mobileBtnClickSound), AC_CLIP(strecherSound),
      AC_CLIP(callingSound),      AC_CLIP(ambulanceEnterySound), AC_CLIP(siren1Sound),
      AC_CLIP(dialogueOpenSound), AC_CLIP(woshSound),        AC_CLIP(carEngineDrivingSound),
      AC_CLIP(tyreBurnoutSound),  AC_CLIP(rampMoveSound),    AC_CLIP(rampLiftSound),
      AC_CLIP(lifterSound),       AC_CLIP(wrenchSound),      AC_CLIP(tyreRemoveSound),
      AC_CLIP(tyrePlaceSound),    AC_CLIP(showerSound),      AC_CLIP(blowerSound),
      AC_CLIP(soapSound),         AC_CLIP(dustingSound),     AC_CLIP(longBrushSound),
      AC_CLIP(OxygenmaskSound),   AC_CLIP(heartBeatSound),   AC_CLIP(bpMachineSound),
      AC_CLIP(tweezerSound),      AC_CLIP(ouchSound),        AC_CLIP(rubbingSound),
      AC_CLIP(creamOutSound),     AC_CLIP(injectionSound),   AC_CLIP(medEatnigSound),
      AC_CLIP(xraySound),         AC_CLIP(timerSound),
  };
  return fields;
}

const std::vector<SFX_VFXManager::NamedClipList>& SFX_VFXManager::ClipListFields() {
  static const std::vector<NamedClipList> fields = {
      AC_CLIP(obstaclePlacementSounds), AC_CLIP(list_click_sounds),   AC_CLIP(list_appreciation_sounds),
      AC_CLIP(list_apply_sounds),       AC_CLIP(list_game_complete),  AC_CLIP(list_particle_sounds),
      AC_CLIP(list_enter_sounds),       AC_CLIP(list_pickup_sounds),  AC_CLIP(wrong_drag_sound),
      AC_CLIP(boyGruntSounds),          AC_CLIP(girlGruntSounds),
  };
  return fields;
}

#undef AC_CLIP

// An empty list gives its bare name, while a bad entry gives its index too: a null second clip in
// list_click_sounds is reported as SFX_VFXManager.list_click_sounds[1].
std::vector<std::string> SFX_VFXManager::UnsetClips() const {
  auto usable = [](const Clip& c) { return c && c->length > 0.f; };
  std::vector<std::string> out;
  for (const auto& f : ClipFields())
    if (!usable(this->*f.field)) out.push_back(std::string("SFX_VFXManager.") + f.name);
  for (const auto& f : ClipListFields()) {
    const ClipList& list = this->*f.field;
    if (list.empty()) out.push_back(std::string("SFX_VFXManager.") + f.name);
    for (size_t i = 0; i < list.size(); ++i)
      if (!usable(list[i])) out.push_back(std::string("SFX_VFXManager.") + f.name + "[" + std::to_string(i) + "]");
  }
  return out;
}

void SFX_VFXManager::OnCreated() { engine::RegisterInstance(instance, this); }

void SFX_VFXManager::DescribeFields(engine::Fields& f) {
  f.Add("audioSources", audioSources);
  f.Add("celebrationPar", celebrationPar);
  f.Add("levelCompletionPar", levelCompletionPar);
  f.AddOperation("PlayClickSound", [this] { PlayClickSound(); });
  f.AddOperation("PlayAppreciationSound", [this] { PlayAppreciationSound(); });
  f.AddOperation("PlayCelebrationParticles", [this] { PlayCelebrationParticles(); });
  f.AddOperation("PlayLevelCompletionParticles", [this] { PlayLevelCompletionParticles(); });
}

// Sources already playing are not interrupted: with three sources all busy, a fourth sound is
// dropped without a log line.
void SFX_VFXManager::PlaySound(const Clip& clip, bool loop) {
  if (!clip) return;
  for (const auto& ref : audioSources) {
    engine::AudioSource* source = ref.Get();
    if (!source || source->isPlaying()) continue;
    source->SetClip(clip);
    // Set on each play, because a reused source may still carry the loop flag of its last clip.
    source->SetLoop(loop);
    source->Play();
    return;
  }
}

void SFX_VFXManager::StopSound(const Clip& clip) {
  if (!clip) return;
  for (const auto& ref : audioSources) {
    engine::AudioSource* source = ref.Get();
    if (source && source->clip() == clip) {
      source->Stop();
      return;
    }
  }
}

bool SFX_VFXManager::IsPlaying(const Clip& clip) const {
  if (!clip) return false;
  for (const auto& ref : audioSources) {
    engine::AudioSource* source = ref.Get();
    if (source && source->clip() == clip) return source->isPlaying();
  }
  return false;
}

bool SFX_VFXManager::CheerUnderWay() const {
  for (const auto& ref : audioSources) {
    const engine::AudioSource* source = ref.Get();
    if (!source || !source->isPlaying()) continue;
    // The null check keeps an unset list entry from matching a playing source that has no clip.
    for (const Clip& clip : list_appreciation_sounds)
      if (clip && source->clip() == clip) return true;
  }
  // A sparkle that is not shown never runs down: it holds nothing.
  for (const auto& ref : celebrationPar)
    if (const engine::ParticleEffect* p = ref.Get(); p && p->gameObject()->activeInHierarchy() && p->isPlaying())
      return true;
  return false;
}

// The result of RandomInt is used directly as an index, so it has to stay below the list size:
// three clips allow 0 to 2.
void SFX_VFXManager::PlayRandom(const ClipList& list) {
  if (list.empty()) return;
  PlaySound(list[static_cast<size_t>(engine().RandomInt(0, static_cast<int>(list.size())))], false);
}

// Any nonzero number stored under MaxAdStop turns the particles off. The read defaults to 0, so
// they play when the key was never stored or no store is installed.
void SFX_VFXManager::PlayRandomEffect(const std::vector<engine::Ref<engine::ParticleEffect>>& effects) {
  // Low-memory devices skip the particles; their sounds still play.
  if (ReadStoredKey("MaxAdStop") != 0) return;
  if (effects.empty()) return;
  const auto& ref = effects[static_cast<size_t>(engine().RandomInt(0, static_cast<int>(effects.size())))];
  if (engine::ParticleEffect* effect = ref.Get()) effect->Play();
}

void PlayClickSound() {
  if (SFX_VFXManager* sfx = SFX_VFXManager::instance.Get()) sfx->PlayClickSound();
}

}  // namespace game
