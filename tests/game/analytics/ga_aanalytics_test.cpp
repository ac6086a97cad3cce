#include "game/analytics/ga_aanalytics.h"

#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/log.h"
#include "game/analytics/analytics_reports.h"
#include "game/core/game_manager.h"
#include "game/core/services.h"

namespace game {
namespace {

using nlohmann::json;

// The logged event without its time stamp.
json Untimed(json event) {
  // The event came in by value, so the captured one keeps its "t" and a test can still check for
  // it.
  event.erase("t");
  return event;
}

class AnalyticsFacadeTest : public testing::Test {
 protected:
  // The members are built before this body runs, so the game state is reset with the recording
  // services already installed. The destructor body likewise runs while they still exist.
  AnalyticsFacadeTest() {
    engine::Log::SetEchoToStderr(false);
    GameManager::ResetForTests();
  }
  ~AnalyticsFacadeTest() override {
    GameManager::ResetForTests();
    engine::Log::SetEchoToStderr(true);
  }

  // Tests overwrite pointers in GameServices() and do not restore them; this member puts back the
  // earlier services when the fixture is destroyed.
  ScopedServices services;
  engine::LogCapture log;
};

// `logged` is the event without "t". The same value is expected from the log and from the
// service's own record.
struct FacadeCase {
  const char* name;
  std::function<void()> send;
  json logged;
};

TEST_F(AnalyticsFacadeTest, EveryOperationLogsItsExactEvent) {
  // All strings are compared exactly, so changing a status, network or placement text in the calls
  // means changing it here too.
  const FacadeCase cases[] = {
      {"LevelStart",
       [] { GA_Aanalytics::GA_LevelStartEvent("Level_2_4Wash"); },
       {{"kind", "progression"}, {"status", "start"}, {"name", "Level_2_4Wash"}}},
      {"LevelComplete",
       [] { GA_Aanalytics::GA_LevelCompleteEvent("Level_1"); },
       {{"kind", "progression"}, {"status", "complete"}, {"name", "Level_1"}}},
      {"Custom",
       [] { GA_Aanalytics::CustomEvent("SirenUnlocked"); },
       {{"kind", "design"}, {"name", "SirenUnlocked"}}},
      {"InterstitialMediation",
       [] { GA_Aanalytics::GA_IntEvent_MAX(); },
       {{"kind", "ad-event"},
        {"action", "show"},
        {"type", "interstitial"},
        {"network", "MAX"},
        {"placement", "Intersitial"}}},
      {"InterstitialDirect",
       [] { GA_Aanalytics::GA_IntEvent_ADMOB(); },
       {{"kind", "ad-event"},
        {"action", "show"},
        {"type", "interstitial"},
        {"network", "ADMOB"},
        {"placement", "Intersitial"}}},
      {"RewardedMediation",
       [] { GA_Aanalytics::GA_RewardedEventMAX(); },
       {{"kind", "ad-event"},
        {"action", "show"},
        {"type", "rewarded_video"},
        {"network", "MAX"},
        {"placement", "Rewarded"}}},
      {"RewardedDirect",
       [] { GA_Aanalytics::GA_RewardedEventADMOB(); },
       {{"kind", "ad-event"},
        {"action", "show"},
        {"type", "rewarded_video"},
        {"network", "ADMOB"},
        {"placement", "Rewarded"}}},
  };
  for (const FacadeCase& c : cases) {
    SCOPED_TRACE(c.name);
    log.Clear();
    // One fixture serves the whole table. Without clearing both records, the second case would
    // find two entries and fail the size checks.
    services.gameAnalytics.events.clear();
    c.send();
    // Asserted rather than expected, because the lines after it index element 0.
    ASSERT_EQ(log.events.size(), 1u);
    EXPECT_EQ(Untimed(log.events[0]), c.logged);
    EXPECT_TRUE(log.events[0].contains("t"));
    ASSERT_EQ(services.gameAnalytics.events.size(), 1u);
    EXPECT_EQ(services.gameAnalytics.events[0], c.logged);
  }
}

TEST_F(AnalyticsFacadeTest, AnAbsentServiceIsSkippedWithALine) {
  // Only the pointers are nulled. The recorder in the fixture lives on, so the test can still look
  // into it and see that nothing arrived.
  GameServices().gameAnalytics = nullptr;
  GameServices().eventAnalytics = nullptr;
  GameServices().attribution = nullptr;
  GA_Aanalytics::GA_LevelStartEvent("Level_1");
  GA_Aanalytics::GA_IntEvent_MAX();
  LogAnalyticsEvent("ad_impression", {});
  ReportAdRevenue({"admob_sdk", 1.5, "USD"});
  SubscribeGameAnalyticsToImpressions();
  // A skipped call leaves a plain text line but no structured event, so `events` stays empty while
  // HasLine finds the names.
  EXPECT_TRUE(log.events.empty());
  EXPECT_TRUE(services.gameAnalytics.events.empty());
  EXPECT_TRUE(log.HasLine("GA_LevelStartEvent"));
  EXPECT_TRUE(log.HasLine("ad-revenue report"));
}

// Throws from two methods and inherits the rest, so an ad event sent through the same object still
// gets recorded.
class ThrowingGameAnalytics : public platform::LocalGameAnalytics {
 public:
  void NewProgressionEvent(platform::ProgressionStatus, std::string_view) override {
    throw std::runtime_error("service not ready");
  }
  // An int is not a std::exception and has no message, which leads to the "unknown error" text
  // rather than to a what() string.
  void NewDesignEvent(std::string_view) override { throw 7; }
};

TEST_F(AnalyticsFacadeTest, AThrowingServiceIsLoggedAndPlayGoesOn) {
  ThrowingGameAnalytics throwing;
  GameServices().gameAnalytics = &throwing;
  GA_Aanalytics::GA_LevelStartEvent("Level_1");
  GA_Aanalytics::CustomEvent("Ambulance_1");
  GA_Aanalytics::GA_IntEvent_ADMOB();
  EXPECT_TRUE(log.HasLine("GA_LevelStartEvent failed: service not ready"));
  EXPECT_TRUE(log.HasLine("CustomEvent failed: unknown error"));
  // The ad call comes after two throws and still logs its event, so an earlier failure does not
  // switch analytics off.
  ASSERT_EQ(log.Events("ad-event").size(), 1u);
}

TEST_F(AnalyticsFacadeTest, AdImpressionAndRevenueReachTheirServices) {
  const platform::EventParams params = {{"ad_platform", std::string("AppLovin")},
                                        {"ad_source", std::string("ExampleNet")},
                                        {"ad_unit_name", std::string("unit-7")},
                                        {"ad_format", std::string("INTER")},
                                        {"value", 0.0125},
                                        {"currency", std::string("USD")}};
  LogAnalyticsEvent("ad_impression", params);
  // The values are source, revenue, currency, network and unit, as the expected event below shows.
  ReportAdRevenue({"applovin_max_sdk", 0.0125, "USD", "ExampleNet", "INTER_unit-7"});

  ASSERT_EQ(services.eventAnalytics.events.size(), 1u);
  EXPECT_EQ(services.eventAnalytics.events[0].name, "ad_impression");
  EXPECT_EQ(services.eventAnalytics.events[0].params, params);
  const auto named = log.Events("named-event");
  ASSERT_EQ(named.size(), 1u);
  // The parentheses around the json value keep the macro from splitting its arguments at the
  // commas inside the braces. In nlohmann::json, a braced list of pairs that each start with a
  // string becomes an object.
  EXPECT_EQ(Untimed(named[0]), (json{{"kind", "named-event"},
                                     {"name", "ad_impression"},
                                     {"params",
                                      {{"ad_platform", "AppLovin"},
                                       {"ad_source", "ExampleNet"},
                                       {"ad_unit_name", "unit-7"},
                                       {"ad_format", "INTER"},
                                       {"value", 0.0125},
                                       {"currency", "USD"}}}}));

  const auto revenue = log.Events("ad-revenue");
  ASSERT_EQ(revenue.size(), 1u);
  EXPECT_EQ(Untimed(revenue[0]), (json{{"kind", "ad-revenue"},
                                       {"source", "applovin_max_sdk"},
                                       {"revenue", 0.0125},
                                       {"currency", "USD"},
                                       {"network", "ExampleNet"},
                                       {"unit", "INTER_unit-7"}}));
  ASSERT_EQ(services.attribution.reports.size(), 1u);
  EXPECT_EQ(services.attribution.reports[0].unit, "INTER_unit-7");
}

}  // namespace
}  // namespace game
