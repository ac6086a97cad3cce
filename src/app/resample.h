#pragma once
// SDL_mixer plays chunks at one speed, so a source's pitch is baked into a
// copy of the clip: resampled by linear interpolation, shorter and higher for
// a pitch above 1.
#include <cstdint>
#include <span>
#include <vector>

namespace app {

// `samples` are interleaved frames of `channels` samples each. A pitch that is
// not above 0 returns the frames unchanged.
std::vector<int16_t> ResampleForPitch(std::span<const int16_t> samples, int channels, float pitch);

// Pitch values are cached in steps of a hundredth.
inline int PitchKey(float pitch) { return static_cast<int>(pitch * 100.f + 0.5f); }

}  // namespace app
