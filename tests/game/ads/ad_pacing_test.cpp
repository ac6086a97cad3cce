// The spacing of the full-screen ads a child did not ask for: the quiet start,
// the pause between two, the wait for a celebration's end, the app-open ad on
// return; and that a chosen rewarded video is not held back.
#include <gtest/gtest.h>

#include "engine/audio_source.h"
#include "engine/particles.h"
#include "engine/scene.h"
#include "game/core/sfx_vfx_manager.h"
#include "game/ads/ad_layer_fixture.h"
#include "game/core/ad_hooks.h"
#include "game/core/ui_manager.h"

namespace ads_test {
namespace {

class AdPacingTest : public AdLayerTest {
 protected:
  // Interstitials from the mediation network, always one ready.
  void StartPaced(double minSecondsBetween, double quietSeconds) {
    services.config.ads.pacing = {minSecondsBetween, quietSeconds};
    services.prefs.SetInt("AdmobCount", 2);
    Start();
    NetworksUp();
  }
  // Asks as the loading screens do; true when an interstitial went on screen.
  bool Ask() {
    mediation().interstitialReady = true;
    const int before = Shown();
    game::RequestInterstitial();
    // One held back leaves nothing ready for the idle countdown to show later.
    mediation().interstitialReady = false;
    if (Shown() == before) return false;
    mediation().showing = false;  // the child closes it
    return true;
  }
  int Shown() { return mediation().Count("ShowInterstitial"); }
  game::UiManager* AddUi() {
    auto* ui = engine.currentScene()->CreateObject("Ui")->AddComponent<game::UiManager>();
    Frames(1);
    return ui;
  }
};

TEST_F(AdPacingTest, TwoUnaskedAdsNeverComeCloserThanTheConfiguredPause) {
  StartPaced(120, 0);
  EXPECT_TRUE(Ask());
  Seconds(60);
  EXPECT_FALSE(Ask()) << "a minute after the last one";
  EXPECT_FALSE(log.Events("ad-paced").empty()) << "the request held back is logged";
  Seconds(59);
  EXPECT_FALSE(Ask());
  Seconds(1.1);
  EXPECT_TRUE(Ask()) << "two minutes after the last one";
  EXPECT_FALSE(Ask()) << "and the pause starts again";
}

TEST_F(AdPacingTest, TheFirstMinuteShowsNoAdNotEvenTheIdleOne) {
  StartPaced(0, 60);
  auto* idle = engine.FindObjectOfType<game::UserInactivityChecker>(true);
  ASSERT_TRUE(idle);
  EXPECT_FALSE(Ask()) << "right after launch";
  Seconds(29.5);
  EXPECT_FALSE(idle->_panel->activeSelf()) << "no countdown to an ad that would not come";
  Seconds(1);
  EXPECT_EQ(Shown(), 0) << "the idle ad waits for the quiet minute too";
  Seconds(30);
  EXPECT_TRUE(Ask()) << "after the first minute";
  // With the pause at 0, the idle one comes exactly 30 s after a touch again.
  const int before = Shown();
  mediation().interstitialReady = true;
  Seconds(27.5);
  EXPECT_TRUE(idle->_panel->activeSelf());
  Seconds(3);
  EXPECT_EQ(Shown(), before + 1);
}

TEST_F(AdPacingTest, AnInterstitialAskedForDuringACelebrationWaitsForItsEnd) {
  StartPaced(120, 0);
  game::UiManager* ui = AddUi();
  ui->HoldAdsForCelebration(4.f);
  mediation().interstitialReady = true;
  game::RequestInterstitial();
  EXPECT_EQ(Shown(), 0);
  Seconds(3.9);
  EXPECT_EQ(Shown(), 0) << "not over the healed patient";
  Seconds(0.2);
  EXPECT_EQ(Shown(), 1) << "right after the celebration";
  mediation().showing = false;

  // The level-complete panel holds one too, for as long as it stays up.
  Seconds(121);
  engine::GameObject* panel = engine.currentScene()->CreateObject("LevelComplete");
  ui->levelcompleteDialogue = panel;
  mediation().interstitialReady = true;
  game::RequestInterstitial();
  Seconds(30);
  EXPECT_EQ(Shown(), 1);
  panel->SetActive(false);
  Frames(1);
  EXPECT_EQ(Shown(), 2);

  // Once the child has tapped on, the loading screen over the panel gets its
  // interstitial at once.
  Seconds(121);
  panel->SetActive(true);
  engine::GameObject* loading = engine.currentScene()->CreateObject("Loading");
  ui->LoadingPanel = loading;
  mediation().interstitialReady = true;
  game::RequestInterstitial();
  EXPECT_EQ(Shown(), 3);
}

// A step's short cheer: its appreciation sound and its sparkle.
struct CheerCase {
  const char* name;
  float soundSeconds;     // 0: no sound
  bool sparkle;           // a sparkle of about a second
  bool sparkleShown;      // its layer on screen
  double cheerEnds;       // seconds after the request
};

void PrintTo(const CheerCase& c, std::ostream* os) { *os << c.name; }

class AdPacingCheer : public AdPacingTest, public ::testing::WithParamInterface<CheerCase> {
 protected:
  // The scene's sound manager, then the cheer; the request comes with it.
  void Cheer(const CheerCase& c) {
    engine::GameObject* o = engine.currentScene()->CreateObject("SoundManager");
    auto* sfx = o->AddComponent<game::SFX_VFXManager>();
    for (int i = 0; i < 3; ++i) sfx->audioSources.push_back(o->AddComponent<engine::AudioSource>());
    sfx->list_appreciation_sounds = {engine::ClipLibrary::Make("cheer", "cheer.wav", c.soundSeconds)};
    engine::GameObject* layer = engine.currentScene()->CreateObject("Celebrations");
    auto* sparkle = layer->AddComponent<engine::ParticleEffect>(engine::ParticleKind::Sparkles);
    sparkle->settings = {.burstCount = 4, .duration = 0.1f, .lifeMin = 1.f, .lifeMax = 1.f};
    sfx->celebrationPar = {sparkle};
    layer->SetActive(c.sparkleShown);
    Frames(1);
    if (c.soundSeconds > 0) sfx->PlayAppreciationSound();
    if (c.sparkle) sfx->PlayCelebrationParticles();
  }
};

TEST_P(AdPacingCheer, AnInterstitialAskedForDuringAStepsCheerWaitsForItsEnd) {
  const CheerCase& c = GetParam();
  StartPaced(120, 0);
  AddUi();
  Cheer(c);
  mediation().interstitialReady = true;
  game::RequestInterstitial();
  if (c.cheerEnds <= 0) {
    EXPECT_EQ(Shown(), 1) << "no cheer under way: at once";
    return;
  }
  EXPECT_EQ(Shown(), 0);
  Seconds(c.cheerEnds - 0.1);
  EXPECT_EQ(Shown(), 0) << "not over the cheer";
  Seconds(0.2);
  EXPECT_EQ(Shown(), 1) << "right after it";
}

INSTANTIATE_TEST_SUITE_P(
    Cheers, AdPacingCheer,
    ::testing::Values(CheerCase{"SoundOnly", 0.8f, false, true, 0.8}, CheerCase{"SoundAndSparkle", 0.8f, true, true, 1.0},
                      CheerCase{"SparkleOutlastsTheSound", 0.3f, true, true, 1.0},
                      // A sparkle on a hidden layer never runs down: it holds nothing.
                      CheerCase{"HiddenSparkleOnly", 0.f, true, false, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AdPacingTest, WithBothAtZeroEveryAdComesWhereItIsAskedFor) {
  StartPaced(0, 0);
  AddUi()->HoldAdsForCelebration(10.f);
  EXPECT_TRUE(Ask()) << "at launch, during a celebration";
  EXPECT_TRUE(Ask()) << "and right after another";
  // A step's cheer holds nothing either.
  engine::GameObject* o = engine.currentScene()->CreateObject("SoundManager");
  auto* sfx = o->AddComponent<game::SFX_VFXManager>();
  sfx->audioSources.push_back(o->AddComponent<engine::AudioSource>());
  sfx->list_appreciation_sounds = {engine::ClipLibrary::Make("cheer", "cheer.wav", 0.8f)};
  Frames(1);
  sfx->PlayAppreciationSound();
  ASSERT_TRUE(sfx->CheerUnderWay());
  EXPECT_TRUE(Ask()) << "during a step's cheer";
}

TEST_F(AdPacingTest, TheAppOpenAdKeepsThePauseOnEveryReturn) {
  StartPaced(120, 60);
  Seconds(0.6);
  auto ad = direct().CompleteLoad("app-open");
  ASSERT_TRUE(ad);
  engine.NotifyAppResumed();
  EXPECT_EQ(ad->shows, 0) << "not in the first minute";
  Seconds(60);
  engine.NotifyAppResumed();
  ASSERT_EQ(ad->shows, 1);
  ad->Close();
  auto next = direct().CompleteLoad("app-open");
  ASSERT_TRUE(next);
  Seconds(10);
  engine.NotifyAppResumed();
  EXPECT_EQ(next->shows, 0) << "not on every return to the window";
  EXPECT_FALSE(Ask()) << "nor an interstitial right after it";
  Seconds(111);
  engine.NotifyAppResumed();
  EXPECT_EQ(next->shows, 1);
}

TEST_F(AdPacingTest, AChosenRewardedVideoIsNeitherHeldBackNorCounted) {
  StartPaced(120, 60);
  mediation().rewardedReady = true;
  manager().ShowRewardedAd([] {});
  EXPECT_EQ(mediation().Count("ShowRewarded"), 1) << "in the first minute too";
  mediation().showing = false;
  Seconds(61);
  EXPECT_TRUE(Ask()) << "the video did not start the pause";
}

}  // namespace
}  // namespace ads_test
