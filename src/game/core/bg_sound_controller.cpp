/*
 * Switches looping playback of the audio source on its own object, looking the source up afresh on
 * each call. Starting or stopping without a source logs a line and does nothing more.
 */
#include "game/core/bg_sound_controller.h"

#include "engine/log.h"

namespace game {

engine::AudioSource* BgSoundController::Source() const {
  engine::AudioSource* source = gameObject()->GetComponent<engine::AudioSource>();
  if (!source) engine::Log::Line("BgSoundController: '" + gameObject()->name + "' has no audio source");
  return source;
}

void BgSoundController::PlayMusic() {
  engine::AudioSource* source = Source();
  if (!source) return;
  source->SetLoop(true);
  if (!source->isPlaying()) source->Play();
}

void BgSoundController::StopMusic() {
  if (engine::AudioSource* source = Source()) source->Stop();
}

bool BgSoundController::isPlaying() const {
  // Looked up directly rather than through Source(), so asking about an object without a source
  // gives false and logs nothing.
  const engine::AudioSource* source = gameObject()->GetComponent<engine::AudioSource>();
  return source && source->isPlaying();
}

}  // namespace game
