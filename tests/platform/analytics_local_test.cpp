/*
 * Checks the local analytics services through what they answer and what they write to the log.
 * Dependency checks can be held back and delivered in rounds, which lets a test place the moment
 * of each answer. Events are read back from a log capture, with stderr echo off for the length of
 * each test.
 */
#include "platform/analytics_local.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/log.h"

namespace platform {
namespace {

class LocalAnalyticsTest : public testing::Test {
 protected:
  LocalAnalyticsTest() { engine::Log::SetEchoToStderr(false); }
  ~LocalAnalyticsTest() override { engine::Log::SetEchoToStderr(true); }
  engine::LogCapture log;
};

TEST_F(LocalAnalyticsTest, HeldAnswersArriveInOrderAndAReAskWaitsForTheNextRound) {
  LocalEventAnalytics service;
  service.answerLater = true;
  std::vector<int> answered;
  service.CheckAndFixDependencies([&](DependencyStatus) { answered.push_back(1); });
  service.CheckAndFixDependencies([&](DependencyStatus) {
    answered.push_back(2);
    // Asks again from inside a callback. The new request must wait for the next DeliverAnswers;
    // answering it in the same round could keep a caller that always re-asks looping.
    service.CheckAndFixDependencies([&](DependencyStatus) { answered.push_back(3); });
  });
  EXPECT_TRUE(answered.empty());
  service.DeliverAnswers();
  EXPECT_EQ(answered, (std::vector<int>{1, 2}));
  service.DeliverAnswers();
  EXPECT_EQ(answered, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(service.dependencyChecks, 3);
}

TEST_F(LocalAnalyticsTest, NamedEventParamsKeepTheirKindInTheLog) {
  LocalEventAnalytics service;
  service.LogEvent("ad_impression", {{"value", 2.5}, {"currency", std::string("USD")}, {"n", 3.0}});
  const auto events = log.Events("named-event");
  ASSERT_EQ(events.size(), 1u);
  EXPECT_TRUE(events[0]["params"]["value"].is_number());
  EXPECT_DOUBLE_EQ(events[0]["params"]["value"].get<double>(), 2.5);
  EXPECT_EQ(events[0]["params"]["currency"], "USD");
  EXPECT_TRUE(events[0]["params"]["n"].is_number());
}

TEST_F(LocalAnalyticsTest, StartingWithoutKeysIsNotedButNotFatal) {
  LocalGameAnalytics service;
  service.Initialize({"", ""});
  // Empty keys only leave hasGameKey false and a line in the log; events are still recorded.
  EXPECT_FALSE(service.hasGameKey);
  service.NewDesignEvent("Ambulance_1");
  EXPECT_EQ(log.Events("design").size(), 1u);
  EXPECT_TRUE(log.HasLine("without account keys"));
}

}  // namespace
}  // namespace platform
