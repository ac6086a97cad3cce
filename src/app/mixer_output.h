#pragma once
// The engine's audio sources made audible through SDL_mixer: each sounding
// source gets a mixer channel, with its loop and its volume times the master
// volume. Music is an ordinary looping source, so it shares the channels.
// With no sound device the game runs silent and says so once; headless runs
// never open one.
//
// The device is asked for the clips' own format (16-bit mono at 22050 Hz;
// SDL resamples to the hardware), so a loaded clip takes the bytes its file
// does. A device that insists on its own rate or channels gets them, and the
// clips are converted to it as they load. Clips load on first play; at a
// scene change every clip that is not sounding goes, but for those the clip
// library keeps loaded (the music), and is read again when next played.
// A pitch other than 1 plays a resampled copy of the clip, kept until the
// scene changes, the copies together within kMaxPitchedBytes.
#include <SDL.h>
#include <SDL_mixer.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>
#ifndef AC_NO_THREADS
#include <thread>
#endif

#include "engine/audio_system.h"

namespace app {

// What the sound device is asked for: the clips' own format. Tests ask for others.
struct SoundDeviceFormat {
  int frequency = 22050;
  int channels = 1;
};

class MixerOutput : public engine::AudioOutput {
 public:
  static constexpr int kChannels = 32;
  static constexpr int kMaxChannels = 128;
  static constexpr size_t kMaxPitchedBytes = 1 << 20;

  MixerOutput() = default;
  ~MixerOutput() override;
  MixerOutput(const MixerOutput&) = delete;
  MixerOutput& operator=(const MixerOutput&) = delete;

  // Opens the device and becomes the system's output. False when there is no
  // device (logged); the system then stays silent.
  bool Open(engine::AudioSystem& system, std::filesystem::path soundsFolder, SoundDeviceFormat format = {});
  void Close();
  bool isOpen() const { return open_; }

  void OnPlay(const engine::AudioSource& source) override;
  void OnStop(const engine::AudioSource& source) override;
  void OnFinished(const engine::AudioSource& source) override;
  void OnSourceChanged(const engine::AudioSource& source) override;
  void OnMasterVolume(float volume) override;
  void OnSceneChanged() override;

  // What the sounds hold in memory now: the clips loaded from their files and
  // the pitched copies, in bytes of samples.
  struct Held {
    size_t clips = 0;
    size_t clipBytes = 0;
    size_t pitched = 0;
    size_t pitchedBytes = 0;
    size_t bytes() const { return clipBytes + pitchedBytes; }
  };
  Held held() const;
  // Whether `file`'s samples are loaded now.
  bool holds(const std::string& file) const { return chunks_.count(file) > 0; }

 private:
  Mix_Chunk* Chunk(const std::string& file, float pitch);
  int FreeChannel();
  void Release(uint32_t sourceId);
  void ApplyVolume(int channel, const engine::AudioSource& source);
  bool ChunkInUse(const Mix_Chunk* chunk) const;
  size_t PitchedBytes() const;
  // Lets go of the copies used longest ago that are not sounding until
  // `bytes` more fit under the cap; false when they cannot.
  bool MakeRoomForPitched(size_t bytes);

  engine::AudioSystem* system_ = nullptr;
  std::filesystem::path folder_;
  bool open_ = false;
  // Lets the audio subsystem go after an open that found no device.
  void LetAudioGo();
  void WaitForAudioGone();
#ifndef AC_NO_THREADS
  std::thread letGo_;
#endif
  Uint16 format_ = 0;
  int deviceChannels_ = 0;
  std::map<std::string, Mix_Chunk*> chunks_;
  struct Pitched {
    Mix_Chunk* chunk = nullptr;
    std::vector<int16_t> samples;  // the chunk plays from here
    uint64_t lastUsed = 0;
  };
  std::map<std::pair<std::string, int>, Pitched> pitched_;
  std::set<std::string> failed_;
  std::map<uint32_t, int> channelOf_;
  std::vector<uint32_t> owner_;      // per channel: the source id, 0 for none
  std::vector<uint64_t> startedAt_;  // per channel: when it last started, to steal the oldest
  uint64_t starts_ = 0;
  uint64_t pitchedUses_ = 0;
  bool warnedPitch_ = false;
  bool warnedPitchedFull_ = false;
};

}  // namespace app
