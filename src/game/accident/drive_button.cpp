/*
 * Passes on one onDown and one onUp per press, with held_ dropping repeated touches and stray
 * lifts.
 */
#include "game/accident/drive_button.h"

namespace game {

void AmbulanceDriveButton::OnTouch(const engine::PointerEvent&) {
  if (held_) return;
  held_ = true;
  if (onDown) onDown();
}

void AmbulanceDriveButton::OnLift(const engine::PointerEvent&) {
  if (!held_) return;
  held_ = false;
  if (onUp) onUp();
}

}  // namespace game
