// The memory gates, the idle countdown, the app-open ad on return and the
// consent flow, on the fakes.
#include <gtest/gtest.h>

#include "engine/pointer_input.h"
#include "game/ads/ads_ids.h"
#include "game/ads/ump_manager.h"
#include "game/ads/ad_layer_fixture.h"
#include "game/core/ad_hooks.h"

namespace ads_test {
namespace {

// One row: the memory reading, the two keys as stored, and the two keys expected afterwards. A 1
// means the gate is shut. Positive readings up to 1200 MB shut both gates, 1201 to 2200 shut
// MaxAdStop alone, and 2201 upwards shut neither.
struct GateCase {
  int memoryMB;
  int storedAdsStop, storedMaxAdStop;  // before start
  int adsStop, maxAdStop;              // after
};

TEST(AdsIdsGates, MemorySizesAgainstStoredKeys) {
  const GateCase cases[] = {
      {512, 0, 0, 1, 1},    {1200, 0, 0, 1, 1},  {1201, 0, 0, 0, 1}, {2200, 0, 0, 0, 1},
      {2201, 0, 0, 0, 0},   {8192, 0, 0, 0, 0},
      // A gate once shut stays shut on a bigger reading.
      {8192, 1, 1, 1, 1},   {3000, 0, 1, 0, 1},
      // A device that cannot tell its memory keeps what was stored.
      {0, 0, 0, 0, 0},      {-1, 0, 1, 0, 1},
  };
  for (const GateCase& c : cases) {
    // New services for each row, so that a gate shut by one row is not still stored when the next
    // one runs.
    game::ScopedServices services;
    services.prefs.SetInt("AdsStop", c.storedAdsStop);
    services.prefs.SetInt("MaxAdStop", c.storedMaxAdStop);
    game::AdsIds::ApplyGates(c.memoryMB);
    EXPECT_EQ(services.prefs.GetInt("AdsStop", 0), c.adsStop) << c.memoryMB << " MB";
    EXPECT_EQ(services.prefs.GetInt("MaxAdStop", 0), c.maxAdStop) << c.memoryMB << " MB";
  }
}

// 1024 MB lies under the 1200 MB limit, so both gates are shut. The empty call lists prove that
// not even an initialisation reached either SDK, and the second of running time would reveal a
// delayed start.
TEST_F(AdLayerTest, OneGigabyteKeepsEverySdkUntouched) {
  Start(1024);
  Seconds(1);
  game::RequestInterstitial();
  EXPECT_TRUE(mediation().calls.empty());
  EXPECT_TRUE(direct().calls.empty());
  EXPECT_FALSE(admob().HasAdmobInterstialAvaible());
  EXPECT_FALSE(admob().ShowRewardAd());
}

// --- Idle countdown -----------------------------------------------------------------

class IdleTest : public AdLayerTest {
 protected:
  void SetUp() override {
    engine.System<engine::PointerInput>().SetScreenSize(1280, 720);
    Start();
    NetworksUp();
    idle = engine.FindObjectOfType<game::UserInactivityChecker>(true);
    ASSERT_TRUE(idle);
  }
  bool BadgeShown() { return idle->_panel->activeSelf(); }
  // A slow touch spans frames; a quick tap (the commonest touch of a small
  // child, and what a mouse click usually is) presses and lifts in one.
  void Touch(bool quick = false) {
    auto& p = engine.System<engine::PointerInput>();
    p.Press(0, 20, 20);
    if (!quick) Frames(1);
    p.Release(0, 20, 20);
    Frames(1);
  }
  game::UserInactivityChecker* idle = nullptr;
};

// Traces the countdown from 30: at 26.5 s the badge is still hidden, at 27.6 s about 2.4 s remain
// and it reads 2, and at 30.1 s the request has gone out and the badge is hidden again.
TEST_F(IdleTest, ThirtySecondsWithoutATouchAskForOneInterstitialAndShowTheLastThree) {
  Seconds(26.5);
  EXPECT_FALSE(BadgeShown());
  Seconds(1.1);
  EXPECT_TRUE(BadgeShown());
  EXPECT_EQ(idle->timeLeftText->text, "2");
  EXPECT_EQ(mediation().Count("ShowInterstitial") + direct().Count("Show"), 0);
  Seconds(2.5);
  // The dispatcher raises this count for the first requests even with nothing loaded, so the test
  // needs no ad to see that a request was made.
  EXPECT_EQ(Pref("AdmobCount"), 1) << "the idle request went through the dispatcher";
  EXPECT_FALSE(BadgeShown());
  EXPECT_LT(idle->time, 0.2f) << "counting again from the request";
  // And again 30 seconds later.
  Seconds(30.1);
  EXPECT_EQ(Pref("AdmobCount"), 2);
}

TEST_F(IdleTest, ATouchStartsAgainFromThirty) {
  for (bool quick : {false, true}) {
    SCOPED_TRACE(quick ? "a tap within one frame" : "a touch over two frames");
    // The first pass takes the count from 0 to 1 and the second from 1 to 2. The dispatcher leaves
    // a count of 2 alone, so a third pass could not be checked this way.
    const int before = Pref("AdmobCount");
    Seconds(28);
    ASSERT_TRUE(BadgeShown());
    Touch(quick);
    EXPECT_FALSE(BadgeShown());
    EXPECT_LT(idle->time, 0.05f);
    Seconds(29);
    EXPECT_EQ(Pref("AdmobCount"), before);
    Seconds(1.2);
    EXPECT_EQ(Pref("AdmobCount"), before + 1);
  }
}

TEST_F(IdleTest, NothingIsCountedWhileTheGameIsPausedOrAnAdIsOnScreen) {
  Seconds(10);
  engine.clock().SetTimeScale(0.f);  // the pause panel
  Seconds(40);
  mediation().showing = true;  // an ad on screen
  engine.clock().SetTimeScale(1.f);
  Seconds(40);
  // 90 s have passed but just the first 10 counted: the next 19 make 29, still short, and 1.2 more
  // make 30.2.
  EXPECT_EQ(Pref("AdmobCount"), 0);
  mediation().showing = false;
  Seconds(19);
  EXPECT_EQ(Pref("AdmobCount"), 0);
  Seconds(1.2);
  EXPECT_EQ(Pref("AdmobCount"), 1);
}

// --- App-open ad --------------------------------------------------------------------

class AppOpenTest : public AdLayerTest {
 protected:
  void SetUp() override {
    Start();
    NetworksUp();
    Seconds(0.6);  // the first app-open load starts half a second in
    ad = direct().CompleteLoad("app-open");
    ASSERT_TRUE(ad);
  }
  std::shared_ptr<platform::FakeDirectAd> ad;
};

TEST_F(AppOpenTest, ComingBackShowsTheStoredAdOnceAndLoadsTheNextAfterIt) {
  engine.NotifyAppPaused();
  EXPECT_EQ(ad->shows, 0) << "not on the way out";
  engine.NotifyAppResumed();
  EXPECT_EQ(ad->shows, 1);
  EXPECT_TRUE(appOpen().isShowingAd);
  engine.NotifyAppResumed();
  EXPECT_EQ(ad->shows, 1) << "not while it is showing";
  ad->Close();
  EXPECT_FALSE(appOpen().isShowingAd);
  EXPECT_EQ(direct().Pending("app-open"), 1);
}

TEST_F(AppOpenTest, ComingBackFromTheGamesOwnAdShowsNothingOnceAndClearsTheFlag) {
  admob().isPausedDuetoAd = true;
  engine.NotifyAppResumed();
  EXPECT_EQ(ad->shows, 0);
  // The flag is used up by one return, so the second resume shows the ad; left set, it would hold
  // back that return as well.
  EXPECT_FALSE(admob().isPausedDuetoAd);
  engine.NotifyAppResumed();
  EXPECT_EQ(ad->shows, 1);
}

TEST_F(AppOpenTest, AnAdOlderThanFourHoursIsNotShown) {
  services.device.dateTime = {2024, 6, 1, 15, 59, 0};  // loaded at 12:00
  engine.NotifyAppResumed();
  EXPECT_EQ(ad->shows, 1) << "3 h 59 min: still valid";
  ad->Close();
  // Finished at 15:59 on the fake clock, so the age of this ad counts from there and not from
  // 12:00.
  auto next = direct().CompleteLoad("app-open");
  ASSERT_TRUE(next);
  services.device.dateTime = {2024, 6, 1, 20, 0, 0};  // 4 h 1 min after that load
  engine.NotifyAppResumed();
  EXPECT_EQ(next->shows, 0);
  EXPECT_TRUE(appOpen()._ad) << "kept until the next load replaces it";
}

TEST_F(AppOpenTest, SwitchedOffByTheSceneOrTheGate) {
  appOpen().APPopendelay = true;
  engine.NotifyAppResumed();
  // Lifted before the key is stored, so that the second resume is held back by AdsStop alone.
  appOpen().APPopendelay = false;
  services.prefs.SetInt("AdsStop", 1);
  engine.NotifyAppResumed();
  EXPECT_EQ(ad->shows, 0);
}

// --- Consent --------------------------------------------------------------------------

TEST_F(AdLayerTest, ConsentFormShowsWhileRequiredAndAFailingServiceEndsTheFlow) {
  services.consent.status = platform::ConsentStatus::Required;
  Start();
  ASSERT_EQ(services.consent.requests.size(), 1u);
  const platform::ConsentRequest& r = services.consent.requests[0];
  EXPECT_TRUE(r.tagForUnderAgeOfConsent) << "the players are children";
  ASSERT_FALSE(r.testDeviceIds.empty());
  EXPECT_EQ(r.testDeviceIds[0], "");
  EXPECT_EQ(services.consent.form->shows, 1);
  // Refused or agreed, once answered it is not asked again.
  services.consent.status = platform::ConsentStatus::Obtained;
  // Closing without an error makes the manager load a form again; with the status now Obtained,
  // that second form is loaded but not shown.
  services.consent.form->closed(std::nullopt);
  EXPECT_EQ(services.consent.formLoads, 2);
  EXPECT_EQ(services.consent.form->shows, 1);
}

TEST(UmpManagerFlow, AnUpdateErrorStopsBeforeTheForm) {
  game::ScopedServices services;
  engine::LogCapture log;
  // The expected error would otherwise be echoed to the test output. The switch is global, so it
  // is turned back on after the engine has gone.
  engine::Log::SetEchoToStderr(false);
  services.consent.updateError = platform::AdError{7, "offline"};
  {
    engine::Engine engine;
    engine.sceneTable().Add("T", [](engine::Scene& s) { s.CreateObject("Ump")->AddComponent<game::UmpManager>(); });
    engine.LoadSceneNow("T");
    engine.Tick(kFrame);
  }
  engine::Log::SetEchoToStderr(true);
  EXPECT_EQ(services.consent.formLoads, 0);
  EXPECT_TRUE(log.HasLine("offline (code 7)"));
}

}  // namespace
}  // namespace ads_test
