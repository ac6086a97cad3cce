#pragma once
// The engine's audio sources made audible through SDL_mixer: each sounding
// source gets a mixer channel, with its loop and its volume times the master
// volume. A pitch other than 1 plays a resampled copy of the clip, made once
// per (clip, pitch) and kept. Music is an ordinary looping source, so it
// shares the channels. With no sound device the game runs silent and says so
// once; headless runs never open one.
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

class MixerOutput : public engine::AudioOutput {
 public:
  static constexpr int kChannels = 32;
  static constexpr int kMaxChannels = 128;
  static constexpr size_t kMaxPitchedChunks = 64;

  MixerOutput() = default;
  ~MixerOutput() override;
  MixerOutput(const MixerOutput&) = delete;
  MixerOutput& operator=(const MixerOutput&) = delete;

  // Opens the device and becomes the system's output. False when there is no
  // device (logged); the system then stays silent.
  bool Open(engine::AudioSystem& system, std::filesystem::path soundsFolder);
  void Close();
  bool isOpen() const { return open_; }

  void OnPlay(const engine::AudioSource& source) override;
  void OnStop(const engine::AudioSource& source) override;
  void OnFinished(const engine::AudioSource& source) override;
  void OnSourceChanged(const engine::AudioSource& source) override;
  void OnMasterVolume(float volume) override;

 private:
  Mix_Chunk* Chunk(const std::string& file, float pitch);
  int FreeChannel();
  void Release(uint32_t sourceId);
  void ApplyVolume(int channel, const engine::AudioSource& source);
  bool ChunkInUse(const Mix_Chunk* chunk) const;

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
  };
  std::map<std::pair<std::string, int>, Pitched> pitched_;
  std::set<std::string> failed_;
  std::map<uint32_t, int> channelOf_;
  std::vector<uint32_t> owner_;      // per channel: the source id, 0 for none
  std::vector<uint64_t> startedAt_;  // per channel: when it last started, to steal the oldest
  uint64_t starts_ = 0;
  bool warnedPitch_ = false;
};

}  // namespace app
