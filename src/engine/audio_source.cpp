/*
 * Works out playback from the clock instead of counting samples: a segment holds a start time and
 * a clip offset, and Position adds the time since then multiplied by the pitch. Changes that would
 * bend that line start a new segment. The optional AudioOutput is told of each accepted change,
 * but a clip that simply runs out is not reported here.
 */
#include "engine/audio_source.h"

#include <algorithm>
#include <cmath>

#include "engine/audio_system.h"
#include "engine/engine.h"
#include "engine/log.h"

namespace engine {
namespace {

void LogSound(const AudioSource& s, const char* action) {
  Log::Event({{"kind", "sound"}, {"clip", s.clip() ? s.clip()->name : ""}, {"action", action}, {"loop", s.loop()}});
}

}  // namespace

AudioSystem& AudioSource::System() const { return engine().System<AudioSystem>(); }

uint32_t AudioSource::id() const {
  // Registers on first use, with 0 meaning not yet registered.
  if (id_ == 0) id_ = System().Register(const_cast<AudioSource*>(this));
  return id_;
}

double AudioSource::Now() const { return engine().clock().unscaledTime(); }

double AudioSource::Position() const { return segmentOffset_ + (Now() - segmentStart_) * pitch_; }

void AudioSource::OnCreated() { id(); }

void AudioSource::OnSceneStart() {
  if (playOnAwake) Play();
}

void AudioSource::OnDisabled() { Stop(); }

// Nothing clears playing_ when a clip runs out, so the position decides.
bool AudioSource::isPlaying() const {
  if (!playing_ || !clip_) return false;
  return loop_ || Position() < clip_->length;
}

float AudioSource::time() const {
  if (!isPlaying()) return 0.f;
  const double p = Position();
  // A 3 s loop at position 7.5 reports 1.5. The length is above zero because Play refuses any
  // other clip.
  return static_cast<float>(loop_ ? std::fmod(p, static_cast<double>(clip_->length)) : p);
}

void AudioSource::Play() {
  id();
  const std::string where = "Audio: '" + gameObject()->name + "'";
  if (!clip_) {
    Log::Line(where + " has no clip to play");
    return;
  }
  if (!(clip_->length > 0.f)) {
    Log::Line(where + ": clip '" + clip_->name + "' has no length (its file was not readable); nothing plays");
    return;
  }
  if (!IsActiveAndEnabled()) {
    Log::Line(where + " is inactive; clip '" + clip_->name + "' does not play");
    return;
  }
  // The refusals above come before any change, so a failed Play leaves the earlier state alone.
  playing_ = true;
  segmentStart_ = Now();
  segmentOffset_ = 0;
  LogSound(*this, "play");
  if (AudioOutput* out = System().output()) out->OnPlay(*this);
}

void AudioSource::Stop() {
  // Must be read before the flag is cleared; a clip that already ran out then stops without an
  // event.
  const bool sounding = isPlaying();
  playing_ = false;
  if (!sounding) return;
  LogSound(*this, "stop");
  if (AudioOutput* out = System().output()) out->OnStop(*this);
}

void AudioSource::SetClip(ClipRef clip) {
  if (clip == clip_) return;
  // Stops while the old clip is still set, so the log names the right one.
  Stop();
  clip_ = std::move(clip);
}

void AudioSource::SetLoop(bool loop) {
  if (loop == loop_) return;
  if (isPlaying() && !loop) {
    // Keep only the pass in progress, so the clip ends where that pass does.
    const double len = clip_->length;
    // Without this, a 3 s clip at 7.5 would count as over at once; from 1.5 it plays its remaining
    // half.
    segmentOffset_ = std::fmod(Position(), len);
    segmentStart_ = Now();
  }
  loop_ = loop;
  if (isPlaying())
    if (AudioOutput* out = System().output()) out->OnSourceChanged(*this);
}

void AudioSource::SetPitch(float pitch) {
  if (!(pitch > 0.f) || !std::isfinite(pitch)) {
    Log::Line("Audio: '" + gameObject()->name + "' ignores a pitch of " + std::to_string(pitch));
    return;
  }
  if (pitch == pitch_) return;
  // The part played so far keeps the old pitch.
  segmentOffset_ = Position();
  segmentStart_ = Now();
  pitch_ = pitch;
  if (isPlaying())
    if (AudioOutput* out = System().output()) out->OnSourceChanged(*this);
}

void AudioSource::SetVolume(float volume) {
  // NaN would pass through clamp, so non-finite values become silence first.
  volume = std::isfinite(volume) ? std::clamp(volume, 0.f, 1.f) : 0.f;
  if (volume == volume_) return;
  volume_ = volume;
  if (isPlaying())
    if (AudioOutput* out = System().output()) out->OnSourceChanged(*this);
}

}  // namespace engine
