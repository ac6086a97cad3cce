/*
 * Forwards events, ad revenue and the impression subscription to three different services, each
 * through CallService with a label naming the call.
 */
#include "game/analytics/analytics_reports.h"

#include "game/core/services.h"

namespace game {

void LogAnalyticsEvent(std::string_view name, const platform::EventParams& params) {
  // Name and parameters are captured by reference, so the lambda must not be kept beyond this
  // call.
  CallService(GameServices().eventAnalytics, "event-analytics event",
              [&](platform::EventAnalyticsService& s) { s.LogEvent(name, params); });
}

void ReportAdRevenue(const platform::AdRevenue& report) {
  CallService(GameServices().attribution, "ad-revenue report",
              [&](platform::AttributionService& s) { s.ReportAdRevenue(report); });
}

void SubscribeGameAnalyticsToImpressions() {
  CallService(GameServices().gameAnalytics, "impression subscription",
              [](platform::GameAnalyticsService& s) { s.SubscribeMediationImpressions(); });
}

}  // namespace game
