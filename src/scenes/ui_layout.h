#pragma once
// Layout that follows the canvas's real size, which changes with the screen's
// shape: backgrounds that cover the whole screen and buttons held at a fixed
// distance from an edge or corner. Both act on creation, so screen points are
// right before the first frame, and again whenever the canvas changes size.
#include "engine/math.h"
#include "engine/object.h"

namespace scenes {

// Keeps its object's rectangle covering the whole canvas. With a picture
// aspect (width / height) the rectangle keeps that shape, so a wide
// background is cropped at the sides rather than stretched.
class CoverScreen : public engine::Component {
  AC_COMPONENT(CoverScreen)

 public:
  explicit CoverScreen(float pictureAspect = 0.f) : aspect(pictureAspect) {}
  float aspect = 0.f;  // 0: any shape, exactly the canvas
  float margin = 8.f;  // canvas units beyond each edge, so no seam shows

  void Fit();
  void OnCreated() override { Fit(); }
  void OnUpdate(float) override { Fit(); }
};

// Places its object relative to the canvas's edges: `anchor` (-1..1 on each
// axis, 0 the centre) picks the point of the canvas rectangle, `offset` moves
// from there in canvas units. The object must sit directly on the canvas or
// on a full-screen panel.
class EdgeAnchor : public engine::Component {
  AC_COMPONENT(EdgeAnchor)

 public:
  EdgeAnchor(engine::Vec2 anchorPoint, engine::Vec2 offsetUnits) : anchor(anchorPoint), offset(offsetUnits) {}
  engine::Vec2 anchor;
  engine::Vec2 offset;

  void Place();
  void OnCreated() override { Place(); }
  void OnUpdate(float) override { Place(); }
};

// The canvas size in canvas units of the canvas above `object`; the
// reference resolution when there is none.
engine::Vec2 CanvasSizeOf(const engine::GameObject* object);

}  // namespace scenes
