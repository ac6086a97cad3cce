#pragma once
// The app's own small scene, shown when no game scenes are registered and used
// by the app's tests: a background wider than 16:9, the logo and a label, a
// play button that counts its presses (stored key "demoPlays") and throws
// confetti, an injection that can be dragged onto the target point (event
// {"kind":"demo","action":"drop"}), a radial timer and a filling bar.
#include "engine/object.h"
#include "engine/prefs.h"
#include "engine/scene.h"

namespace app {

inline constexpr const char* kDemoSceneName = "AppDemo";

// The button's count is stored in `prefs` when given.
engine::SceneBuilder DemoSceneBuilder(engine::PreferenceStore* prefs);

// Drags its object with the finger; dropped within reach of `target` it stays
// there, otherwise it slides home.
class DemoDraggable : public engine::Component {
  AC_COMPONENT(DemoDraggable)

 public:
  engine::Ref<engine::GameObject> target;
  bool WantsPointerEvents() const override { return true; }
  void OnCreated() override;
  void OnTouch(const engine::PointerEvent&) override;
  void OnDrag(const engine::PointerEvent& e) override;
  void OnEndDrag(const engine::PointerEvent&) override;
  void DescribeFields(engine::Fields& f) override { f.Add("target", target); }

 private:
  engine::Vec3 home_;
};

class DemoController : public engine::Component {
  AC_COMPONENT(DemoController)

 public:
  engine::PreferenceStore* prefs = nullptr;
  engine::Ref<engine::GameObject> playButton;
  engine::Ref<engine::GameObject> confetti;
  engine::Ref<engine::GameObject> timer;
  engine::Ref<engine::GameObject> bar;
  engine::Ref<engine::GameObject> counter;
  int plays = 0;

  void OnClickPlay();
  void OnUpdate(float dt) override;
  void DescribeFields(engine::Fields& f) override;

 private:
  float t_ = 0;
};

}  // namespace app
