#pragma once
// The one long-lived ad manager: starts the mediation network, keeps its
// interstitial, rewarded ad, banner and medium rectangle loaded, and decides
// for every interstitial and rewarded request which network serves it. The
// first copy survives scene changes; a later copy removes itself.
#include <functional>
#include <string>

#include "engine/handle.h"
#include "engine/object.h"
#include "platform/ad_services.h"

namespace game {

class AdsManager : public engine::Component {
  AC_COMPONENT(AdsManager)

 public:
  using Rewarded = std::function<void()>;

  static inline engine::Ref<AdsManager> instance;
  // The units in use, copied from the fields below at start.
  static inline std::string InterstitialAdUnitId;
  static inline std::string RewardedAdUnitId;

  // Account settings, filled from config/game.json by the ad layer's builder.
  std::string maxSdkKey;
  std::string InterstitialAdUnitId_Android;
  std::string RewardedAdUnitId_Android;
  std::string BannerAdUnitId;
  std::string MRecAdUnitId;
  std::string bannerPosition = "bottom_center";
  std::string mrecPosition = "bottom_right";

  // Retries of failed loads since the last success.
  int interRequestTime = 0;
  int rewardRequestTime = 0;
  bool isBannerShowing = false;
  // The pending reward action: run once when the child has earned a reward.
  Rewarded _rewarded;
  bool isMaxInitialized = false;

  // Failed loads are tried again this many times, this far apart.
  static constexpr int kInterstitialRetries = 3;
  static constexpr int kRewardedRetries = 3;
  static constexpr float kRetryDelay = 5.f;

  void ShowInterstitial();
  void ShowRewardedAd(Rewarded rewarded);
  void ShowMRECBanner();
  void HideMRECBanner();
  void LoadInterstitial();
  void LoadRewardedAd();
  void ShowBanner();
  void HideBanner();

  // Runs the pending reward action, at most once per action handed in; both
  // networks' rewards come here.
  void RunPendingReward();

  // Whether a full-screen ad the child did not ask for (an interstitial, an
  // app-open ad) may come now: not in the quiet start after launch, nor
  // closer than the configured pause to the last one.
  bool UnaskedAdAllowed() const;
  // One of those went on screen now.
  void NoteUnaskedAd();
  // An interstitial asked for during a celebration (a step's cheer, a level's
  // end, the level-complete panel), waiting for its end.
  bool heldForCelebration = false;

  void OnCreated() override;
  void OnUpdate(float dt) override;
  void OnDestroyed() override;
  void DescribeFields(engine::Fields& f) override;

 private:
  void LoadAds();
  void OnInitialized();
  void SetupInterstitials();
  void SetupRewarded();
  void SetupBanner();
  void SetupMRec();
  void ServeFromDirectNetwork();
  void OnInterstitialFailed();
  void OnRevenuePaid(const platform::ImpressionData& impression);
  // The time scale back to 1 after an ad, unless the pause panel holds it.
  void ResumeTime();

  // Unscaled seconds since launch of the last unasked full-screen ad.
  double lastUnaskedAdAt_ = -1.0;
};

// The mediation side of an impression's revenue report: "ad_impression" to
// the event analytics (unless the direct network served it through the
// mediation) and the attribution report.
void ReportMediationRevenue(const platform::ImpressionData& impression);

}  // namespace game
