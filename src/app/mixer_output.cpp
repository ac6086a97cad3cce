#include "app/mixer_output.h"

#include <algorithm>
#include <cmath>

#include "app/asset_paths.h"
#include "app/resample.h"
#include "engine/log.h"

namespace app {

MixerOutput::~MixerOutput() {
  Close();
  WaitForAudioGone();
}

void MixerOutput::LetAudioGo() {
#ifdef AC_NO_THREADS
  // SDL_Quit closes it at the end.
#else
  // Shutting it down takes up to a tenth of a second (a device watcher's
  // wait): on a thread of its own, so neither the first frames nor the end
  // of the run wait for it.
  letGo_ = std::thread([] { SDL_QuitSubSystem(SDL_INIT_AUDIO); });
#endif
}

void MixerOutput::WaitForAudioGone() {
#ifndef AC_NO_THREADS
  if (letGo_.joinable()) letGo_.join();
#endif
}

bool MixerOutput::Open(engine::AudioSystem& system, std::filesystem::path soundsFolder, SoundDeviceFormat format) {
  Close();
  // The subsystem is not started again while it is still going.
  WaitForAudioGone();
  folder_ = std::move(soundsFolder);
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    engine::Log::Line(std::string("Audio: no sound device, the game runs silent: ") + SDL_GetError());
    return false;
  }
  // 16-bit samples are asked for and kept, so pitched copies can be made.
  // A buffer of about 23 ms, as the game always had. A browser mixes on the
  // page's thread between frames at the page's own rate: 1024 frames there,
  // as before, so a long frame does not starve it.
#ifdef __EMSCRIPTEN__
  const int bufferFrames = 1024;
#else
  const int bufferFrames = format.frequency <= 22050 ? 512 : 1024;
#endif
  if (Mix_OpenAudioDevice(format.frequency, AUDIO_S16SYS, format.channels, bufferFrames, nullptr,
                          SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE) != 0) {
    engine::Log::Line(std::string("Audio: no sound device, the game runs silent: ") + Mix_GetError());
    LetAudioGo();
    return false;
  }
  int freq = 0, channels = 0;
  Mix_QuerySpec(&freq, &format_, &channels);
  deviceChannels_ = channels;
  Mix_AllocateChannels(kChannels);
  owner_.assign(kChannels, 0);
  startedAt_.assign(kChannels, 0);
  open_ = true;
  system_ = &system;
  system.SetOutput(this);
  return true;
}

void MixerOutput::Close() {
  if (!open_) return;
  if (system_ && system_->output() == this) system_->SetOutput(nullptr);
  Mix_HaltChannel(-1);
  for (auto& [file, chunk] : chunks_) Mix_FreeChunk(chunk);
  for (auto& [key, p] : pitched_) Mix_FreeChunk(p.chunk);
  chunks_.clear();
  pitched_.clear();
  channelOf_.clear();
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  open_ = false;
  system_ = nullptr;
}

Mix_Chunk* MixerOutput::Chunk(const std::string& file, float pitch) {
  if (failed_.count(file)) return nullptr;
  Mix_Chunk* base = nullptr;
  if (auto it = chunks_.find(file); it != chunks_.end()) {
    base = it->second;
  } else {
    if (IsSafeAssetName(file)) base = Mix_LoadWAV((folder_ / file).string().c_str());
    if (!base) {
      failed_.insert(file);
      engine::Log::Line("Audio: the clip " + file + " stays silent: " +
                        (IsSafeAssetName(file) ? std::string(Mix_GetError()) : "not a plain name in the sounds folder"));
      return nullptr;
    }
    chunks_[file] = base;
  }
  const int key = PitchKey(pitch);
  if (key == 100 || key <= 0) return base;
  if (format_ != AUDIO_S16SYS) {
    if (!warnedPitch_) engine::Log::Line("Audio: the device does not take 16-bit samples; pitch stays at 1");
    warnedPitch_ = true;
    return base;
  }
  if (auto it = pitched_.find({file, key}); it != pitched_.end()) {
    it->second.lastUsed = ++pitchedUses_;
    return it->second.chunk;
  }
  const std::span<const int16_t> samples(reinterpret_cast<const int16_t*>(base->abuf), base->alen / 2);
  Pitched p;
  p.samples = ResampleForPitch(samples, deviceChannels_, key / 100.f);
  p.lastUsed = ++pitchedUses_;
  if (!MakeRoomForPitched(p.samples.size() * sizeof(int16_t))) {
    if (!warnedPitchedFull_)
      engine::Log::Line("Audio: no room for another pitched copy of a clip; " + file + " plays at its own pitch");
    warnedPitchedFull_ = true;
    return base;
  }
  p.chunk = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(p.samples.data()), static_cast<Uint32>(p.samples.size() * 2));
  if (!p.chunk) return base;
  Mix_Chunk* chunk = p.chunk;
  pitched_[{file, key}] = std::move(p);  // the vector's buffer moves with it, unchanged
  return chunk;
}

MixerOutput::Held MixerOutput::held() const {
  Held h;
  for (const auto& [file, chunk] : chunks_) {
    ++h.clips;
    h.clipBytes += chunk->alen;
  }
  for (const auto& [key, p] : pitched_) {
    ++h.pitched;
    h.pitchedBytes += p.chunk->alen;
  }
  return h;
}

