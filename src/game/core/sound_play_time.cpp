/*
 * Counts frame time until a clip is due, plays it, then either repeats or destroys the component.
 * A repeat needs both limits met: with playOnAwake, waitTime 1 and loopWaitTime 3, the clip sounds
 * at once and again after 3 seconds.
 */
#include "game/core/sound_play_time.h"

#include "engine/audio_source.h"
#include "engine/log.h"

namespace game {

void SoundPlayTime::OnSceneStart() {
  loopTime = loopWaitTime;
  engine::AudioSource* source = gameObject()->GetComponent<engine::AudioSource>();
  if (!source) {
    engine::Log::Line("SoundPlayTime: '" + gameObject()->name + "' has no audio source");
    SetEnabled(false);
    return;
  }
  source->playOnAwake = playOnAwake;
  if (playOnAwake)
    Sound();
  else
    loopTime = 0.f;
}

void SoundPlayTime::OnUpdate(float dt) {
  loopTime -= dt;
  timer += dt;
  if (timer >= waitTime && loopTime <= 0.f) {
    loopTime = loopWaitTime;
    Sound();
  }
}

void SoundPlayTime::Sound() {
  if (engine::AudioSource* source = gameObject()->GetComponent<engine::AudioSource>()) {
    source->SetClip(sound01);
    source->Play();
  }
  if (!loopCheck) Destroy();
}

}  // namespace game
