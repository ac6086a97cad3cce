// The offline ad stand-ins: when loads answer and how, what a full-screen ad
// does on its own clock, and that rewards come only at the end.
#include "platform/ad_stand_in.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

// Shared timings for the tests: loads answer after 1.5 seconds, the close button is due after 5
// and a rewarded video ends after 12. The steps passed to Advance below are chosen around these
// numbers.
StandInAdSettings Settings(StandInMode mode = StandInMode::Config) {
  StandInAdSettings s;
  s.mode = mode;
  s.loadDelaySeconds = 1.5;
  s.closeDelaySeconds = 5;
  s.rewardedSeconds = 12;
  return s;
}

// A load counts as filled when its callback receives an ad and as failed when the pointer is null.
struct Loads {
  int filled = 0, failed = 0;
};

// Loads `n` direct interstitials and lets them all answer.
Loads LoadMany(StandInMode mode, std::vector<bool> pattern, int n, double fillRate = 1.0) {
  StandInAdSettings s = Settings(mode);
  s.failurePattern = std::move(pattern);
  s.fillRate = fillRate;
  auto rt = std::make_shared<StandInAdRuntime>(s);
  StandInDirectSdk sdk(rt);
  Loads out;
  // All loads are asked for before the clock moves, so one step of 1.6 seconds, just past the 1.5
  // second delay, answers them all. The callbacks write to the local tally by reference, so they
  // have to run before this function returns.
  for (int i = 0; i < n; ++i)
    sdk.LoadInterstitial("u", [&](std::shared_ptr<DirectAd> ad, const AdError&) { ++(ad ? out.filled : out.failed); });
  rt->Advance(1.6);
  return out;
}

TEST(AdStandIn, LoadsAnswerAfterTheDelayByModePatternAndFillRate) {
  auto rt = std::make_shared<StandInAdRuntime>(Settings());
  StandInDirectSdk sdk(rt);
  bool answered = false;
  sdk.LoadInterstitial("u", [&](std::shared_ptr<DirectAd>, const AdError&) { answered = true; });
  // Time moves only through Advance: at 1.4 seconds nothing has answered, at 1.6 the delay of 1.5
  // has passed.
  rt->Advance(1.4);
  EXPECT_FALSE(answered);
  rt->Advance(0.2);
  EXPECT_TRUE(answered);

  struct Case {
    StandInMode mode;
    std::vector<bool> pattern;
    double fillRate;
    int filled, failed;
  };
  // Fill and Fail override both the pattern and the fill rate. In Config mode a true in the
  // pattern means a failed load and the pattern repeats: {false, true, true} over six loads gives
  // 2 filled and 4 failed. With an empty pattern the fill rate decides, tested at its ends 0 and
  // 1.
  const Case cases[] = {
      {StandInMode::Fill, {true, true}, 0.0, 6, 0},
      {StandInMode::Fail, {}, 1.0, 0, 6},
      {StandInMode::Config, {false, true, true}, 1.0, 2, 4},
      {StandInMode::Config, {}, 0.0, 0, 6},
      {StandInMode::Config, {}, 1.0, 6, 0},
  };
  for (const Case& c : cases) {
    const Loads l = LoadMany(c.mode, c.pattern, 6, c.fillRate);
    EXPECT_EQ(l.filled, c.filled);
    EXPECT_EQ(l.failed, c.failed);
  }
}

