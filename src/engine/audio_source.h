#pragma once
// A sound player on an object. Whether it is playing follows from the clip's
// length alone: the clip's position advances with unscaled time times the
// pitch (the pause panel's time scale of 0 does not hold sounds), so a
// headless run knows to the frame when a one-shot has ended, as the sound
// manager's pool needs.
//
// Every Play and every Stop of a sounding source is logged as an event
// {"kind":"sound","clip":name,"action":"play"|"stop","loop":bool}; a one-shot
// that runs out by itself logs nothing. Disabling or destroying the source or
// its object stops it, and so does leaving the scene.
#include <cstdint>

#include "engine/audio_clip.h"
#include "engine/object.h"

namespace engine {

class AudioSystem;

class AudioSource : public Component {
  AC_COMPONENT(AudioSource)

 public:
  // Plays the clip when the scene starts (or when the source is first active).
  bool playOnAwake = false;

  const ClipRef& clip() const { return clip_; }
  // Changing the clip of a playing source stops it.
  void SetClip(ClipRef clip);
  bool loop() const { return loop_; }
  // Switching loop off while playing lets the current pass run to its end.
  void SetLoop(bool loop);
  float pitch() const { return pitch_; }
  // Must be above 0; other values are logged and ignored.
  void SetPitch(float pitch);
  float volume() const { return volume_; }
  void SetVolume(float volume);  // clamped to 0..1

  // Starts the clip from its beginning (again, if it was playing). Without a
  // clip, or with a clip of no length, it logs why and stays silent.
  void Play();
  void Stop();
  bool isPlaying() const;
  // Seconds into the clip, wrapped for a looping clip; 0 when not playing.
  float time() const;

  // Stable for the life of the source: the front end maps it to a channel.
  uint32_t id() const;

  void OnCreated() override;
  void OnSceneStart() override;
  void OnDisabled() override;

 private:
  friend class AudioSystem;
  double Now() const;
  double Position() const;  // clip seconds since Play, not wrapped
  AudioSystem& System() const;
  // Called by the system once the clip has run out by itself.
  void Finish() { playing_ = false; }
  bool playingFlag() const { return playing_; }

  ClipRef clip_;
  bool loop_ = false;
  float pitch_ = 1.f;
  float volume_ = 1.f;
  mutable uint32_t id_ = 0;  // taken from the system on first need
  bool playing_ = false;  // Play was called and no Stop since; may have run out
  double segmentStart_ = 0;  // unscaled time at which the current pitch began
  double segmentOffset_ = 0; // clip seconds already played before that
};

}  // namespace engine
