#pragma once
// The window as the engine sees it: its size in pixels and the mapping between
// pixels (y down) and world units (y up). The camera shows kViewHeight world
// units of height centred on the origin; the width follows the aspect ratio.
// One per engine, so the canvases and the pointer input always agree.
#include "engine/engine.h"
#include "engine/math.h"

namespace engine {

class Screen : public FrameSystem {
 public:
  static constexpr float kViewHeight = 10.f;

  explicit Screen(Engine& engine) : engine_(engine) {}

  Vec2 size() const { return size_; }
  // Also refits every canvas of the loaded scenes. A size that is not finite
  // and positive is logged and ignored.
  void SetSize(float width, float height);

  float WorldUnitsPerPixel() const { return kViewHeight / size_.y; }
  Vec2 PixelToWorld(Vec2 pixel) const;
  Vec2 WorldToPixel(Vec2 world) const;

 private:
  Engine& engine_;
  Vec2 size_{1920, 1080};
};

}  // namespace engine
