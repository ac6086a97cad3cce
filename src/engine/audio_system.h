#pragma once
// The engine's audio service: the master volume (the listener's volume: the
// pause panel and the "sounds off" setting set it to 0), the live sources, the
// clip library, and the output that makes them audible.
//
// Headless there is no output and everything still works: sources know from
// their clip's length when they end. The SDL front end implements AudioOutput
// and maps each source's id() to a mixer channel; it is told about every
// start, stop, change and natural end, so it never has to poll.
//
//   auto& audio = engine.System<AudioSystem>();
//   audio.SetMasterVolume(0);
#include <cstdint>
#include <vector>

#include "engine/audio_clip.h"
#include "engine/audio_source.h"
#include "engine/engine.h"

namespace engine {

// Implemented by the front end. The source passed in is valid only for the
// call; keep its id(), not the reference.
class AudioOutput {
 public:
  virtual ~AudioOutput() = default;
  virtual void OnPlay(const AudioSource& source) = 0;
  // Stopped by a call, by disabling or destroying it, or by a scene change.
  virtual void OnStop(const AudioSource& source) = 0;
  // Ran out by itself (a one-shot reached its end). Reported at the end of the
  // frame in which it ended; the mixer has usually noticed already.
  virtual void OnFinished(const AudioSource& /*source*/) {}
  // Volume, pitch or loop changed while it may be sounding.
  virtual void OnSourceChanged(const AudioSource& /*source*/) {}
  virtual void OnMasterVolume(float /*volume*/) {}
  // A new scene has run its first frame (its sounds that start at once have
  // started): what the scenes before it played may be let go unless it is
  // sounding or kept (ClipLibrary::KeepLoaded).
  virtual void OnSceneChanged() {}
};

class AudioSystem : public FrameSystem {
 public:
  explicit AudioSystem(Engine&) {}

  float masterVolume() const { return masterVolume_; }
  // Clamped to 0..1; logged as {"kind":"master-volume","volume":v} when it changes.
  void SetMasterVolume(float volume);
  // What a source should sound at: its own volume times the master volume.
  float EffectiveVolume(const AudioSource& source) const;

  ClipLibrary& clips() { return clips_; }

  // Not owned; null (the default) runs silent. The output hears only about
  // what happens after it was set, so the front end sets it before the first
  // scene loads.
  void SetOutput(AudioOutput* output) { output_ = output; }
  AudioOutput* output() const { return output_; }

  // Live sources, oldest first.
  std::vector<AudioSource*> Sources() const;
  std::vector<AudioSource*> PlayingSources() const;
  AudioSource* FindSource(uint32_t id) const;

  // Reports sources that ran out by themselves during this frame, and a
  // scene change once the new scene has run its first frame.
  void OnLateFrame(Engine&) override;
  void OnSceneUnloading(Engine&) override { sceneChanging_ = true; }

 private:
  friend class AudioSource;
  uint32_t Register(AudioSource* source);

  ClipLibrary clips_;
  AudioOutput* output_ = nullptr;
  float masterVolume_ = 1.f;
  uint32_t nextId_ = 1;
  bool sceneChanging_ = false;
  std::vector<Ref<AudioSource>> sources_;
};

}  // namespace engine
