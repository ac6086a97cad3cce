#pragma once
// A 2D trigger area: an oriented box that reports overlaps with other areas
// once per physics step (see trigger_world.h for when and to whom).
//
// The box is the object's rectangle (`size`, or `sizeOverride`) grown by
// `scale` around its centre, moved by `offset`, all in the object's local
// units; the object's world scale, world z rotation and world position then
// place it. A target area can so be a little bigger than its picture, which
// forgives small fingers. The area counts only while the component is enabled
// and its object is active in the tree.
#include <array>
#include <cstdint>
#include <functional>

#include "engine/math.h"
#include "engine/object.h"

namespace engine {

class TriggerWorld;

// A box in world units: centre, half extents along its own axes, and the
// cosine and sine of its rotation.
struct OrientedBox {
  Vec2 center;
  Vec2 half;
  float cos = 1.f;
  float sin = 0.f;

  // Counter-clockwise from the box's own bottom-left corner.
  std::array<Vec2, 4> Corners() const;
};

// Separating-axis test. Boxes that only touch along an edge or at a corner
// overlap: the boxes are closed, so a zero-sized area still meets the box it
// lies in or on.
bool BoxesOverlap(const OrientedBox& a, const OrientedBox& b);

// Whether `object`, one of its ancestors or one of its shown descendants
// carries an area in play that `wanted` accepts: what a tool carried onto
// `object` would find there.
bool AreaAround(const GameObject& object, const std::function<bool(const TriggerArea&)>& wanted);

class TriggerArea : public Component {
  AC_COMPONENT(TriggerArea)

 public:
  TriggerArea() = default;
  ~TriggerArea() override;

  Vec2 offset;           // centre offset, local units
  Vec2 sizeOverride;     // used instead of the object's size when both sides are positive
  Vec2 scale{1.f, 1.f};  // grows the box around its centre

  // Where the box is now (not where the last step saw it).
  OrientedBox WorldBox() const;
  std::array<Vec2, 4> WorldCorners() const { return WorldBox().Corners(); }

  // Registration with the world follows the live state; subclasses may not
  // take these hooks over.
  void OnEnabled() final;
  void OnDisabled() final;
  void OnDestroyed() final;
  // The area itself hears nothing; the other components of its object do.
  void OnOverlapBegin(TriggerArea&) final {}
  void OnOverlapStay(TriggerArea&) final {}

 private:
  friend class TriggerWorld;
  // The world's cache of this area's rotation, so unrotated and unchanged
  // angles cost no cos/sin each step.
  struct AngleCache {
    float degrees = 0.f;
    float cos = 1.f;
    float sin = 0.f;
  };

  TriggerWorld* world_ = nullptr;  // set while registered
  int32_t index_ = -1;             // position in the world's list while registered
  // A fresh number at each registration; the pair keys are built from it, so
  // an area switched off and on again meets its partners anew.
  uint32_t id_ = 0;
  AngleCache angle_;
  // Where the last step saw the box; pairs of two boxes that stayed put are
  // carried over instead of tested again.
  OrientedBox lastBox_;
  bool placed_ = false;
  // What the box of an area on a root object is made of, as the last step
  // read it. Compared bit for bit: the same bits make the same box.
  struct RootInputs {
    Vec2 position;
    float degrees = 0.f;
    Vec2 objectScale, size, offset, sizeOverride, scale;
  };
  RootInputs rootInputs_;
  bool rootInputsKnown_ = false;
};

}  // namespace engine
