#pragma once
// The outside ad services the game talks to: the mediation network's SDK (it
// auctions several networks itself), the direct network's SDK (banner,
// interstitial, rewarded and app-open ads) and that network's consent service.
//
// Every notification arrives on the main thread, later than the call that
// caused it (or inside it, as some SDKs do); the game must cope with both.
// The desktop build runs the offline stand-ins of ad_stand_in.h, tests the
// fakes of ad_fakes.h; a phone build puts the real SDKs behind the same
// classes.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform {

// What every mediation revenue notification carries.
struct ImpressionData {
  std::string networkName;  // the network that served the impression
  std::string adUnitIdentifier;
  std::string adFormat;
  double revenue = 0;  // USD
};

struct AdError {
  int code = 0;
  std::string message;
};

// ---------------------------------------------------------------------------
// The mediation network.
class MediationAdSdk {
 public:
  using UnitEvent = std::function<void(const std::string& unit)>;
  using ErrorEvent = std::function<void(const std::string& unit, const AdError& error)>;
  using RevenueEvent = std::function<void(const std::string& unit, const ImpressionData& impression)>;

  struct InterstitialEvents {
    UnitEvent loaded;
    ErrorEvent loadFailed;
    ErrorEvent displayFailed;
    UnitEvent hidden;  // the ad was closed
    RevenueEvent revenuePaid;
  };
  struct RewardedEvents {
    UnitEvent loaded;
    ErrorEvent loadFailed;
    ErrorEvent displayFailed;
    UnitEvent hidden;
    UnitEvent rewardReceived;
    RevenueEvent revenuePaid;
  };
  struct BannerEvents {
    UnitEvent loaded;
    ErrorEvent loadFailed;
    RevenueEvent revenuePaid;
    UnitEvent collapsed;
  };
  struct MRecEvents {
    UnitEvent loaded;
    ErrorEvent loadFailed;
    UnitEvent clicked;
    RevenueEvent revenuePaid;
  };

  virtual ~MediationAdSdk() = default;

  virtual void SetSdkKey(const std::string& key) = 0;
  virtual void Initialize(std::function<void()> initialized) = 0;

  virtual void SubscribeInterstitial(InterstitialEvents events) = 0;
  virtual void LoadInterstitial(const std::string& unit) = 0;
  virtual bool IsInterstitialReady(const std::string& unit) = 0;
  virtual void ShowInterstitial(const std::string& unit) = 0;

  virtual void SubscribeRewarded(RewardedEvents events) = 0;
  virtual void LoadRewarded(const std::string& unit) = 0;
  virtual bool IsRewardedReady(const std::string& unit) = 0;
  virtual void ShowRewarded(const std::string& unit) = 0;

  // Positions are the SDK's names: "bottom_center", "bottom_right", ...
  virtual void SubscribeBanner(BannerEvents events) = 0;
  virtual void CreateBanner(const std::string& unit, const std::string& position) = 0;
  // 0xRRGGBBAA.
  virtual void SetBannerBackgroundColor(const std::string& unit, uint32_t rgba) = 0;
  virtual void ShowBanner(const std::string& unit) = 0;
  virtual void HideBanner(const std::string& unit) = 0;

  virtual void SubscribeMRec(MRecEvents events) = 0;
  virtual void CreateMRec(const std::string& unit, const std::string& position) = 0;
  virtual void ShowMRec(const std::string& unit) = 0;
  virtual void HideMRec(const std::string& unit) = 0;

  virtual void SetMuted(bool muted) = 0;
  // True while one of its full-screen ads covers the game.
  virtual bool IsShowingFullScreenAd() const = 0;
};

// ---------------------------------------------------------------------------
// The direct network.

// A paid notification: micro-units of the currency.
struct AdValue {
  int64_t valueMicros = 0;
  std::string currencyCode;
};

// A loaded interstitial, rewarded or app-open ad. The owner listens by
// setting the callbacks; they are never called after Destroy().
class DirectAd {
 public:
  virtual ~DirectAd() = default;
  virtual bool CanShowAd() const = 0;
  // `earned` is the reward callback of a rewarded ad (ignored by the others);
  // it runs only when the child watched to the end.
  virtual void Show(std::function<void()> earned = {}) = 0;
  virtual void Destroy() = 0;

  std::function<void(const AdValue&)> onPaid;
  std::function<void()> onOpened;
  std::function<void()> onClosed;
  std::function<void(const AdError&)> onFailedToShow;
};

class DirectBanner {
 public:
  virtual ~DirectBanner() = default;
  virtual void Load() = 0;
  virtual void Show() = 0;
  virtual void Hide() = 0;
  virtual void Destroy() = 0;

  std::function<void(const AdError&)> onLoadFailed;
  std::function<void(const AdValue&)> onPaid;
};

class DirectAdSdk {
 public:
  // A null ad comes with the reason it failed.
  using Loaded = std::function<void(std::shared_ptr<DirectAd> ad, const AdError& error)>;

  virtual ~DirectAdSdk() = default;
  virtual void Initialize(std::function<void()> done) = 0;
  // The standard banner size at `position` ("bottom", "top").
  virtual std::shared_ptr<DirectBanner> CreateBanner(const std::string& unit, const std::string& position) = 0;
  virtual void LoadInterstitial(const std::string& unit, Loaded done) = 0;
  virtual void LoadRewarded(const std::string& unit, Loaded done) = 0;
  virtual void LoadAppOpen(const std::string& unit, const std::string& orientation, Loaded done) = 0;
  virtual bool IsShowingFullScreenAd() const = 0;
};

// ---------------------------------------------------------------------------
// The direct network's consent service.

enum class ConsentStatus { Unknown, NotRequired, Required, Obtained };
enum class DebugGeography { Disabled, EEA, NotEEA };

struct ConsentRequest {
  bool tagForUnderAgeOfConsent = false;
  DebugGeography debugGeography = DebugGeography::Disabled;
  std::vector<std::string> testDeviceIds;
};

using ConsentDone = std::function<void(const std::optional<AdError>& error)>;

class ConsentForm {
 public:
  virtual ~ConsentForm() = default;
  virtual void Show(ConsentDone closed) = 0;
};

class ConsentService {
 public:
  using FormLoaded = std::function<void(std::shared_ptr<ConsentForm> form, const std::optional<AdError>& error)>;

  virtual ~ConsentService() = default;
  virtual void RequestConsentInfoUpdate(const ConsentRequest& request, ConsentDone done) = 0;
  virtual bool IsConsentFormAvailable() const = 0;
  virtual ConsentStatus Status() const = 0;
  virtual void LoadForm(FormLoaded done) = 0;
};

}  // namespace platform
