#pragma once
// Fits the canvas to the screen's shape: a 4:3 screen matches the width, a
// 2.28:1 one the height, and shapes in between blend linearly. Recomputed when
// the window is resized.
#include "engine/handle.h"
#include "engine/math.h"
#include "engine/object.h"
#include "engine/ui_canvas.h"

namespace game {

class MultiRez : public engine::Component {
  AC_COMPONENT(MultiRez)

 public:
  engine::Ref<engine::Canvas> canvasObj;

  // |1 - (r - 0.439) / 0.311| with r = height / width kept to 3 decimals, all
  // in single precision; not clamped.
  static float MatchFor(float widthPixels, float heightPixels);

  // Reads the screen and sets the canvas's match; the app may call it after a
  // resize, and OnUpdate calls it when it sees the screen change.
  void Recompute();

  void OnCreated() override { Recompute(); }
  void OnUpdate(float dt) override;
  void DescribeFields(engine::Fields& f) override {
    f.Add("canvasObj", canvasObj);
    f.AddOperation("Recompute", [this] { Recompute(); });
  }

 private:
  engine::Vec2 fittedTo_;
};

}  // namespace game
