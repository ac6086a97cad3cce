#pragma once
// Ad services for tests: nothing happens by itself. Every call is recorded in
// `calls` ("LoadInterstitial unit"), answers are fields to set, and the test
// delivers each notification when it wants, through the stored callbacks.
#include <memory>
#include <string>
#include <vector>

#include "platform/ad_services.h"

namespace platform {

class FakeMediationSdk : public MediationAdSdk {
 public:
  void SetSdkKey(const std::string& key) override;
  void Initialize(std::function<void()> initialized) override;
  void SubscribeInterstitial(InterstitialEvents events) override;
  void LoadInterstitial(const std::string& unit) override;
  bool IsInterstitialReady(const std::string& unit) override;
  void ShowInterstitial(const std::string& unit) override;
  void SubscribeRewarded(RewardedEvents events) override;
  void LoadRewarded(const std::string& unit) override;
  bool IsRewardedReady(const std::string& unit) override;
  void ShowRewarded(const std::string& unit) override;
  void SubscribeBanner(BannerEvents events) override;
  void CreateBanner(const std::string& unit, const std::string& position) override;
  void SetBannerBackgroundColor(const std::string& unit, uint32_t rgba) override;
  void ShowBanner(const std::string& unit) override;
  void HideBanner(const std::string& unit) override;
  void SubscribeMRec(MRecEvents events) override;
  void CreateMRec(const std::string& unit, const std::string& position) override;
  void ShowMRec(const std::string& unit) override;
  void HideMRec(const std::string& unit) override;
  void SetMuted(bool muted) override;
  bool IsShowingFullScreenAd() const override { return showing; }

  // Runs the initialised notification the game waits for.
  void FinishInitialize();
  // The child closes the ad on screen: hidden, after the reward if `earned`.
  void CloseInterstitial();
  void CloseRewarded(bool earned);
  // How many recorded calls start with `prefix`.
  int Count(const std::string& prefix) const;

  bool interstitialReady = false;
  bool rewardedReady = false;
  bool throwOnShow = false;  // a show that throws, as a broken SDK might
  bool showing = false;
  std::string lastSdkKey;
  std::vector<std::string> calls;
  std::function<void()> initialized;
  InterstitialEvents interstitial;
  RewardedEvents rewarded;
  BannerEvents banner;
  MRecEvents mrec;
  std::string interstitialUnit, rewardedUnit;
};

class FakeDirectSdk;

class FakeDirectAd : public DirectAd {
 public:
  FakeDirectAd(FakeDirectSdk& sdk, std::string adKind) : kind(std::move(adKind)), sdk_(&sdk) {}
  bool CanShowAd() const override { return canShow && !destroyed; }
  void Show(std::function<void()> earned) override;
  void Destroy() override;

  // The child closes it, after watching to the end when `earned`.
  void Close(bool earned = false);

  std::string kind;
  bool canShow = true;
  bool destroyed = false;
  int shows = 0;
  std::function<void()> earnedCallback;

 private:
  FakeDirectSdk* sdk_;
};

class FakeDirectBanner : public DirectBanner {
 public:
  void Load() override { ++loads; }
  void Show() override { ++shows, visible = true; }
  void Hide() override { ++hides, visible = false; }
  void Destroy() override { destroyed = true, visible = false; }

  int loads = 0, shows = 0, hides = 0;
  bool visible = false, destroyed = false;
};

class FakeDirectSdk : public DirectAdSdk {
 public:
  struct PendingLoad {
    std::string kind;  // "interstitial", "rewarded", "app-open"
    std::string unit;
    Loaded done;
  };

  void Initialize(std::function<void()> done) override;
  std::shared_ptr<DirectBanner> CreateBanner(const std::string& unit, const std::string& position) override;
  void LoadInterstitial(const std::string& unit, Loaded done) override;
  void LoadRewarded(const std::string& unit, Loaded done) override;
  void LoadAppOpen(const std::string& unit, const std::string& orientation, Loaded done) override;
  bool IsShowingFullScreenAd() const override { return showing; }

  void FinishInitialize();
  // Answers the oldest waiting load of `kind`: an ad, or a failure. Returns
  // the ad (null on failure or when none was waiting).
  std::shared_ptr<FakeDirectAd> CompleteLoad(const std::string& kind, bool fills = true);
  int Pending(const std::string& kind) const;
  int Count(const std::string& prefix) const;

  bool showing = false;
  std::vector<std::string> calls;
  std::function<void()> initialized;
  std::vector<PendingLoad> pending;
  std::vector<std::shared_ptr<FakeDirectBanner>> banners;
};

class FakeConsentForm : public ConsentForm {
 public:
  void Show(ConsentDone closed) override {
    ++shows;
    this->closed = std::move(closed);
  }
  int shows = 0;
  ConsentDone closed;
};

class FakeConsentService : public ConsentService {
 public:
  void RequestConsentInfoUpdate(const ConsentRequest& request, ConsentDone done) override;
  bool IsConsentFormAvailable() const override { return formAvailable; }
  ConsentStatus Status() const override { return status; }
  void LoadForm(FormLoaded done) override;

  ConsentStatus status = ConsentStatus::Required;
  bool formAvailable = true;
  std::optional<AdError> updateError;  // answered to every update
  std::optional<AdError> loadError;    // answered to every form load
  std::vector<ConsentRequest> requests;
  int formLoads = 0;
  std::shared_ptr<FakeConsentForm> form = std::make_shared<FakeConsentForm>();
};

}  // namespace platform