TEST(AdStandIn, AnInterstitialCountsDownThenClosesOnlyWhenTapped) {
  auto rt = std::make_shared<StandInAdRuntime>(Settings());
  std::vector<bool> screens;
  // Records each time a full-screen ad goes up or comes down, so the final list proves one showing
  // with one matching end.
  rt->SetScreenListener([&](bool up) { screens.push_back(up); });
  StandInMediationSdk sdk(rt);
  int hidden = 0, paid = 0;
  MediationAdSdk::InterstitialEvents ev;
  ev.hidden = [&](const std::string&) { ++hidden; };
  ev.revenuePaid = [&](const std::string&, const ImpressionData& i) {
    ++paid;
    EXPECT_DOUBLE_EQ(i.revenue, 0.002);
  };
  sdk.SubscribeInterstitial(ev);
  sdk.LoadInterstitial("u");
  rt->Advance(2);
  ASSERT_TRUE(sdk.IsInterstitialReady("u"));
  sdk.ShowInterstitial("u");
  EXPECT_TRUE(sdk.IsShowingFullScreenAd());
  // Revenue is reported as soon as the ad is shown, before it can be closed.
  EXPECT_EQ(paid, 1) << "paid per impression";
  EXPECT_EQ(rt->SecondsUntilClose(), 5);
  rt->TapClose();  // too early: nothing happens
  rt->Advance(4.5);
  EXPECT_FALSE(rt->CloseButtonShown());
  // After 4.5 of 5 seconds half a second is left and the countdown reads 1: it rounds up, so it
  // does not show 0 while the button is still missing.
  EXPECT_EQ(rt->SecondsUntilClose(), 1);
  rt->Advance(0.6);
  EXPECT_TRUE(rt->CloseButtonShown());
  // The button appearing does not close the ad; hidden is reported only once it is tapped.
  EXPECT_EQ(hidden, 0);
  rt->TapClose();
  EXPECT_EQ(hidden, 1);
  EXPECT_FALSE(sdk.IsShowingFullScreenAd());
  EXPECT_EQ(screens, (std::vector<bool>{true, false}));
  EXPECT_FALSE(sdk.IsInterstitialReady("u")) << "one showing per load";
}

TEST(AdStandIn, ARewardedAdPaysItsRewardAtTheEndOnlyAndPlaysAtMostThirtySeconds) {
  StandInAdSettings s = Settings(StandInMode::Fill);
  // The limit of 30 seconds wins over the 90 asked for: nothing is earned at 29.9 seconds, and the
  // reward comes by 30.1.
  s.rewardedSeconds = 90;  // a config asking too much
  auto rt = std::make_shared<StandInAdRuntime>(s);
  StandInDirectSdk sdk(rt);
  std::shared_ptr<DirectAd> ad;
  sdk.LoadRewarded("u", [&](std::shared_ptr<DirectAd> a, const AdError&) { ad = a; });
  rt->Advance(2);
  ASSERT_TRUE(ad && ad->CanShowAd());
  int earned = 0, closed = 0;
  ad->onClosed = [&] { ++closed; };
  ad->Show([&] { ++earned; });
  rt->Advance(29.9);
  EXPECT_EQ(earned, 0);
  rt->Advance(0.2);
  EXPECT_EQ(earned, 1);
  // Closing after the end reports the close but must not pay the reward a second time.
  rt->TapClose();
  EXPECT_EQ(earned, 1);
  EXPECT_EQ(closed, 1);
  EXPECT_FALSE(ad->CanShowAd());
}

