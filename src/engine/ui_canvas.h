#pragma once
// The root of a UI tree. Its object's scale maps canvas units to world units so
// that a layout made for the reference resolution fits any screen: the scale
// factor blends, on a log2 scale, between matching the screen's width (match 0)
// and its height (match 1).
//
// A UI object's anchored position is its local position in canvas units,
// relative to its parent's centre, and its `size` is its rectangle in canvas
// units. A pointer movement in pixels divided by scaleFactor() is a movement in
// canvas units, which keeps a dragged tool under the finger on every screen.
#include "engine/math.h"
#include "engine/object.h"

namespace engine {

class Canvas : public Component {
  AC_COMPONENT(Canvas)

 public:
  static constexpr Vec2 kReferenceResolution{1920, 1080};

  // Screen pixels per canvas unit.
  float scaleFactor() const;
  float matchWidthOrHeight() const { return match_; }
  // Stored as given; the blend itself stays between width and height, so a
  // value past 1 (a very wide or a portrait screen) matches the height.
  // A value that is not finite is logged and ignored.
  void SetMatch(float match);

  // The screen is the engine's one Screen: this sets it for every canvas and
  // for the pointer input alike.
  Vec2 screenSize() const;
  void SetScreenSize(float width, float height);

  // Re-applies the scale factor to the object: world scale, origin position and
  // a size that covers the whole screen in canvas units. Runs on creation and
  // whenever the match or the screen changes; a scene builder that needs world
  // positions before the first frame may call it itself.
  void Refresh();

  // The nearest canvas at or above `object`, or null.
  static Canvas* Of(const GameObject* object);

  void OnCreated() override { Refresh(); }
  void DescribeFields(Fields& f) override { f.Add("matchWidthOrHeight", match_); }

 private:
  float match_ = 0.f;
};

}  // namespace engine
