/*
 * Holds the screen size, refits the canvases when it changes, and converts between pixels and
 * world units.
 */
#include "engine/ui_screen.h"

#include <cmath>
#include <string>

#include "engine/log.h"
#include "engine/ui_canvas.h"

namespace engine {

void Screen::SetSize(float width, float height) {
  if (!std::isfinite(width) || !std::isfinite(height) || width <= 0.f || height <= 0.f) {
    Log::Line("Screen: ignoring a screen size of " + std::to_string(width) + " x " + std::to_string(height));
    return;
  }
  // Stored before the loop, because each canvas reads the size back while refreshing.
  size_ = {width, height};
  for (Scene* s : {engine_.currentScene(), &engine_.persistentScene()}) {
    if (!s) continue;
    s->ForEachObject([](GameObject& o) {
      for (Canvas* c : o.GetComponents<Canvas>()) c->Refresh();
    });
  }
}

Vec2 Screen::PixelToWorld(Vec2 pixel) const {
  const float k = WorldUnitsPerPixel();
  // At 1920 x 1080, the top centre pixel (960, 0) maps to (0, 5).
  return {(pixel.x - size_.x / 2) * k, (size_.y / 2 - pixel.y) * k};
}

Vec2 Screen::WorldToPixel(Vec2 world) const {
  const float k = WorldUnitsPerPixel();
  return {world.x / k + size_.x / 2, size_.y / 2 - world.y / k};
}

}  // namespace engine
