#pragma once
// The scene's sound effects and celebrations. Effects play on a small pool of
// sources, so a scene never sounds more than the pool allows and a looped
// machine sound is stopped by naming its clip. Every scene carries its own
// manager; callers reach it through `instance` and skip when it is empty.
#include <string>
#include <vector>

#include "engine/audio_clip.h"
#include "engine/audio_source.h"
#include "engine/handle.h"
#include "engine/object.h"
#include "engine/particles.h"

namespace game {

class SFX_VFXManager : public engine::Component {
  AC_COMPONENT(SFX_VFXManager)

 public:
  using Clip = engine::ClipRef;
  using ClipList = std::vector<engine::ClipRef>;

  static inline engine::Ref<SFX_VFXManager> instance;

  std::vector<engine::Ref<engine::AudioSource>> audioSources;

  Clip carDrivingSound, skidSound, carCrashSound, hitSound, mobileBtnClickSound, strecherSound, callingSound,
      ambulanceEnterySound, siren1Sound, dialogueOpenSound, woshSound, carEngineDrivingSound, tyreBurnoutSound,
      rampMoveSound, rampLiftSound, lifterSound, wrenchSound, tyreRemoveSound, tyrePlaceSound, showerSound,
      blowerSound, soapSound, dustingSound, longBrushSound, OxygenmaskSound, heartBeatSound, bpMachineSound,
      tweezerSound, ouchSound, rubbingSound, creamOutSound, injectionSound, medEatnigSound, xraySound, timerSound;

  ClipList obstaclePlacementSounds, list_click_sounds, list_appreciation_sounds, list_apply_sounds,
      list_game_complete, list_particle_sounds, list_enter_sounds, list_pickup_sounds, wrong_drag_sound,
      boyGruntSounds, girlGruntSounds;

  std::vector<engine::Ref<engine::ParticleEffect>> celebrationPar;
  std::vector<engine::Ref<engine::ParticleEffect>> levelCompletionPar;

  // Every named clip field and clip list, by its field name, for the scene
  // builder to fill and the wiring check to read.
  struct NamedClip {
    const char* name;
    Clip SFX_VFXManager::*field;
  };
  struct NamedClipList {
    const char* name;
    ClipList SFX_VFXManager::*field;
  };
  static const std::vector<NamedClip>& ClipFields();
  static const std::vector<NamedClipList>& ClipListFields();
  // Names of clip fields that are empty or have no length, and of lists that
  // are empty or hold such a clip.
  std::vector<std::string> UnsetClips() const;

  void PlaySound(const Clip& clip, bool loop);
  void StopSound(const Clip& clip);
  bool IsPlaying(const Clip& clip) const;

  void PlayClickSound() { PlayRandom(list_click_sounds); }
  void PlayAppreciationSound() { PlayRandom(list_appreciation_sounds); }
  void PlayApplySound() { PlayRandom(list_apply_sounds); }
  void PlayPickupSound() { PlayRandom(list_pickup_sounds); }
  void PlayEnterSound() { PlayRandom(list_enter_sounds); }
  void PlayWrongDragSound() { PlayRandom(wrong_drag_sound); }
  void PlayParticleSound() { PlayRandom(list_particle_sounds); }
  void PlayObstaclePlacementSound() { PlayRandom(obstaclePlacementSounds); }
  void PlayGameCompletionSound() { PlayRandom(list_game_complete); }
  void PlayBoyGruntSound() { PlayRandom(boyGruntSounds); }
  void PlayGirlGruntSound() { PlayRandom(girlGruntSounds); }

  void PlayCelebrationParticles() { PlayRandomEffect(celebrationPar); }
  void PlayLevelCompletionParticles() { PlayRandomEffect(levelCompletionPar); }
  // A step's cheer is under way: an appreciation sound still sounds, or a
  // celebration sparkle on screen still runs.
  bool CheerUnderWay() const;

  void OnCreated() override;
  void DescribeFields(engine::Fields& f) override;

 private:
  void PlayRandom(const ClipList& list);
  void PlayRandomEffect(const std::vector<engine::Ref<engine::ParticleEffect>>& effects);
};

// The click sound of the current scene's manager, if it has one: the buttons
// of every scene use it.
void PlayClickSound();

}  // namespace game
