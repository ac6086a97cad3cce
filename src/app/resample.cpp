/*
 * Each output frame is read from the input at its index times the pitch, blending the two frames
 * around that spot channel by channel.
 */
#include "app/resample.h"

#include <cmath>

namespace app {

std::vector<int16_t> ResampleForPitch(std::span<const int16_t> samples, int channels, float pitch) {
  if (channels <= 0) return {};
  const size_t frames = samples.size() / static_cast<size_t>(channels);
  if (!(pitch > 0) || frames == 0 || pitch == 1.f) return {samples.begin(), samples.begin() + frames * channels};
  const auto outFrames = static_cast<size_t>(std::floor(static_cast<double>(frames) / pitch));
  std::vector<int16_t> out(outFrames * channels);
  for (size_t i = 0; i < outFrames; ++i) {
    const double at = i * static_cast<double>(pitch);
    const size_t a = static_cast<size_t>(at);
    // Below pitch 1 the last reads pass the final frame: 4 frames at 0.5 make 8, and the last
    // reads at 3.5, so b stays at 3.
    const size_t b = std::min(a + 1, frames - 1);
    const double t = at - a;
    for (int c = 0; c < channels; ++c) {
      const double v = samples[a * channels + c] * (1 - t) + samples[b * channels + c] * t;
      out[i * channels + c] = static_cast<int16_t>(std::lround(v));
    }
  }
  return out;
}

}  // namespace app
