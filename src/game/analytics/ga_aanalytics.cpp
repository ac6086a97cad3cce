/*
 * Turns the game's named reports into progression, design and ad events of the game-analytics
 * service. The public methods go through Send, which supplies the service and a label; the four ad
 * methods first pass through SendAdShown, which fixes the action to Show.
 */
#include "game/analytics/ga_aanalytics.h"

#include <utility>

#include "game/core/services.h"
#include "platform/analytics_services.h"

namespace game {
namespace {

using platform::AdAction;
using platform::AdType;
using platform::GameAnalyticsService;
using platform::ProgressionStatus;

// The placement names the analytics dashboards were set up with, spelling
// included.
constexpr std::string_view kInterstitialPlacement = "Intersitial";
// Shared by both networks, so the same kind of ad keeps one placement name and only the network
// string differs.
constexpr std::string_view kRewardedPlacement = "Rewarded";
constexpr std::string_view kMediationNetwork = "MAX";
constexpr std::string_view kDirectNetwork = "ADMOB";

template <class Call>
void Send(std::string_view what, Call&& call) {
  CallService(GameServices().gameAnalytics, what, std::forward<Call>(call));
}

// For example, GA_RewardedEventADMOB arrives as Show, RewardedVideo, "ADMOB", "Rewarded".
void SendAdShown(std::string_view what, AdType type, std::string_view network,
                 std::string_view placement) {
  Send(what,
       [&](GameAnalyticsService& s) { s.NewAdEvent(AdAction::Show, type, network, placement); });
}

}  // namespace

// Start and complete must be given the same name for one level, such as the result of
// event_names::Level, or they are reported as two different progressions.
void GA_Aanalytics::GA_LevelStartEvent(std::string_view name) {
  Send("GA_LevelStartEvent",
       [&](GameAnalyticsService& s) { s.NewProgressionEvent(ProgressionStatus::Start, name); });
}

void GA_Aanalytics::GA_LevelCompleteEvent(std::string_view name) {
  Send("GA_LevelCompleteEvent",
       [&](GameAnalyticsService& s) { s.NewProgressionEvent(ProgressionStatus::Complete, name); });
}

void GA_Aanalytics::CustomEvent(std::string_view name) {
  Send("CustomEvent", [&](GameAnalyticsService& s) { s.NewDesignEvent(name); });
}

void GA_Aanalytics::GA_IntEvent_MAX() {
  SendAdShown("GA_IntEvent_MAX", AdType::Interstitial, kMediationNetwork, kInterstitialPlacement);
}

void GA_Aanalytics::GA_IntEvent_ADMOB() {
  SendAdShown("GA_IntEvent_ADMOB", AdType::Interstitial, kDirectNetwork, kInterstitialPlacement);
}

void GA_Aanalytics::GA_RewardedEventMAX() {
  SendAdShown("GA_RewardedEventMAX", AdType::RewardedVideo, kMediationNetwork, kRewardedPlacement);
}

void GA_Aanalytics::GA_RewardedEventADMOB() {
  SendAdShown("GA_RewardedEventADMOB", AdType::RewardedVideo, kDirectNetwork, kRewardedPlacement);
}

}  // namespace game
