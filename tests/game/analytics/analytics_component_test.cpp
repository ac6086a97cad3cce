/*
 * Runs two components on fake services. One starts the game analytics service once and then
 * outlives its scene, so a copy brought by a later scene removes itself; the other lives in its
 * scene and, at every start, asks the event service whether its dependencies are available before
 * switching collection on. Components act on a frame, so a test adds one, runs a frame and then
 * reads the fakes. The fake's answer comes within that frame unless answerLater is set, in which
 * case it waits for DeliverAnswers.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "game/analytics/analytics.h"
#include "game/analytics/firebase_handler.h"
#include "game/core/services.h"
#include "support/engine_fixture.h"

namespace game {
namespace {

using platform::DependencyStatus;

class AnalyticsComponentTest : public testing_support::EngineFixture {
 protected:
  AnalyticsComponentTest() {
    // The builder is looked up when the scene loads, so a test can set buildOther after this
    // constructor has run; left empty, the scene stays empty too.
    engine.sceneTable().Add("Other", [this](engine::Scene& s) {
      if (buildOther) buildOther(s);
    });
  }

  std::function<void(engine::Scene&)> buildOther;
  ScopedServices services;
};

TEST_F(AnalyticsComponentTest, FirstCopyStartsTheServiceOnceAndOutlivesItsScene) {
  auto* first = Make("Analytics")->AddComponent<Analytics>();
  Frames(1);
  ASSERT_EQ(Analytics::inst.Get(), first);
  EXPECT_EQ(services.gameAnalytics.initializeCalls, 1);
  EXPECT_TRUE(services.gameAnalytics.hasGameKey);

  // Every scene that carries one brings a new copy; it removes itself.
  engine::GameObject* later = nullptr;
  buildOther = [&](engine::Scene& s) {
    later = s.CreateObject("Analytics");
    later->AddComponent<Analytics>();
  };
  engine.LoadSceneNow("Other");
  Frames(1);

  EXPECT_EQ(Analytics::inst.Get(), first);
  EXPECT_FALSE(first->IsDestroyed());
  // Moved to the persistent scene, which is why loading Other did not destroy it.
  EXPECT_EQ(first->gameObject()->scene(), &engine.persistentScene());
  EXPECT_EQ(engine.FindObjectOfType<Analytics>(), first);
  EXPECT_EQ(services.gameAnalytics.initializeCalls, 1);
}

TEST_F(AnalyticsComponentTest, TheSecretKeyStaysOutOfTheLog) {
  // Changed before the component starts, since the start hands the keys to the service.
  services.config.analytics.gameAnalytics.secretKey = "very-secret-value";
  Make("Analytics")->AddComponent<Analytics>();
  Frames(1);
  EXPECT_EQ(services.gameAnalytics.initializeCalls, 1);
  EXPECT_FALSE(log.HasLine("very-secret-value"));
  // The structured events are searched too, as a field could carry the key without it appearing in
  // a log line.
  for (const auto& e : log.events) EXPECT_EQ(e.dump().find("very-secret-value"), std::string::npos);
}

TEST_F(AnalyticsComponentTest, WithoutTheServiceItStillRegisters) {
  GameServices().gameAnalytics = nullptr;
  auto* analytics = Make("Analytics")->AddComponent<Analytics>();
  Frames(1);
  EXPECT_EQ(Analytics::inst.Get(), analytics);
  EXPECT_TRUE(log.HasLine("game-analytics start"));
}

TEST_F(AnalyticsComponentTest, ReadyDependenciesSwitchCollectionOn) {
  auto* handler = Make("Firebase")->AddComponent<FirebaseHandler>();
  Frames(1);
  EXPECT_EQ(services.eventAnalytics.dependencyChecks, 1);
  EXPECT_EQ(handler->dependencyStatus, DependencyStatus::Available);
  EXPECT_TRUE(services.eventAnalytics.collectionEnabled);
  EXPECT_EQ(services.eventAnalytics.userProperties.at("sign_up_method"), "Google");
  const auto enabling = std::find(log.lines.begin(), log.lines.end(), "Enabling data collection.");
  const auto props = std::find(log.lines.begin(), log.lines.end(), "Set user properties.");
  ASSERT_NE(enabling, log.lines.end());
  ASSERT_NE(props, log.lines.end());
  // The iterators compare by position, so this requires the enabling line to come before the user
  // properties.
  EXPECT_LT(enabling, props);
}

TEST_F(AnalyticsComponentTest, AFailedCheckNamesItsCodeAndLeavesCollectionOff) {
  services.eventAnalytics.answer = DependencyStatus::UnavailableUpdateRequired;
  auto* handler = Make("Firebase")->AddComponent<FirebaseHandler>();
  Frames(1);
  EXPECT_EQ(handler->dependencyStatus, DependencyStatus::UnavailableUpdateRequired);
  EXPECT_FALSE(services.eventAnalytics.collectionEnabled);
  EXPECT_TRUE(services.eventAnalytics.userProperties.empty());
  EXPECT_TRUE(log.HasLine("UnavailableUpdateRequired"));
  EXPECT_FALSE(log.HasLine("Enabling data collection."));
}

TEST_F(AnalyticsComponentTest, AnAnswerThatArrivesLaterIsActedOnThen) {
  services.eventAnalytics.answerLater = true;
  auto* handler = Make("Firebase")->AddComponent<FirebaseHandler>();
  Frames(2);
  EXPECT_FALSE(services.eventAnalytics.collectionEnabled);
  services.eventAnalytics.DeliverAnswers();
  EXPECT_EQ(handler->dependencyStatus, DependencyStatus::Available);
  EXPECT_TRUE(services.eventAnalytics.collectionEnabled);
}

TEST_F(AnalyticsComponentTest, AnAnswerAfterTheSceneHasGoneFindsNobody) {
  services.eventAnalytics.answerLater = true;
  Make("Firebase")->AddComponent<FirebaseHandler>();
  Frames(1);
  // The load destroys the handler while its question is still open. The late answer must not reach
  // the dead component, so collection stays off.
  engine.LoadSceneNow("Other");
  services.eventAnalytics.DeliverAnswers();
  EXPECT_FALSE(services.eventAnalytics.collectionEnabled);
}

TEST_F(AnalyticsComponentTest, EachSceneStartChecksAgain) {
  Make("Firebase")->AddComponent<FirebaseHandler>();
  Frames(1);
  buildOther = [](engine::Scene& s) {
    s.CreateObject("Firebase")->AddComponent<FirebaseHandler>();
  };
  engine.LoadSceneNow("Other");
  Frames(1);
  // One check from each scene: the handler goes with its scene, and the new copy asks again.
  EXPECT_EQ(services.eventAnalytics.dependencyChecks, 2);
}

}  // namespace
}  // namespace game
