#pragma once
// A canvas on a 1920 x 1080 screen (one canvas unit per pixel at match 0), UI
// boxes on it, a component that records the pointer events it hears, and
// fingers that act one frame at a time.
#include <string>
#include <vector>

#include "engine/pointer_input.h"
#include "engine/ui_canvas.h"
#include "engine/ui_image.h"
#include "support/engine_fixture.h"

namespace ui_test {

// Writes "name:event" into a shared list; drag deltas are kept apart.
class Recorder : public engine::Component {
  AC_COMPONENT(Recorder)

 public:
  explicit Recorder(std::vector<std::string>* log) : log_(log) {}
  bool WantsPointerEvents() const override { return true; }
  void OnTouch(const engine::PointerEvent&) override { Note("touch"); }
  void OnBeginDrag(const engine::PointerEvent& e) override {
    Note("begin");
    beginDelta = e.delta;
  }
  void OnDrag(const engine::PointerEvent& e) override {
    Note("drag");
    drags.push_back(e.delta);
  }
  void OnEndDrag(const engine::PointerEvent&) override { Note("end"); }
  void OnLift(const engine::PointerEvent& e) override {
    Note("lift");
    liftAt = e.position;
  }

  std::vector<engine::Vec2> drags;
  engine::Vec2 beginDelta;
  engine::Vec2 liftAt;

 private:
  void Note(const char* what) { log_->push_back(gameObject()->name + ":" + what); }
  std::vector<std::string>* log_;
};

class UiFixture : public testing_support::EngineFixture {
 protected:
  UiFixture() {
    canvasObject = Make("Canvas");
    canvas = canvasObject->AddComponent<engine::Canvas>();
    canvas->Refresh();
  }

  engine::PointerInput& input() { return engine.System<engine::PointerInput>(); }

  // A box of `size` canvas units at `anchored` under `parent` (the canvas if null).
  engine::GameObject* Box(const std::string& name, engine::Vec2 anchored, engine::Vec2 size,
                          engine::GameObject* parent = nullptr) {
    engine::GameObject* o = (parent ? parent : canvasObject)->CreateChild(name);
    o->SetAnchoredPosition(anchored);
    o->size = size;
    o->AddComponent<engine::Image>();
    return o;
  }
  Recorder* Record(engine::GameObject* o) { return o->AddComponent<Recorder>(&events); }

  // A point given in canvas units from the screen's centre, y up, as pixels;
  // valid while the scale factor is 1.
  static engine::Vec2 Px(float x, float y) { return {960 + x, 540 - y}; }

  void Press(engine::Vec2 p, int id = 0) { input().Press(id, p.x, p.y); Frames(1); }
  void MoveTo(engine::Vec2 p, int id = 0) { input().Move(id, p.x, p.y); Frames(1); }
  void Release(engine::Vec2 p, int id = 0) { input().Release(id, p.x, p.y); Frames(1); }

  engine::GameObject* canvasObject = nullptr;
  engine::Canvas* canvas = nullptr;
  std::vector<std::string> events;
};

}  // namespace ui_test
