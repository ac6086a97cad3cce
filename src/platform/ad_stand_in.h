#pragma once
// Offline stand-ins for the two ad networks and the consent service, for the
// desktop build: ads load after a delay with a fill rate or a failure
// pattern, full-screen ads become a screen that the app draws over the game
// (a countdown, then a close button), rewarded ads grant their reward only
// when watched to the end, every impression pays a fixed revenue, and the
// consent form is a dialog for grown-ups.
//
// Time is the runtime's own: the app calls Advance() with unscaled frame
// time, so ads count down even while the game under them is frozen.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "platform/ad_services.h"

namespace platform {

enum class StandInMode {
  Config,  // fill rate and failure pattern as set
  Fill,    // every load fills
  Fail,    // every load and every show fails
};

struct StandInAdSettings {
  StandInMode mode = StandInMode::Config;
  double fillRate = 1.0;
  double loadDelaySeconds = 1.0;
  // When not empty: load n fails when failurePattern[n % size] is true.
  std::vector<bool> failurePattern;
  double revenuePerImpression = 0.002;  // USD
  // Until a full-screen ad's close button shows, the rewarded ones' too;
  // never more than kLongestCloseDelay, so no ad holds a child longer.
  double closeDelaySeconds = 5.0;
  // How long a rewarded ad plays before its reward; never more than
  // kLongestRewarded. Closed earlier, it gives nothing and says nothing.
  double rewardedSeconds = 15.0;
  // Whether the consent service says the user must answer its form.
  bool consentRequired = false;
  uint32_t seed = 1;

  static constexpr double kLongestRewarded = 30.0;
  static constexpr double kLongestCloseDelay = 5.0;
};

// What is on screen while a full-screen stand-in shows.
struct StandInScreen {
  enum class Kind { Interstitial, Rewarded, AppOpen, ConsentForm };
  Kind kind = Kind::Interstitial;
  std::string network;  // "mediation" or "direct"
  double elapsed = 0;
  double closableAfter = 0;
  double rewardAfter = 0;  // rewarded only
  bool rewardEarned = false;
};

class StandInAdRuntime : public std::enable_shared_from_this<StandInAdRuntime> {
 public:
  struct Callbacks {
    std::function<void()> shown;   // on screen (the impression)
    std::function<void()> earned;  // rewarded only: watched to the end
    std::function<void()> closed;
  };
  // Told before any ad callback: true when a screen goes up, false when it goes.
  using ScreenListener = std::function<void(bool onScreen)>;

  explicit StandInAdRuntime(StandInAdSettings settings);

  const StandInAdSettings& settings() const { return settings_; }
  void SetMode(StandInMode mode) { settings_.mode = mode; }

  // Unscaled seconds: due loads answer, the screen's countdown runs.
  void Advance(double seconds);
  double now() const { return now_; }

  // --- For the stand-in SDKs -----------------------------------------------------
  void After(double seconds, std::function<void()> fn);
  // One load's outcome, by mode, pattern and fill rate.
  bool DecideFill();
  // False (and nothing shown) when a screen is already up or shows fail.
  bool Present(StandInScreen screen, Callbacks callbacks);
  bool ShowingFor(const std::string& network) const;

  // --- For the panel that draws it ------------------------------------------------
  void SetScreenListener(ScreenListener listener) { listener_ = std::move(listener); }
  const StandInScreen* screen() const { return screen_ ? &*screen_ : nullptr; }
  bool CloseButtonShown() const;
  // Whole seconds until the close button shows (0 once it does).
  int SecondsUntilClose() const;
  // The close button; ignored until it shows.
  void TapClose();
  // The consent dialog's answer.
  void AnswerConsent(bool agree);

  // Banners on screen.
  bool mediationBannerShown = false;
  bool directBannerShown = false;
  bool mrecShown = false;

  // Consent: the answer given, if any.
  std::optional<bool> consentAnswer;

 private:
  void Close();