// No ad holds a child longer than five seconds before its close button, a
// config asking for more included; a video closed early gives nothing.
TEST(AdStandIn, EveryFullScreenAdShowsItsCloseButtonWithinFiveSeconds) {
  // closeDelay is what the settings ask for, closableAt the second at which the button is really
  // expected.
  struct Case {
    const char* name;
    bool rewarded;
    double closeDelay;
    double closableAt;
  };
  // A delay of 10 is cut to 5, while 2 stays 2: the limit only shortens a wait and never lengthens
  // one.
  const Case cases[] = {
      {"Interstitial", false, 5, 5},      {"InterstitialAskingForTen", false, 10, 5},
      {"Rewarded", true, 5, 5},           {"RewardedAskingForTen", true, 10, 5},
      {"RewardedQuickClose", true, 2, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StandInAdSettings s = Settings(StandInMode::Fill);
    s.closeDelaySeconds = c.closeDelay;
    auto rt = std::make_shared<StandInAdRuntime>(s);
    StandInDirectSdk sdk(rt);
    std::shared_ptr<DirectAd> ad;
    auto loaded = [&](std::shared_ptr<DirectAd> a, const AdError&) { ad = a; };
    if (c.rewarded) sdk.LoadRewarded("u", loaded);
    else sdk.LoadInterstitial("u", loaded);
    rt->Advance(2);
    ASSERT_TRUE(ad);
    int earned = 0, closed = 0;
    ad->onClosed = [&] { ++closed; };
    ad->Show([&] { ++earned; });
    // Brackets the expected moment by a tenth of a second on either side; for a limit of 5 the
    // button is absent at 4.9 and present at 5.1.
    rt->Advance(c.closableAt - 0.1);
    EXPECT_FALSE(rt->CloseButtonShown());
    rt->Advance(0.2);
    ASSERT_TRUE(rt->CloseButtonShown());
    rt->TapClose();
    EXPECT_EQ(closed, 1);
    // The video would run for 12 seconds, so closing at 5.1 at the latest is always before its
    // end.
    EXPECT_EQ(earned, 0) << "closed before the end of the video: no reward";
  }
}

TEST(AdStandIn, FailModeShowsNothingAndSaysSo) {
  auto rt = std::make_shared<StandInAdRuntime>(Settings(StandInMode::Fill));
  StandInDirectSdk sdk(rt);
  std::shared_ptr<DirectAd> ad;
  sdk.LoadInterstitial("u", [&](std::shared_ptr<DirectAd> a, const AdError&) { ad = a; });
  rt->Advance(2);
  ASSERT_TRUE(ad);
  // The ad was loaded while loads succeed, so the mode must be looked at again when showing; a
  // ready ad can still fail, and then no screen goes up.
  rt->SetMode(StandInMode::Fail);
  bool failed = false;
  ad->onFailedToShow = [&](const AdError&) { failed = true; };
  ad->Show();
  EXPECT_TRUE(failed);
  EXPECT_EQ(rt->screen(), nullptr);
}

TEST(AdStandIn, ADestroyedAdHearsNothingAndOutlivingTheRuntimeIsHarmless) {
  auto rt = std::make_shared<StandInAdRuntime>(Settings(StandInMode::Fill));
  StandInDirectSdk sdk(rt);
  std::shared_ptr<DirectAd> ad;
  sdk.LoadInterstitial("u", [&](std::shared_ptr<DirectAd> a, const AdError&) { ad = a; });
  rt->Advance(2);
  int closed = 0;
  ad->onClosed = [&] { ++closed; };
  ad->Show();
  rt->Advance(6);
  // Destroyed while on screen and past its close delay: the screen goes with it, and the tap that
  // follows finds nothing to close, so onClosed stays silent.
  ad->Destroy();
  rt->TapClose();
  EXPECT_EQ(closed, 0);
  EXPECT_EQ(rt->screen(), nullptr);
  rt.reset();
  EXPECT_FALSE(ad->CanShowAd());
  ad->Show();  // no runtime any more: a failed show, not a crash
}

TEST(AdStandIn, TheConsentDialogAsksUntilAnswered) {
  StandInAdSettings s = Settings();
  s.consentRequired = true;
  auto rt = std::make_shared<StandInAdRuntime>(s);
  StandInConsentService consent(rt);
  bool updated = false;
  // An empty optional means success here, so the flag is set only by an answer without an error.
  consent.RequestConsentInfoUpdate({}, [&](const std::optional<AdError>& e) { updated = !e; });
  rt->Advance(1);
  ASSERT_TRUE(updated);
  EXPECT_EQ(consent.Status(), ConsentStatus::Required);
  std::shared_ptr<ConsentForm> form;
  consent.LoadForm([&](std::shared_ptr<ConsentForm> f, const std::optional<AdError>&) { form = f; });
  rt->Advance(1);
  ASSERT_TRUE(form);
  bool closed = false;
  form->Show([&](const std::optional<AdError>& e) { closed = !e; });
  ASSERT_TRUE(rt->screen());
  EXPECT_FALSE(rt->CloseButtonShown()) << "only an answer closes it";
  // The argument refuses consent. The form still closes without an error and the status moves from
  // Required to Obtained, so the user is not asked again for having said no.
  rt->AnswerConsent(false);
  EXPECT_TRUE(closed);
  EXPECT_EQ(consent.Status(), ConsentStatus::Obtained) << "a refusal is an answer too";
}

}  // namespace
}  // namespace platform
