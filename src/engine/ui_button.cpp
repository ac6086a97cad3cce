/*
 * Runs a button's listener lists and works out the colour multiplier that shows its state,
 * combined over the buttons above an object.
 */
#include "engine/ui_button.h"

namespace engine {

void Button::Click() {
  // A copy: a listener may add or clear listeners, or destroy the button.
  const auto listeners = onClick;
  for (const auto& listener : listeners)
    if (listener) listener();
}

void Button::Refuse() {
  const auto listeners = onRefused;
  for (const auto& listener : listeners)
    if (listener) listener();
}

Color Button::DisplayColorMultiplier() const {
  if (!interactable) return {0.78f, 0.78f, 0.78f, 0.5f};
  if (pressed_) return {0.78f, 0.78f, 0.78f, 1.f};
  return {1.f, 1.f, 1.f, 1.f};
}

Color ButtonTint(const GameObject* object) {
  Color tint{1, 1, 1, 1};
  // Factors multiply up the parent chain: an object under two enabled buttons that are both not
  // interactable gets 0.78 * 0.78 = 0.6084 per colour channel and 0.25 alpha.
  for (const GameObject* o = object; o; o = o->Parent())
    for (const Button* b : o->GetComponents<Button>()) {
      if (!b->enabled()) continue;
      const Color m = b->DisplayColorMultiplier();
      tint = {tint.r * m.r, tint.g * m.g, tint.b * m.b, tint.a * m.a};
    }
  return tint;
}

}  // namespace engine
