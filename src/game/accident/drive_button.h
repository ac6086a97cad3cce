#pragma once
// A button that acts while it is held: the forward and reverse pedals of the
// ambulance. Pressing calls `onDown` at once; lifting the finger (or losing
// it to a lost window focus) calls `onUp`, once per press. A button that is
// hidden while held forgets the press without calling `onUp`: whoever hid it
// owns what happens next.
#include <functional>

#include "engine/object.h"

namespace game {

class AmbulanceDriveButton : public engine::Component {
  AC_COMPONENT(AmbulanceDriveButton)

 public:
  std::function<void()> onDown;
  std::function<void()> onUp;

  bool isHeld() const { return held_; }

  bool WantsPointerEvents() const override { return true; }
  void OnTouch(const engine::PointerEvent&) override;
  void OnLift(const engine::PointerEvent&) override;
  void OnDisabled() override { held_ = false; }

 private:
  bool held_ = false;
};

}  // namespace game
