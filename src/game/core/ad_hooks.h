#pragma once
// Where the scene chrome reaches the ad layer. The ad layer installs these when
// it starts; until then (and on devices where ads are off) each call is
// skipped and the loading screen behaves the same.
#include <functional>

namespace game {

struct AdHooks {
  // The mediation manager's interstitial (AdsManager.instance.ShowInterstitial()).
  std::function<void()> showInterstitial;
  // BigBanner.bannerBigBannerShow() / bannerBigBannerHide().
  std::function<void()> bigBannerShow;
  std::function<void()> bigBannerHide;
  // True while an ad covers the screen (a full-screen interstitial, rewarded
  // or app-open ad); Esc leaves the game alone then.
  std::function<bool()> adShowing;
};

AdHooks& GameAdHooks();

// Each runs its hook if one is installed; a hook that throws is logged.
void RequestInterstitial();
void ShowBigBanner();
void HideBigBanner();
// False when no hook is installed or it throws.
bool AdIsShowing();

}  // namespace game
