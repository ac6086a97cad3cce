#include "game/core/parental_gate.h"

#include <utility>

#include "engine/engine.h"
#include "engine/log.h"

namespace game {

void ParentalGate::Ask(std::function<void()> onGranted) {
  pending_ = std::move(onGranted);
  held_ = false;
  heldFor_ = 0.f;
  ShowProgress();
  gameObject()->SetActive(true);
  engine::Log::Event({{"kind", "parental-gate"}, {"action", "ask"}});
}

void ParentalGate::Cancel() {
  const bool wasAsking = isAsking();
  pending_ = nullptr;
  held_ = false;
  heldFor_ = 0.f;
  gameObject()->SetActive(false);
  if (wasAsking) engine::Log::Event({{"kind", "parental-gate"}, {"action", "cancel"}});
}

void ParentalGate::BeginHold() {
  if (!isAsking()) return;
  held_ = true;
  heldFor_ = 0.f;
  ShowProgress();
}

void ParentalGate::EndHold() {
  held_ = false;
  heldFor_ = 0.f;
  ShowProgress();
}

void ParentalGate::OnUpdate(float) {
  if (!held_ || !isAsking()) return;
  // Real seconds: the gate must answer while the pause panel holds the game
  // clock at 0.
  heldFor_ += engine().clock().unscaledDeltaTime();
  ShowProgress();
  if (heldFor_ < kHoldSeconds) return;
  std::function<void()> granted = std::exchange(pending_, nullptr);
  held_ = false;
  heldFor_ = 0.f;
  gameObject()->SetActive(false);
  engine::Log::Event({{"kind", "parental-gate"}, {"action", "granted"}});
  if (granted) granted();
}

void ParentalGate::OnDisabled() {
  held_ = false;
  heldFor_ = 0.f;
}

void ParentalGate::ShowProgress() {
  if (engine::Image* fill = holdFill.Get()) fill->SetFillAmount(heldFor_ / kHoldSeconds);
}

void ParentalGate::DescribeFields(engine::Fields& f) {
  f.Add("holdFill", holdFill);
  f.AddOperation("Cancel", [this] { Cancel(); });
}

void ParentalGateButton::OnTouch(const engine::PointerEvent&) {
  if (ParentalGate* g = gate.Get()) g->BeginHold();
}

void ParentalGateButton::OnLift(const engine::PointerEvent&) {
  if (ParentalGate* g = gate.Get()) g->EndHold();
}

}  // namespace game
