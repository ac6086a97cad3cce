#pragma once
// Offline stand-ins for the three analytics services. Each writes what it is
// told to the log as one structured event and keeps it in memory, so a
// play-through can be read back and tests can look at what was sent.
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/analytics_services.h"

namespace platform {

class LocalGameAnalytics : public GameAnalyticsService {
 public:
  void Initialize(const GameAnalyticsKeys& keys) override;
  void NewProgressionEvent(ProgressionStatus status, std::string_view name) override;
  void NewDesignEvent(std::string_view id) override;
  void NewAdEvent(AdAction action, AdType type, std::string_view network,
                  std::string_view placement) override;
  void SubscribeMediationImpressions() override;

  int initializeCalls = 0;
  bool hasGameKey = false;  // whether the keys it was given were filled in
  bool subscribedToImpressions = false;
  // The logged objects, without their "t".
  std::vector<nlohmann::json> events;

 private:
  void Record(nlohmann::json event);
};

class LocalEventAnalytics : public EventAnalyticsService {
 public:
  struct NamedEvent {
    std::string name;
    EventParams params;
    bool operator==(const NamedEvent&) const = default;
  };

  void CheckAndFixDependencies(DependencyCallback done) override;
  void SetAnalyticsCollectionEnabled(bool enabled) override;
  void SetUserProperty(std::string_view name, std::string_view value) override;
  void LogEvent(std::string_view name, const EventParams& params) override;

  // Answers the checks still waiting, in the order they were asked.
  void DeliverAnswers();

  // The readiness code it answers with.
  DependencyStatus answer = DependencyStatus::Available;
  // When set, checks wait for DeliverAnswers() as the real service's do;
  // otherwise they are answered at once.
  bool answerLater = false;

  int dependencyChecks = 0;
  bool collectionEnabled = false;
  std::map<std::string, std::string, std::less<>> userProperties;
  std::vector<NamedEvent> events;

 private:
  std::vector<DependencyCallback> waiting_;
};

class LocalAttribution : public AttributionService {
 public:
  void ReportAdRevenue(const AdRevenue& report) override;

  std::vector<AdRevenue> reports;
};

}  // namespace platform
