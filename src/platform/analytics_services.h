#pragma once
// The three outside analytics services the game reports to: the game-analytics
// service (progression, design and ad events), the event-analytics service
// (named events with parameters) and the attribution service (ad revenue).
// Each has a local stand-in in analytics_local.h.
#include <functional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace platform {

enum class ProgressionStatus { Start, Complete, Fail };

enum class AdAction { Show, Clicked, FailedShow, RewardReceived, Request, Loaded };

enum class AdType { Interstitial, RewardedVideo, Banner, AppOpen };

// The names the log and the outside service use for these values.
std::string_view ProgressionStatusName(ProgressionStatus status);
std::string_view AdActionName(AdAction action);
std::string_view AdTypeName(AdType type);

struct GameAnalyticsKeys {
  std::string gameKey;
  std::string secretKey;  // never logged
};

class GameAnalyticsService {
 public:
  virtual ~GameAnalyticsService() = default;
  virtual void Initialize(const GameAnalyticsKeys& keys) = 0;
  // `name` is the only progression level the game uses.
  virtual void NewProgressionEvent(ProgressionStatus status, std::string_view name) = 0;
  // A design event with an id and no value.
  virtual void NewDesignEvent(std::string_view id) = 0;
  virtual void NewAdEvent(AdAction action, AdType type, std::string_view network,
                          std::string_view placement) = 0;
  // Lets the service read the mediation network's impression data itself.
  virtual void SubscribeMediationImpressions() = 0;
};

// Readiness codes of the event-analytics service's dependency check.
enum class DependencyStatus {
  Available,
  UnavailableDisabled,
  UnavailableInvalid,
  UnavailableMissing,
  UnavailablePermission,
  UnavailableUpdating,
  UnavailableUpdateRequired,
  UnavailableOther,
};

std::string_view DependencyStatusName(DependencyStatus status);

// A parameter value is text or a number.
using EventParamValue = std::variant<std::string, double>;
struct EventParam {
  std::string name;
  EventParamValue value;
  bool operator==(const EventParam&) const = default;
};
// In the order they are sent.
using EventParams = std::vector<EventParam>;

class EventAnalyticsService {
 public:
  using DependencyCallback = std::function<void(DependencyStatus)>;

  virtual ~EventAnalyticsService() = default;
  // The answer comes later, on the main thread, through `done`.
  virtual void CheckAndFixDependencies(DependencyCallback done) = 0;
  virtual void SetAnalyticsCollectionEnabled(bool enabled) = 0;
  virtual void SetUserProperty(std::string_view name, std::string_view value) = 0;
  virtual void LogEvent(std::string_view name, const EventParams& params) = 0;
};

struct AdRevenue {
  std::string source;  // which SDK paid, e.g. "admob_sdk"
  double revenue = 0;
  std::string currency;
  std::string network;  // the network that served the ad, if known
  std::string unit;     // the revenue unit, if known
  bool operator==(const AdRevenue&) const = default;
};

class AttributionService {
 public:
  virtual ~AttributionService() = default;
  virtual void ReportAdRevenue(const AdRevenue& report) = 0;
};

}  // namespace platform
