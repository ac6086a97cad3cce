// The mediation manager on the fakes: which network serves each request, the
// retries of failed loads, rewards, banners and revenue reports.
#include <gtest/gtest.h>

#include "game/ads/ad_layer_fixture.h"
#include "engine/engine.h"
#include "game/core/ad_hooks.h"
#include "game/core/ui_manager.h"

namespace ads_test {
namespace {

// One request and its expected outcome. The text in served is also the prefix of the ad event:
// "MAX" expects the event MAX/interstitial.
struct DispatchCase {
  const char* name;
  int memoryMB;
  int admobCount;         // stored before the request
  bool mediationReady;    // its interstitial has loaded
  bool directLoaded;      // the direct network holds one
  const char* served;     // "MAX", "ADMOB" or "" (nothing shown)
  int admobCountAfter;
};

// gtest finds this by argument lookup and prints the row's name in its messages; without it the
// struct would appear as raw bytes.
void PrintTo(const DispatchCase& c, std::ostream* os) { *os << c.name; }

class InterstitialDispatch : public AdLayerTest, public ::testing::WithParamInterface<DispatchCase> {};

// The rule behind the rows: with a stored count of 0 or 1 the direct network is asked and the
// count goes up by one, even if nothing can be shown. From 2 on the count stays put, and the
// mediation network is preferred, with the direct one as the fallback. A shut gate takes its
// network out of the choice.
TEST_P(InterstitialDispatch, ServesFromTheNetworkTheCountReadinessAndGatesChoose) {
  const DispatchCase& c = GetParam();
  services.prefs.SetInt("AdmobCount", c.admobCount);
  Start(c.memoryMB);
  NetworksUp();
  mediation().interstitialReady = c.mediationReady;
  if (c.directLoaded) {
    // A row with both gates shut has to leave directLoaded false: no load is requested there, so
    // none could be completed and this would fail.
    ASSERT_TRUE(direct().CompleteLoad("interstitial"));
  }
  // Starting up already requests loads, so the checks below compare with the counts taken here.
  const int mediationLoads = mediation().Count("LoadInterstitial");
  const int directLoads = direct().Count("LoadInterstitial");

  game::RequestInterstitial();  // what the loading screens and ad breaks call

  EXPECT_EQ(Pref("AdmobCount"), c.admobCountAfter);
  const std::string served = c.served;
  EXPECT_EQ(mediation().Count("ShowInterstitial"), served == "MAX" ? 1 : 0);
  EXPECT_EQ(direct().Count("Show interstitial"), served == "ADMOB" ? 1 : 0);
  if (served.empty()) {
    EXPECT_TRUE(AdEvents().empty());
  } else {
    EXPECT_EQ(AdEvents(), std::vector<std::string>{served + "/interstitial"});
    // The app coming back from this ad shows no app-open ad.
    EXPECT_TRUE(admob().isPausedDuetoAd);
  }
  // Nothing to show from the direct network: one is asked for, for next time.
  if (served.empty() && Pref("AdsStop") == 0) {
    EXPECT_GT(direct().Count("LoadInterstitial"), directLoads);
  }
  // The mediation network was passed over while it had nothing: it loads one.
  if (c.admobCount >= 2 && !c.mediationReady && Pref("MaxAdStop") == 0) {
    EXPECT_GT(mediation().Count("LoadInterstitial"), mediationLoads);
  }
}

// The third row has a ready mediation ad and still shows nothing: for the first request there is
// no fallback from the direct network to the mediation one. The lambda turns each name into the
// test's suffix, so names must be unique and hold just letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Requests, InterstitialDispatch,
    ::testing::Values(
        DispatchCase{"FirstOfAnInstallGoesDirect", 3072, 0, true, true, "ADMOB", 1},
        DispatchCase{"SecondGoesDirect", 3072, 1, true, true, "ADMOB", 2},
        DispatchCase{"FirstWithNothingLoadedShowsNothing", 3072, 0, true, false, "", 1},
        DispatchCase{"ThirdPrefersMediation", 3072, 2, true, true, "MAX", 2},
        DispatchCase{"MediationEmptyFallsBackToDirect", 3072, 2, false, true, "ADMOB", 2},
        DispatchCase{"BothEmptyShowNothing", 3072, 2, false, false, "", 2},
        DispatchCase{"AStrangeCountCountsAsDone", 3072, 7, true, true, "MAX", 7},
        DispatchCase{"TwoGigabytesOnlyDirect", 2048, 2, true, true, "ADMOB", 2},
        DispatchCase{"OneGigabyteNothingAtAll", 1024, 0, true, false, "", 1}),
    [](const auto& info) { return std::string(info.param.name); });

// 2048 MB lies between the two limits: the mediation gate is shut and the direct network still
// runs. The rewarded request therefore skips the mediation SDK, and nothing is shown because no
// direct ad has been loaded.
TEST_F(AdLayerTest, MemoryGateOfTwoGigabytesNeverStartsTheMediationNetwork) {
  Start(2048);
  Seconds(1);
  EXPECT_EQ(mediation().Count("Initialize"), 0);
  EXPECT_FALSE(manager().isMaxInitialized);
  int runs = 0;
  manager().ShowRewardedAd([&] { ++runs; });
  EXPECT_TRUE(manager()._rewarded) << "the action is kept for the direct network's reward";
  EXPECT_EQ(mediation().calls.size(), 0u);
  EXPECT_EQ(direct().Count("Show"), 0);
}

TEST_F(AdLayerTest, FailedInterstitialLoadsAreTriedThreeTimesFiveSecondsApart) {
  Start();
  NetworksUp();
  ASSERT_EQ(mediation().Count("LoadInterstitial"), 1);
  // The start makes load 1. Failures 1, 2 and 3 each add a load five seconds later, giving 4 in
  // all; failure 4 adds none.
  for (int failure = 1; failure <= 4; ++failure) {
    engine.clock().SetTimeScale(0.5f);  // an ad that froze the game
    mediation().interstitial.loadFailed("unit", {204, "No fill"});
    if (failure <= 3) {
      EXPECT_FLOAT_EQ(engine.clock().timeScale(), 1.f) << failure;
    }
    Seconds(4.9);
    EXPECT_EQ(mediation().Count("LoadInterstitial"), failure) << "not before five seconds";
    Seconds(0.2);
    EXPECT_EQ(mediation().Count("LoadInterstitial"), failure <= 3 ? failure + 1 : failure) << failure;
  }
  // A success resets the count; the next failures are retried again.
  manager().LoadInterstitial();
  mediation().interstitial.loaded("unit");
  EXPECT_EQ(manager().interRequestTime, 0);
  const int before = mediation().Count("LoadInterstitial");
  // A failed display uses the same retry path: the count was cleared by the successful load, so a
  // new load follows within 5.1 s.
  mediation().interstitial.displayFailed("unit", {1, "gone"});
  Seconds(5.1);
  EXPECT_EQ(mediation().Count("LoadInterstitial"), before + 1);
}

TEST_F(AdLayerTest, FailedRewardedLoadsAreTriedThreeTimes) {
  Start();
  NetworksUp();
  const int first = mediation().Count("LoadRewarded");
  for (int failure = 1; failure <= 4; ++failure) {
    mediation().rewarded.loadFailed("unit", {204, "No fill"});
    Seconds(5.1);
  }
  // Four failures but three extra loads: the fourth is given up.
  EXPECT_EQ(mediation().Count("LoadRewarded"), first + 3);
}

TEST_F(AdLayerTest, ClosingAnInterstitialLoadsTheNextAndLetsTimeRunAgain) {
  Start();
  NetworksUp();
  const int loads = mediation().Count("LoadInterstitial");
  engine.clock().SetTimeScale(0.f);
  mediation().CloseInterstitial();
  EXPECT_FLOAT_EQ(engine.clock().timeScale(), 1.f);
  Seconds(0.6);
  EXPECT_EQ(mediation().Count("LoadInterstitial"), loads + 1);
}

TEST_F(AdLayerTest, AnAdFailingUnderThePausePanelLeavesTheGamePaused) {
  // A stand-in for the pause panel: a UiManager whose panel is open.
  auto* uiObject = engine.currentScene()->CreateObject("Ui");
  auto* panel = engine.currentScene()->CreateObject("Pause");
  auto* ui = uiObject->AddComponent<game::UiManager>();
  ui->pausePanel = panel;
  Start();
  NetworksUp();
  ui->OpenPauseDialogue();
  ASSERT_FLOAT_EQ(engine.clock().timeScale(), 0.f);
  // Both calls would set the time scale back to 1 in an unpaused game, as the tests above show; an
  // open pause panel has to win, and its own continue button restarts time.
  mediation().interstitial.loadFailed("unit", {204, "No fill"});
  mediation().CloseInterstitial();
  EXPECT_FLOAT_EQ(engine.clock().timeScale(), 0.f);
  ui->OnClickContinue_PauseD();
  EXPECT_FLOAT_EQ(engine.clock().timeScale(), 1.f);
}

TEST_F(AdLayerTest, AShowThatThrowsInsideTheSdkIsSwallowed) {
  // A count of 2 sends the request to the mediation network, the one set to throw. The ad event
  // must stay out, since no ad appeared.
  services.prefs.SetInt("AdmobCount", 2);
  Start();
  NetworksUp();
  mediation().interstitialReady = true;
  mediation().throwOnShow = true;
  EXPECT_NO_THROW(game::RequestInterstitial());
  EXPECT_TRUE(AdEvents().empty());
  EXPECT_FALSE(manager()._rewarded);
  EXPECT_NO_THROW(manager().ShowRewardedAd([] {}));
}

// --- Rewards ------------------------------------------------------------------------

TEST_F(AdLayerTest, AMediationRewardRunsThePendingActionOnceAndOnlyWhenEarned) {
  Start();
  NetworksUp();
  int runs = 0;
  mediation().rewardedReady = true;
  // The action waits in the manager until a reward arrives and is dropped on first use, so the
  // duplicate notification finds nothing to run.
  manager().ShowRewardedAd([&] { ++runs; });
  EXPECT_EQ(mediation().Count("ShowRewarded"), 1);
  EXPECT_EQ(AdEvents(), std::vector<std::string>{"MAX/rewarded_video"});
  mediation().rewarded.rewardReceived("unit");
  mediation().rewarded.rewardReceived("unit");  // a second notification of the same ad
  mediation().CloseRewarded(false);
  EXPECT_EQ(runs, 1);

  // Closed at once: no reward, nothing runs, and the next tap can try again.
  mediation().rewardedReady = true;
  // Adding 10 instead of 1 makes a wrong run stand out: runs would read 11.
  manager().ShowRewardedAd([&] { runs += 10; });
  mediation().CloseRewarded(/*earned=*/false);
  EXPECT_EQ(runs, 1);
  // One load from the start and one from each of the two closes make three.
  EXPECT_GE(mediation().Count("LoadRewarded"), 3) << "each close loads the next";
}

TEST_F(AdLayerTest, WithoutAMediationAdTheDirectNetworkShowsOneAndItsRewardCountsOnce) {
  Start();
  NetworksUp();
  // The mediation network has no rewarded ad ready here, which is what sends the request on to the
  // direct one.
  auto ad = direct().CompleteLoad("rewarded");
  ASSERT_TRUE(ad);
  int runs = 0;
  manager().ShowRewardedAd([&] { ++runs; });
  EXPECT_EQ(ad->shows, 1);
  EXPECT_EQ(AdEvents(), std::vector<std::string>{"ADMOB/rewarded_video"});
  ASSERT_TRUE(ad->earnedCallback);
  ad->earnedCallback();
  ad->earnedCallback();
  ad->Close();
  EXPECT_EQ(runs, 1);
  // The next one is requested once the child has it.
  Seconds(0.4);
  EXPECT_GE(direct().Pending("rewarded"), 1);
}

TEST_F(AdLayerTest, ARewardThatNeverComesLeavesNothingStuck) {
  Start();
  NetworksUp();
  int runs = 0;
  manager().ShowRewardedAd([&] { ++runs; });  // nothing loaded anywhere
  EXPECT_EQ(runs, 0);
  EXPECT_FLOAT_EQ(engine.clock().timeScale(), 1.f);
  EXPECT_EQ(direct().Pending("rewarded"), 2) << "the start-up request and a fresh one";
}

// --- Banners and revenue --------------------------------------------------------------

TEST_F(AdLayerTest, TheMediationBannerTakesThePlaceOfTheDirectOneAndGivesItBack) {
  Start();
  NetworksUp();
  ASSERT_EQ(direct().banners.size(), 1u);
  auto& directBanner = *direct().banners.back();
  mediation().banner.loaded("banner");
  EXPECT_TRUE(manager().isBannerShowing);
  EXPECT_EQ(mediation().Count("ShowBanner"), 1);
  // While the mediation banner is up, a request to show the direct one must not make it visible,
  // or two banners would be on screen; the failed load below hands the place back.
  admob().bannerShow();
  EXPECT_FALSE(directBanner.visible);
  mediation().banner.loadFailed("banner", {204, "No fill"});
  EXPECT_FALSE(manager().isBannerShowing);
  EXPECT_TRUE(directBanner.visible);
  EXPECT_EQ(mediation().Count("HideBanner"), 1);
}

TEST_F(AdLayerTest, TheBigBannerIsTheMediumRectangleUnlessAGateIsShut) {
  Start();
  NetworksUp();
  game::ShowBigBanner();
  game::HideBigBanner();
  EXPECT_EQ(mediation().Count("ShowMRec"), 1);
  EXPECT_EQ(mediation().Count("HideMRec"), 1);
  // Set after the start: the gate is read at each call, so shutting it takes effect at once. The
  // count of 1 is the earlier show.
  services.prefs.SetInt("AdsStop", 1);
  game::ShowBigBanner();
  EXPECT_EQ(mediation().Count("ShowMRec"), 1);
}

TEST_F(AdLayerTest, MediationRevenueGoesToAttributionAndToEventsUnlessTheDirectNetworkServedIt) {
  Start();
  NetworksUp();
  // The second payment names GOOGLE ADMOB as its source, so it reaches attribution but not the
  // events: two reports, one event.
  mediation().interstitial.revenuePaid("inter-unit", {"Some Exchange", "inter-unit", "INTER", 0.0125});
  mediation().rewarded.revenuePaid("rew-unit", {"GOOGLE ADMOB", "rew-unit", "REWARDED", 0.5});
  ASSERT_EQ(services.eventAnalytics.events.size(), 1u);
  const auto& e = services.eventAnalytics.events[0];
  EXPECT_EQ(e.name, "ad_impression");
  const platform::EventParams expected = {{"ad_platform", std::string("AppLovin")},
                                          {"ad_source", std::string("Some Exchange")},
                                          {"ad_unit_name", std::string("inter-unit")},
                                          {"ad_format", std::string("INTER")},
                                          {"value", 0.0125},
                                          {"currency", std::string("USD")}};
  EXPECT_EQ(e.params, expected);
  ASSERT_EQ(services.attribution.reports.size(), 2u);
  // The last field joins format and unit with an underscore: INTER and inter-unit give
  // INTER_inter-unit.
  EXPECT_EQ(services.attribution.reports[0],
            (platform::AdRevenue{"applovin_max_sdk", 0.0125, "USD", "Some Exchange", "INTER_inter-unit"}));
  EXPECT_EQ(services.attribution.reports[1].network, "GOOGLE ADMOB");
}

TEST_F(AdLayerTest, DirectRevenueIsMicroUnitsInDollars) {
  Start();
  NetworksUp();
  auto ad = direct().CompleteLoad("interstitial");
  ASSERT_TRUE(ad && ad->onPaid);
  // 1500000 micro-units divided by 1000000 are 1.5 dollars.
  ad->onPaid({1500000, "USD"});
  ASSERT_EQ(services.attribution.reports.size(), 1u);
  EXPECT_EQ(services.attribution.reports[0], (platform::AdRevenue{"admob_sdk", 1.5, "USD", "", ""}));
}

TEST_F(AdLayerTest, ALaterLayerBuildsNothingAndTheFirstSurvivesSceneChanges) {
  Start();
  engine::GameObject* first = manager().gameObject();
  // A second build, as when another scene brings its own layer, hands back the existing object.
  EXPECT_EQ(scenes::BuildAdLayer(engine), first);
  engine.sceneTable().Add("Other", [](engine::Scene&) {});
  engine.LoadScene("Other");
  Frames(2);
  ASSERT_TRUE(game::AdsManager::instance);
  EXPECT_EQ(manager().gameObject(), first);
}

}  // namespace
}  // namespace ads_test
