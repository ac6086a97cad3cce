/*
 * Fits a canvas object to the screen: scaleFactor blends the width and height ratios, and Refresh
 * turns the result into the object's scale, position and size.
 */
#include "engine/ui_canvas.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/ui_screen.h"

namespace engine {

// On a 1920 x 2160 screen the logs are 0 for width and 1 for height, so a match of 0.5 gives
// 2^0.5, about 1.41.
float Canvas::scaleFactor() const {
  const Vec2 screen = screenSize();
  const float logW = std::log2(screen.x / kReferenceResolution.x);
  const float logH = std::log2(screen.y / kReferenceResolution.y);
  const float t = std::clamp(match_, 0.f, 1.f);
  return std::exp2(logW + (logH - logW) * t);
}

void Canvas::SetMatch(float match) {
  if (!std::isfinite(match)) {
    Log::Line("Canvas: ignoring a width-or-height match of " + std::to_string(match));
    return;
  }
  match_ = match;
  Refresh();
}

Vec2 Canvas::screenSize() const {
  if (!gameObject()) return kReferenceResolution;
  return engine().System<Screen>().size();
}

void Canvas::SetScreenSize(float width, float height) {
  if (!gameObject()) return;
  // Screen::SetSize refreshes every canvas, this one included.
  engine().System<Screen>().SetSize(width, height);
}

void Canvas::Refresh() {
  GameObject* o = gameObject();
  if (!o) return;
  const Vec2 screen = screenSize();
  const float sf = scaleFactor();
  // Pixels per canvas unit times world units per pixel. At 1920 x 1080 the factor is 1, giving 10
  // / 1080 world units.
  const float worldPerCanvasUnit = sf * Screen::kViewHeight / screen.y;
  o->SetLossyScale({worldPerCanvasUnit, worldPerCanvasUnit, 1.f});
  o->SetPosition({0.f, 0.f, o->Position().z});
  o->size = {screen.x / sf, screen.y / sf};
}

Canvas* Canvas::Of(const GameObject* object) {
  for (const GameObject* o = object; o; o = o->Parent())
    if (Canvas* c = o->GetComponent<Canvas>()) return c;
  return nullptr;
}

}  // namespace engine
