/*
 * Keeps references to the sources and turns what happened during a frame into reports to the
 * optional output. Sources join through Register; a dead reference stays until the next
 * OnLateFrame drops it, so the lookups skip null ones.
 */
#include "engine/audio_system.h"

#include <algorithm>
#include <cmath>

#include "engine/log.h"

namespace engine {

void AudioSystem::SetMasterVolume(float volume) {
  // NaN and infinity become 0, so a bad value silences the game; 1.5 becomes 1.
  volume = std::isfinite(volume) ? std::clamp(volume, 0.f, 1.f) : 0.f;
  if (volume == masterVolume_) return;
  masterVolume_ = volume;
  Log::Event({{"kind", "master-volume"}, {"volume", volume}});
  if (output_) output_->OnMasterVolume(volume);
}

float AudioSystem::EffectiveVolume(const AudioSource& source) const { return source.volume() * masterVolume_; }

uint32_t AudioSystem::Register(AudioSource* source) {
  sources_.emplace_back(source);
  // Ids start at 1, which leaves 0 in a source's id_ to mean that none was taken yet.
  return nextId_++;
}

std::vector<AudioSource*> AudioSystem::Sources() const {
  std::vector<AudioSource*> out;
  for (const auto& ref : sources_)
    if (AudioSource* s = ref.Get()) out.push_back(s);
  return out;
}

std::vector<AudioSource*> AudioSystem::PlayingSources() const {
  std::vector<AudioSource*> out;
  for (const auto& ref : sources_)
    if (AudioSource* s = ref.Get(); s && s->isPlaying()) out.push_back(s);
  return out;
}

AudioSource* AudioSystem::FindSource(uint32_t id) const {
  for (const auto& ref : sources_)
    if (AudioSource* s = ref.Get(); s && s->id_ == id) return s;
  return nullptr;
}

void AudioSystem::OnLateFrame(Engine&) {
  std::erase_if(sources_, [](const Ref<AudioSource>& ref) { return !ref; });
  for (const auto& ref : sources_) {
    AudioSource* s = ref.Get();
    // A raised flag with isPlaying() false means the clip ran out; Finish lowers the flag, so the
    // end is reported once.
    if (!s || !s->playingFlag() || s->isPlaying()) continue;
    s->Finish();
    if (output_) output_->OnFinished(*s);
  }
  if (sceneChanging_) {
    sceneChanging_ = false;
    if (output_) output_->OnSceneChanged();
  }
}

}  // namespace engine
