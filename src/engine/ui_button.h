#pragma once
// A button: the pointer input clicks it when the finger that pressed it lifts
// over it again, if it is interactable then. Its look is its object's Image (and
// any images below it); the renderer multiplies their colours by ButtonTint.
#include <functional>
#include <vector>

#include "engine/math.h"
#include "engine/object.h"

namespace engine {

class Button : public Component {
  AC_COMPONENT(Button)

 public:
  bool interactable = true;
  std::vector<std::function<void()>> onClick;

  // Heard when a tap lifts over the button while it is not interactable, so
  // that a touch on a greyed button can still be answered.
  std::vector<std::function<void()>> onRefused;

  void AddListener(std::function<void()> listener) { onClick.push_back(std::move(listener)); }
  void RemoveAllListeners() { onClick.clear(); }
  // Runs the listeners in order; a listener may destroy the button or load a
  // scene, and the rest still run.
  void Click();
  // Runs the onRefused listeners, as Click runs onClick.
  void Refuse();

  bool isPressed() const { return pressed_; }
  // White while usable, a darker shade while held, grey and half transparent
  // while not interactable.
  Color DisplayColorMultiplier() const;

  bool WantsPointerEvents() const override { return true; }
  void OnTouch(const PointerEvent&) override { pressed_ = interactable; }
  void OnLift(const PointerEvent&) override { pressed_ = false; }
  void OnDisabled() override { pressed_ = false; }
  void DescribeFields(Fields& f) override { f.Add("interactable", interactable); }

 private:
  bool pressed_ = false;
};

// The product of the display multipliers of every enabled button at or above
// `object`: what the renderer applies to an image or label so that a dimmed
// button dims its whole face.
Color ButtonTint(const GameObject* object);

}  // namespace engine
