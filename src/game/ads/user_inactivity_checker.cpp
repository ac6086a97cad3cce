#include "game/ads/user_inactivity_checker.h"

#include <cmath>
#include <string>

#include "engine/engine.h"
#include "engine/fields.h"
#include "engine/pointer_input.h"
#include "game/ads/ad_keys.h"
#include "game/ads/ads_manager.h"

namespace game {
namespace {

bool FullScreenAdOnScreen() {
  bool showing = false;
  if (auto* m = MediationSdk()) showing = showing || m->IsShowingFullScreenAd();
  if (auto* d = DirectSdk()) showing = showing || d->IsShowingFullScreenAd();
  return showing;
}

void ShowLabel(const engine::Ref<engine::Text>& label, bool on) {
  if (engine::Text* t = label.Get()) t->gameObject()->SetActive(on);
}

}  // namespace

void UserInactivityChecker::OnUpdate(float dt) {
  auto* pointer = engine().FindSystem<engine::PointerInput>();
  // A tap pressed and lifted within one frame is a touch as much as a hold.
  if (pointer && (pointer->IsHeld() || pointer->TouchedThisFrame())) {
    ResetTimer();
    return;
  }
  // The ad on screen is not the child being idle.
  if (FullScreenAdOnScreen()) return;
  time += dt;
  const float left = timeLeft - time;
  if (engine::Text* t = timeLeftText.Get()) t->text = std::to_string(static_cast<int>(std::nearbyint(left)));
  // No countdown to an ad the pacing would not show.
  AdsManager* manager = AdsManager::instance.Get();
  const bool adComes = !manager || manager->UnaskedAdAllowed();
  if (left <= kShowFrom && adComes) {
    ShowLabel(timeText, true);
    ShowLabel(timeLeftText, true);
    if (engine::GameObject* p = _panel.Get()) p->SetActive(true);
  }
  if (timeLeft <= time) {
    if (manager && adComes) manager->ShowInterstitial();
    ResetTimer();
  }
}

void UserInactivityChecker::ResetTimer() {
  timeLeft = kIdleSeconds;
  time = 0.f;
  ShowLabel(timeText, false);
  ShowLabel(timeLeftText, false);
  if (engine::GameObject* p = _panel.Get()) p->SetActive(false);
}

void UserInactivityChecker::DescribeFields(engine::Fields& f) {
  f.Add("timeText", timeText);
  f.Add("timeLeftText", timeLeftText);
  f.Add("_panel", _panel);
  f.Add("timeLeft", timeLeft);
  f.Add("time", time);
}

}  // namespace game
