/*
 * Turns analytics calls into log output and into public members that can be inspected afterwards.
 * Game analytics events pass through Record as JSON objects, while named events and revenue
 * reports are stored in their typed form and logged as JSON built from it. The three classes share
 * no state, and the stored lists are only appended to here, so they grow as long as their object
 * lives. Call order matters for the dependency check: with answerLater set, callbacks wait until
 * DeliverAnswers runs.
 */
#include "platform/analytics_local.h"

#include <utility>

#include "engine/log.h"

namespace platform {

// --- Game analytics -----------------------------------------------------------

void LocalGameAnalytics::Initialize(const GameAnalyticsKeys& keys) {
  ++initializeCalls;
  // Both keys must be non-empty; one alone counts as having none. A repeated call overwrites this
  // flag but keeps adding to the counter.
  hasGameKey = !keys.gameKey.empty() && !keys.secretKey.empty();
  // The keys stay out of the log: the secret one is an account credential.
  engine::Log::Line(hasGameKey ? "Game analytics initialised"
                               : "Game analytics initialised without account keys");
}

void LocalGameAnalytics::NewProgressionEvent(ProgressionStatus status, std::string_view name) {
  Record({{"kind", "progression"}, {"status", ProgressionStatusName(status)}, {"name", name}});
}

void LocalGameAnalytics::NewDesignEvent(std::string_view id) {
  Record({{"kind", "design"}, {"name", id}});
}

void LocalGameAnalytics::NewAdEvent(AdAction action, AdType type, std::string_view network,
                                    std::string_view placement) {
  Record({{"kind", "ad-event"},
          {"action", AdActionName(action)},
          {"type", AdTypeName(type)},
          {"network", network},
          {"placement", placement}});
}

void LocalGameAnalytics::SubscribeMediationImpressions() {
  subscribedToImpressions = true;
  engine::Log::Line("Game analytics listens to the mediation network's impressions");
}

void LocalGameAnalytics::Record(nlohmann::json event) {
  // The copy must come before the move below, which leaves event with an unspecified value.
  events.push_back(event);
  engine::Log::Event(std::move(event));
}

// --- Event analytics ----------------------------------------------------------

void LocalEventAnalytics::CheckAndFixDependencies(DependencyCallback done) {
  ++dependencyChecks;
  // An empty callback is counted but not queued, so DeliverAnswers can call what it finds without
  // testing it.
  if (!done) return;
  if (answerLater) {
    waiting_.push_back(std::move(done));
    return;
  }
  done(answer);
}

void LocalEventAnalytics::DeliverAnswers() {
  // An answer may ask again; that one waits for the next delivery.
  auto batch = std::move(waiting_);
  waiting_.clear();
  // answer is read at delivery, not when the check was asked, so changing it in between changes
  // what waiting callers get.
  for (auto& done : batch) done(answer);
}

void LocalEventAnalytics::SetAnalyticsCollectionEnabled(bool enabled) {
  collectionEnabled = enabled;
  engine::Log::Line(enabled ? "Event analytics collection on" : "Event analytics collection off");
}

void LocalEventAnalytics::SetUserProperty(std::string_view name, std::string_view value) {
  userProperties.insert_or_assign(std::string(name), std::string(value));
  engine::Log::Line("Event analytics user property " + std::string(name) + " = " +
                    std::string(value));
}

void LocalEventAnalytics::LogEvent(std::string_view name, const EventParams& params) {
  events.push_back({std::string(name), params});
  nlohmann::json values = nlohmann::json::object();
  // A repeated parameter name overwrites the earlier value in this JSON object, while the stored
  // event keeps both, in sending order.
  for (const EventParam& p : params)
    std::visit([&](const auto& v) { values[p.name] = v; }, p.value);
  engine::Log::Event({{"kind", "named-event"}, {"name", name}, {"params", std::move(values)}});
}

// --- Attribution --------------------------------------------------------------

void LocalAttribution::ReportAdRevenue(const AdRevenue& report) {
  reports.push_back(report);
  engine::Log::Event({{"kind", "ad-revenue"},
                      {"source", report.source},
                      {"revenue", report.revenue},
                      {"currency", report.currency},
                      {"network", report.network},
                      {"unit", report.unit}});
}

}  // namespace platform
