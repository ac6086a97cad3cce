#pragma once
// Reports the ad code sends beside the game-analytics events: named events to
// the event-analytics service ("ad_impression") and paid impressions to the
// attribution service. Guarded like every service call.
#include <string_view>

#include "platform/analytics_services.h"

namespace game {

void LogAnalyticsEvent(std::string_view name, const platform::EventParams& params);
void ReportAdRevenue(const platform::AdRevenue& report);
// Hands the mediation network's impression data to the game-analytics service.
void SubscribeGameAnalyticsToImpressions();

}  // namespace game
