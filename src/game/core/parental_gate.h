#pragma once
// A grown-up check in front of the outside links: a panel asks for a button to
// be held for three seconds, which a small child rarely does on purpose. The
// panel is this component's object; the hold button carries a
// ParentalGateButton that reports press and lift.
#include <functional>

#include "engine/handle.h"
#include "engine/object.h"
#include "engine/ui_image.h"

namespace game {

class ParentalGate : public engine::Component {
  AC_COMPONENT(ParentalGate)

 public:
  static constexpr float kHoldSeconds = 3.f;

  // The ring that fills while the button is held.
  engine::Ref<engine::Image> holdFill;

  // Shows the panel; `onGranted` runs once the button has been held long
  // enough. A new question replaces one still open.
  void Ask(std::function<void()> onGranted);
  // Hides the panel and forgets the question (its close button).
  void Cancel();
  bool isAsking() const { return static_cast<bool>(pending_); }

  void BeginHold();
  void EndHold();
  bool isHeld() const { return held_; }
  float heldSeconds() const { return heldFor_; }

  void OnUpdate(float dt) override;
  void OnDisabled() override;
  void DescribeFields(engine::Fields& f) override;

 private:
  void ShowProgress();

  std::function<void()> pending_;
  bool held_ = false;
  float heldFor_ = 0.f;
};

class ParentalGateButton : public engine::Component {
  AC_COMPONENT(ParentalGateButton)

 public:
  engine::Ref<ParentalGate> gate;

  bool WantsPointerEvents() const override { return true; }
  void OnTouch(const engine::PointerEvent&) override;
  void OnLift(const engine::PointerEvent&) override;
  void DescribeFields(engine::Fields& f) override { f.Add("gate", gate); }
};

}  // namespace game
