/*
 * Fits the game area into the window and maps pointer positions into it. At most one side of the
 * drawable is cut, and the area is centred. Both mappings to game pixels scale to drawable pixels
 * first, then subtract the area's origin.
 */
#include "app/viewport.h"

#include <algorithm>
#include <cmath>

namespace app {

Viewport FitViewport(engine::Vec2 windowPoints, engine::Vec2 drawable, AspectLimits limits) {
  Viewport v{.windowPoints = windowPoints, .drawable = drawable};
  // The negated test also catches NaN, which fails every comparison.
  if (!(windowPoints.x > 0 && windowPoints.y > 0 && drawable.x > 0 && drawable.y > 0)) return v;
  const float aspect = drawable.x / drawable.y;
  engine::Vec2 size = drawable;
  // Whole pixels, so sprites and text stay sharp at the area's edges.
  if (aspect > limits.widest) size.x = std::round(drawable.y * limits.widest);
  else if (aspect < limits.narrowest) size.y = std::round(drawable.x / limits.narrowest);
  v.gameSize = size;
  // A 2400 x 1000 drawable is cut to 2222 wide, so the origin is (89, 0).
  v.gameOrigin = {std::floor((drawable.x - size.x) / 2), std::floor((drawable.y - size.y) / 2)};
  return v;
}

engine::Vec2 WindowToDrawable(const Viewport& v, engine::Vec2 point) {
  if (!(v.windowPoints.x > 0 && v.windowPoints.y > 0)) return point;
  return {point.x * v.drawable.x / v.windowPoints.x, point.y * v.drawable.y / v.windowPoints.y};
}

std::optional<engine::Vec2> WindowToGame(const Viewport& v, engine::Vec2 point) {
  if (!(v.gameSize.x > 0 && v.gameSize.y > 0)) return std::nullopt;
  const engine::Vec2 game = WindowToDrawable(v, point) - v.gameOrigin;
  if (!(game.x >= 0 && game.y >= 0 && game.x <= v.gameSize.x && game.y <= v.gameSize.y)) return std::nullopt;
  return game;
}

engine::Vec2 WindowToGameClamped(const Viewport& v, engine::Vec2 point) {
  const engine::Vec2 game = WindowToDrawable(v, point) - v.gameOrigin;
  if (!std::isfinite(game.x) || !std::isfinite(game.y)) return game;
  // The inner max keeps the upper bound from falling below 0, where clamp would be undefined.
  return {std::clamp(game.x, 0.f, std::max(v.gameSize.x, 0.f)), std::clamp(game.y, 0.f, std::max(v.gameSize.y, 0.f))};
}

}  // namespace app