  struct Timer {
    double due;
    uint64_t seq;
    std::function<void()> fn;
  };
  StandInAdSettings settings_;
  std::mt19937 random_;
  double now_ = 0;
  uint64_t seq_ = 0;
  uint64_t loads_ = 0;
  std::vector<Timer> timers_;
  std::optional<StandInScreen> screen_;
  Callbacks callbacks_;
  ScreenListener listener_;
};

class StandInMediationSdk : public MediationAdSdk {
 public:
  explicit StandInMediationSdk(std::shared_ptr<StandInAdRuntime> runtime) : rt_(std::move(runtime)) {}

  void SetSdkKey(const std::string& key) override { hasKey_ = !key.empty(); }
  void Initialize(std::function<void()> initialized) override;
  void SubscribeInterstitial(InterstitialEvents events) override { inter_ = std::move(events); }
  void LoadInterstitial(const std::string& unit) override;
  bool IsInterstitialReady(const std::string& unit) override { return interReady_[unit]; }
  void ShowInterstitial(const std::string& unit) override;
  void SubscribeRewarded(RewardedEvents events) override { rew_ = std::move(events); }
  void LoadRewarded(const std::string& unit) override;
  bool IsRewardedReady(const std::string& unit) override { return rewReady_[unit]; }
  void ShowRewarded(const std::string& unit) override;
  void SubscribeBanner(BannerEvents events) override { banner_ = std::move(events); }
  void CreateBanner(const std::string& unit, const std::string& position) override;
  void SetBannerBackgroundColor(const std::string&, uint32_t) override {}
  void ShowBanner(const std::string& unit) override;
  void HideBanner(const std::string& unit) override;
  void SubscribeMRec(MRecEvents events) override { mrec_ = std::move(events); }
  void CreateMRec(const std::string& unit, const std::string& position) override;
  void ShowMRec(const std::string& unit) override;
  void HideMRec(const std::string& unit) override;
  void SetMuted(bool muted) override { muted_ = muted; }
  bool IsShowingFullScreenAd() const override { return rt_->ShowingFor("mediation"); }

  // The name its impressions carry as the serving network.
  static constexpr const char* kNetworkName = "Stand-in Exchange";

 private:
  ImpressionData Impression(const std::string& unit, const char* format) const;

  std::shared_ptr<StandInAdRuntime> rt_;
  bool hasKey_ = false;
  bool muted_ = false;
  InterstitialEvents inter_;
  RewardedEvents rew_;
  BannerEvents banner_;
  MRecEvents mrec_;
  std::map<std::string, bool> interReady_, rewReady_;
  bool bannerLoaded_ = false, bannerWanted_ = false;
  bool mrecLoaded_ = false;
};

class StandInDirectSdk : public DirectAdSdk {
 public:
  explicit StandInDirectSdk(std::shared_ptr<StandInAdRuntime> runtime) : rt_(std::move(runtime)) {}

  void Initialize(std::function<void()> done) override;
  std::shared_ptr<DirectBanner> CreateBanner(const std::string& unit, const std::string& position) override;
  void LoadInterstitial(const std::string& unit, Loaded done) override;
  void LoadRewarded(const std::string& unit, Loaded done) override;
  void LoadAppOpen(const std::string& unit, const std::string& orientation, Loaded done) override;
  bool IsShowingFullScreenAd() const override { return rt_->ShowingFor("direct"); }

 private:
  void Load(StandInScreen::Kind kind, Loaded done);
  std::shared_ptr<StandInAdRuntime> rt_;
};

class StandInConsentService : public ConsentService {
 public:
  explicit StandInConsentService(std::shared_ptr<StandInAdRuntime> runtime) : rt_(std::move(runtime)) {}

  void RequestConsentInfoUpdate(const ConsentRequest& request, ConsentDone done) override;
  bool IsConsentFormAvailable() const override { return rt_->settings().consentRequired; }
  ConsentStatus Status() const override;
  void LoadForm(FormLoaded done) override;

 private:
  std::shared_ptr<StandInAdRuntime> rt_;
  bool updated_ = false;
};

}  // namespace platform