size_t MixerOutput::PitchedBytes() const {
  size_t bytes = 0;
  for (const auto& [key, p] : pitched_) bytes += p.samples.size() * sizeof(int16_t);
  return bytes;
}

bool MixerOutput::MakeRoomForPitched(size_t bytes) {
  if (bytes > kMaxPitchedBytes) return false;
  size_t held = PitchedBytes();
  while (held + bytes > kMaxPitchedBytes) {
    auto oldest = pitched_.end();
    for (auto it = pitched_.begin(); it != pitched_.end(); ++it)
      if ((oldest == pitched_.end() || it->second.lastUsed < oldest->second.lastUsed) && !ChunkInUse(it->second.chunk))
        oldest = it;
    if (oldest == pitched_.end()) return false;
    held -= oldest->second.samples.size() * sizeof(int16_t);
    Mix_FreeChunk(oldest->second.chunk);
    pitched_.erase(oldest);
  }
  return true;
}

void MixerOutput::OnSceneChanged() {
  if (!open_) return;
  for (auto it = pitched_.begin(); it != pitched_.end();) {
    if (ChunkInUse(it->second.chunk)) {
      ++it;
      continue;
    }
    Mix_FreeChunk(it->second.chunk);
    it = pitched_.erase(it);
  }
  for (auto it = chunks_.begin(); it != chunks_.end();) {
    if ((system_ && system_->clips().keptLoaded(it->first)) || ChunkInUse(it->second)) {
      ++it;
      continue;
    }
    Mix_FreeChunk(it->second);
    it = chunks_.erase(it);
  }
}

bool MixerOutput::ChunkInUse(const Mix_Chunk* chunk) const {
  for (int ch = 0; ch < static_cast<int>(owner_.size()); ++ch)
    if (Mix_Playing(ch) && Mix_GetChunk(ch) == chunk) return true;
  return false;
}

int MixerOutput::FreeChannel() {
  for (int ch = 0; ch < static_cast<int>(owner_.size()); ++ch)
    if (owner_[ch] == 0 && !Mix_Playing(ch)) return ch;
  for (int ch = 0; ch < static_cast<int>(owner_.size()); ++ch)
    if (owner_[ch] == 0) return ch;
  if (owner_.size() < kMaxChannels) {
    const int ch = static_cast<int>(owner_.size());
    Mix_AllocateChannels(ch + 16);
    owner_.resize(ch + 16, 0);
    startedAt_.resize(ch + 16, 0);
    return ch;
  }
  // Every channel is taken: the sound started longest ago gives way.
  const int ch = static_cast<int>(std::min_element(startedAt_.begin(), startedAt_.end()) - startedAt_.begin());
  Release(owner_[ch]);
  return ch;
}

void MixerOutput::Release(uint32_t sourceId) {
  auto it = channelOf_.find(sourceId);
  if (it == channelOf_.end()) return;
  if (owner_[it->second] == sourceId) owner_[it->second] = 0;
  channelOf_.erase(it);
}

void MixerOutput::ApplyVolume(int channel, const engine::AudioSource& source) {
  const float v = system_ ? system_->EffectiveVolume(source) : source.volume();
  Mix_Volume(channel, static_cast<int>(std::lround(std::clamp(v, 0.f, 1.f) * MIX_MAX_VOLUME)));
}

void MixerOutput::OnPlay(const engine::AudioSource& source) {
  if (!open_ || !source.clip() || source.clip()->file.empty()) return;
  Mix_Chunk* chunk = Chunk(source.clip()->file, source.pitch());
  if (!chunk) return;
  int ch = -1;
  if (auto it = channelOf_.find(source.id()); it != channelOf_.end() && owner_[it->second] == source.id()) {
    ch = it->second;  // playing again restarts on the same channel
  } else {
    ch = FreeChannel();
  }
  owner_[ch] = source.id();
  channelOf_[source.id()] = ch;
  startedAt_[ch] = ++starts_;
  ApplyVolume(ch, source);
  Mix_PlayChannel(ch, chunk, source.loop() ? -1 : 0);
}

void MixerOutput::OnStop(const engine::AudioSource& source) {
  auto it = channelOf_.find(source.id());
  if (!open_ || it == channelOf_.end()) return;
  if (owner_[it->second] == source.id()) Mix_HaltChannel(it->second);
  Release(source.id());
}

void MixerOutput::OnFinished(const engine::AudioSource& source) {
  // The mixer may be a few milliseconds behind the game's clock; the tail plays out.
  Release(source.id());
}

void MixerOutput::OnSourceChanged(const engine::AudioSource& source) {
  auto it = channelOf_.find(source.id());
  if (!open_ || it == channelOf_.end() || owner_[it->second] != source.id()) return;
  const int ch = it->second;
  ApplyVolume(ch, source);
  // Loop switched off mid-loop: the current pass runs to its end. A changed
  // pitch is heard from the next Play, as a chunk cannot change speed midway.
  if (!source.loop() && source.clip() && source.pitch() > 0) {
    const float left = std::max(0.f, (source.clip()->length - source.time()) / source.pitch());
    Mix_ExpireChannel(ch, static_cast<int>(std::ceil(left * 1000.f)));
  }
}

void MixerOutput::OnMasterVolume(float) {
  if (!open_ || !system_) return;
  for (const auto& [id, ch] : channelOf_)
    if (const engine::AudioSource* s = system_->FindSource(id)) ApplyVolume(ch, *s);
}

}  // namespace app
