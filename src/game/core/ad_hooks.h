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
  // The picture-only offer before a rewarded video: shows it, and runs the
  // handed-in step once the child confirms. declineOffer closes an open one
  // (Esc) and says whether there was one.
  std::function<void(std::function<void()>)> offerRewarded;
  std::function<bool()> declineOffer;
};

AdHooks& GameAdHooks();

// Each runs its hook if one is installed; a hook that throws is logged.
void RequestInterstitial();
void ShowBigBanner();
void HideBigBanner();
// False when no hook is installed or it throws.
bool AdIsShowing();
// Offers the video before `watch` runs; without an offer to show (no ad
// layer), `watch` runs at once.
void OfferRewardedVideo(std::function<void()> watch);
// Closes an open offer as its cross does; false when none was open.
bool DeclineRewardedOffer();

}  // namespace game
