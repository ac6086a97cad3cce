#pragma once
// The "Assembling" scene: the workshop where the chosen ambulance is
// painted, sprayed with stickers, given a siren and a new front tyre.
//
// Roots, back to front: "Canvas" (the workshop, the ramp with every
// ambulance on it, the tools, the button bar, the siren panel, the lift
// controls), "UiChrome".
#include "engine/handle.h"
#include "engine/object.h"
#include "engine/scene.h"

namespace scenes {

void BuildAssembling(engine::Scene& scene);

// The ramp's scissor legs: they stretch from under the ramp's plate down to
// the floor as the ramp rises and falls.
class RampLegs : public engine::Component {
  AC_COMPONENT(RampLegs)

 public:
  engine::Ref<engine::GameObject> ramp;
  float floorY = 0;  // in the ramp's parent's units

  void OnUpdate(float dt) override;
  void DescribeFields(engine::Fields& f) override { f.Add("ramp", ramp); }
};

// Keeps the ramp group standing on the background's floor when the screen
// changes shape after the scene was built: the group was laid out for the
// floor of `builtFloor`, and while it is neither zoomed nor moving it shifts
// by how far the floor has moved since. The zoomed view needs no shift: it
// keeps the wheel where it is on every screen.
class RampOnFloor : public engine::Component {
  AC_COMPONENT(RampOnFloor)

 public:
  float builtFloor = 0;

  void OnUpdate(float dt) override;
};

// The share of an ambulance's paintable body (the pixels where the dirty and
// the finished picture differ) that must show the finished picture before a
// painting surface completes itself. A child who sprays across the middle of
// the body and leaves the edges gets there.
inline constexpr float kPaintShareToFinish = 0.6f;
inline constexpr float kStickerShareToFinish = 0.6f;
// The spray's radius on the painting pictures, in their pixels.
inline constexpr int kSprayRadius = 34;

}  // namespace scenes
