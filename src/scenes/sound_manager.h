#pragma once
// The sound of a scene: its SFX_VFXManager with every clip field and clip list
// filled from assets/sounds, its celebration effects, and the music loop.
#include "engine/object.h"
#include "engine/scene.h"
#include "game/core/bg_sound_controller.h"
#include "game/core/sfx_vfx_manager.h"

namespace scenes {

inline constexpr int kSoundPoolSize = 8;

// Adds the manager and its pool. The celebration effects go on the chrome's
// "Celebrations" layer when the scene has one (build the chrome first), so
// they draw over the scene and under dialogs and loading screens; otherwise
// on a root of their own.
game::SFX_VFXManager* AddSoundManager(engine::Scene& scene, int poolSize = kSoundPoolSize);

// The scene's music: a looping source with the music file and its
// BgSoundController, which UiManager starts or stops by the music setting.
game::BgSoundController* AddMusic(engine::Scene& scene);

}  // namespace scenes
