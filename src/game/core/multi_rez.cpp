/*
 * Turns the screen's height-to-width ratio into the canvas's match value and remembers the size it
 * was computed for, so the per-frame update recomputes only when that size changes.
 */
#include "game/core/multi_rez.h"

#include <cmath>

namespace game {

float MultiRez::MatchFor(float widthPixels, float heightPixels) {
  // The negated comparisons catch NaN along with zero and negative sizes, and keep the division
  // below from a zero width.
  if (!(widthPixels > 0.f) || !(heightPixels > 0.f)) return 0.f;
  const float ratio = heightPixels / widthPixels;
  // nearbyint rounds to the nearest, ties to even, in the default mode.
  const float r = std::nearbyint(ratio * 1000.f) / 1000.f;
  // For 1024 by 768, r is 0.75 and 0.311 / -0.311 + 1 gives about 0; for r = 0.439 the result is
  // 1.
  return std::fabs((r - 0.439f) / -0.311f + 1.f);
}

void MultiRez::Recompute() {
  engine::Canvas* canvas = canvasObj.Get();
  if (!canvas) return;
  const engine::Vec2 screen = canvas->screenSize();
  fittedTo_ = screen;
  canvas->SetMatch(MatchFor(screen.x, screen.y));
}

void MultiRez::OnUpdate(float) {
  engine::Canvas* canvas = canvasObj.Get();
  if (canvas && !(canvas->screenSize() == fittedTo_)) Recompute();
}

}  // namespace game
