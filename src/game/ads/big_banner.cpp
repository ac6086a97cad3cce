/*
 * Routes the game's big-banner hooks to the AdsManager's MREC banner while a BigBanner exists;
 * both calls do nothing when ads are stopped or there is no manager.
 */
#include "game/ads/big_banner.h"

#include "game/ads/ad_keys.h"
#include "game/ads/ads_manager.h"
#include "game/core/ad_hooks.h"

namespace game {

void BigBanner::bannerBigBannerShow() {
  if (AdsStopped()) return;
  if (AdsManager* m = AdsManager::instance.Get()) m->ShowMRECBanner();
}

void BigBanner::bannerBigBannerHide() {
  if (AdsStopped()) return;
  if (AdsManager* m = AdsManager::instance.Get()) m->HideMRECBanner();
}

void BigBanner::OnSceneStart() {
  instance = this;
  GameAdHooks().bigBannerShow = [] { bannerBigBannerShow(); };
  GameAdHooks().bigBannerHide = [] { bannerBigBannerHide(); };
}

void BigBanner::OnDestroyed() {
  // Another live instance has put its own hooks in place, so they must stay.
  if (instance.Get() && instance.Get() != this) return;
  GameAdHooks().bigBannerShow = nullptr;
  GameAdHooks().bigBannerHide = nullptr;
}

}  // namespace game
