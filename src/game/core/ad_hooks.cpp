/*
 * Keeps one shared set of ad callbacks and runs them through Run, which skips an unset hook and
 * turns an exception into a log line, so the caller carries on. Calls that need an answer wrap
 * their hook in a lambda that writes to a local, which stays false when the hook is unset or
 * throws.
 */
#include "game/core/ad_hooks.h"

#include <exception>
#include <string>

#include "engine/log.h"

namespace game {
namespace {

void Run(const std::function<void()>& hook, const char* what) {
  if (!hook) return;
  try {
    hook();
  } catch (const std::exception& e) {
    engine::Log::Line(std::string(what) + " failed: " + e.what() + "; the game goes on");
  } catch (...) {
    engine::Log::Line(std::string(what) + " failed; the game goes on");
  }
}

}  // namespace

AdHooks& GameAdHooks() {
  static AdHooks hooks;
  return hooks;
}

void RequestInterstitial() { Run(GameAdHooks().showInterstitial, "Interstitial request"); }
void ShowBigBanner() { Run(GameAdHooks().bigBannerShow, "Big banner show"); }
void HideBigBanner() { Run(GameAdHooks().bigBannerHide, "Big banner hide"); }

bool AdIsShowing() {
  bool showing = false;
  const auto& hook = GameAdHooks().adShowing;
  if (hook) Run([&] { showing = hook(); }, "Asking whether an ad shows");
  return showing;
}

void OfferRewardedVideo(std::function<void()> watch) {
  if (!watch) return;
  const auto& hook = GameAdHooks().offerRewarded;
  if (!hook) {
    // Runs outside Run, so an exception from watch reaches the caller.
    watch();
    return;
  }
  // The step now belongs to the hook: if the hook throws, watch is not run here as a fallback.
  Run([&] { hook(std::move(watch)); }, "Rewarded offer");
}

bool DeclineRewardedOffer() {
  bool declined = false;
  const auto& hook = GameAdHooks().declineOffer;
  if (hook) Run([&] { declined = hook(); }, "Closing the rewarded offer");
  return declined;
}

}  // namespace game
