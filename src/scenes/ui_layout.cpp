/*
 * Sizes and places objects from the canvas's current size. Fit and Place ask CanvasSizeOf afresh
 * each time and overwrite the result.
 */
#include "scenes/ui_layout.h"

#include <algorithm>

#include "engine/ui_canvas.h"

namespace scenes {

engine::Vec2 CanvasSizeOf(const engine::GameObject* object) {
  const engine::Canvas* canvas = engine::Canvas::Of(object);
  if (!canvas) return engine::Canvas::kReferenceResolution;
  const engine::Vec2 size = canvas->gameObject()->size;
  // An unsized canvas falls back too.
  return (size.x > 0 && size.y > 0) ? size : engine::Canvas::kReferenceResolution;
}

void CoverScreen::Fit() {
  engine::GameObject* o = gameObject();
  const engine::Vec2 canvas = CanvasSizeOf(o);
  const engine::Vec2 want{canvas.x + 2 * margin, canvas.y + 2 * margin};
  if (aspect > 0.f) {
    // The larger height covers both ways: at aspect 20/9, wanting 1456 x 1096 compares 1096 with
    // 655 and gives about 2436 x 1096.
    const float height = std::max(want.y, want.x / aspect);
    o->size = {height * aspect, height};
  } else {
    o->size = want;
  }
}

void EdgeAnchor::Place() {
  const engine::Vec2 canvas = CanvasSizeOf(gameObject());
  gameObject()->SetAnchoredPosition({anchor.x * canvas.x / 2 + offset.x, anchor.y * canvas.y / 2 + offset.y});
}

}  // namespace scenes
