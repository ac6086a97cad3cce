#pragma once
// The game's wrapper around the direct ad network: a banner, an interstitial
// and a rewarded ad, each kept loaded, and the revenue report of every paid
// impression. It serves an install's first interstitials and whatever the
// mediation network cannot, and hands its rewards to the mediation manager's
// pending reward action. AppOpen_Code lives on the same object.
//
// With "AdsStop" at 1 nothing here reaches the SDK and every query is false.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/handle.h"
#include "engine/object.h"
#include "platform/ad_services.h"

namespace game {

class AppOpen_Code;

class AdMob : public engine::Component {
  AC_COMPONENT(AdMob)

 public:
  static inline engine::Ref<AdMob> _instance;

  bool isTestIdOn = true;
  std::string test_bannerID, test_interstitialID, test_rewardID;
  std::string bannerID, interstitialID, rewardID;
  std::string adPosition = "bottom";

  std::shared_ptr<platform::DirectBanner> bannerView;
  std::shared_ptr<platform::DirectAd> interstitial;
  std::shared_ptr<platform::DirectAd> rewardedAd;

  engine::Ref<AppOpen_Code> _appOpen;
  // Set whenever the game itself shows a full-screen ad; the next return to
  // the foreground clears it instead of showing an app-open ad.
  bool isPausedDuetoAd = false;

  void bannerShow();
  void bannerHide();
  void RequestBanner();
  void RequestInterstitial();
  bool HasAdmobInterstialAvaible();
  void ShowInterstialAd();
  void RequesRewardAd();
  // True when a rewarded ad went on screen.
  bool ShowRewardAd();
  void DelayRequest();

  void OnCreated() override;
  void OnSceneStart() override;
  void OnDestroyed() override;
  void DescribeFields(engine::Fields& f) override;

 private:
  std::string Unit(const std::string& real, const std::string& test) const;
  void OnRewardEarned();
  // Loads answer in any order; only the newest answer of a kind is kept.
  uint64_t interstitialLoad_ = 0;
  uint64_t rewardedLoad_ = 0;
};

// The direct network's revenue report: value in micro-units to USD, in single
// precision, as the network's own reports round it.
void paidEvent(const platform::AdValue& adValue);

}  // namespace game
