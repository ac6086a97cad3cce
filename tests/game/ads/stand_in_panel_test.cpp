// The stand-ins' ad screen over a running game: the game under it freezes
// and goes silent, the close button answers a finger only once it shows, and
// afterwards time, sound and the app-open rule are as before.
#include <gtest/gtest.h>

#include "engine/audio_system.h"
#include "engine/pointer_input.h"
#include "engine/ui_screen.h"
#include "game/ads/ad_layer_fixture.h"
#include "game/ads/stand_in_ad_panel.h"
#include "game/core/ad_hooks.h"

namespace ads_test {
namespace {

class StandInPanelTest : public AdLayerTest {
 protected:
  void StartWithStandIns(platform::StandInMode mode, bool consentRequired = false) {
    platform::StandInAdSettings s;
    s.mode = mode;
    s.consentRequired = consentRequired;
    s.loadDelaySeconds = 1;
    s.closeDelaySeconds = 5;
    runtime = std::make_shared<platform::StandInAdRuntime>(s);
    mediationSdk = std::make_unique<platform::StandInMediationSdk>(runtime);
    directSdk = std::make_unique<platform::StandInDirectSdk>(runtime);
    game::GameServices().mediationAds = mediationSdk.get();
    game::GameServices().directAds = directSdk.get();
    consentService = std::make_unique<platform::StandInConsentService>(runtime);
    game::GameServices().consent = consentService.get();
    engine.System<engine::PointerInput>().SetScreenSize(1280, 720);
    services.device.memoryMB = 4096;
    scenes::BuildAdLayer(engine, runtime);
    Seconds(2);  // both networks up, their first ads loaded
  }
  void Tap(const char* name) {
    engine::GameObject* o = engine.FindObject(name);
    ASSERT_TRUE(o && o->activeInHierarchy()) << name;
    const engine::Vec2 at = engine.System<engine::Screen>().WorldToPixel(o->Position().xy());
    auto& p = engine.System<engine::PointerInput>();
    p.Press(0, at.x, at.y);
    Frames(1);
    p.Release(0, at.x, at.y);
    Frames(1);
  }
  ~StandInPanelTest() override {
    // The ad objects go before the stand-ins they hold.
    if (auto* m = game::AdsManager::instance.Get()) m->gameObject()->Destroy();
    if (auto* c = engine.FindObject("AdsCanvas")) c->Destroy();
    Frames(1);
  }

  // A child at the form: closing the check or a wrong key answers "do not
  // agree" (the safe answer), and the game goes on.
  void ExpectRefusedAndGoingOn() {
    Frames(1);
    ASSERT_TRUE(runtime->consentAnswer);
    EXPECT_FALSE(*runtime->consentAnswer);
    EXPECT_EQ(runtime->screen(), nullptr);
    EXPECT_FLOAT_EQ(engine.clock().timeScale(), 1.f);
  }
  game::ParentalGate* ConsentGate() {
    auto* panel = engine.FindObjectOfType<game::StandInAdPanel>(true);
    return panel ? panel->consentGate.Get() : nullptr;
  }

  std::shared_ptr<platform::StandInAdRuntime> runtime;
  std::unique_ptr<platform::StandInMediationSdk> mediationSdk;
  std::unique_ptr<platform::StandInDirectSdk> directSdk;
  std::unique_ptr<platform::StandInConsentService> consentService;
};

TEST_F(StandInPanelTest, ConsentRefusedIsAnAnswerAndTheGameGoesOn) {
  StartWithStandIns(platform::StandInMode::Fill, /*consentRequired=*/true);
  ASSERT_TRUE(runtime->screen());
  ASSERT_EQ(runtime->screen()->kind, platform::StandInScreen::Kind::ConsentForm);
  EXPECT_TRUE(engine.FindObject("ConsentDialog")->activeInHierarchy());
  EXPECT_FLOAT_EQ(engine.clock().timeScale(), 0.f) << "the game waits for the grown-up";
  // A grown-up check comes first; the answers wait behind it.
  game::ParentalGate* gate = ConsentGate();
  ASSERT_TRUE(gate && gate->isAsking());
  engine.FindObjectOfType<game::StandInAdPanel>(true)->OnClickConsent(true);
  EXPECT_FALSE(runtime->consentAnswer) << "the answers wait behind the check";
  for (int digit : gate->code()) gate->Press(digit);
  EXPECT_FALSE(gate->gameObject()->activeSelf());
  Tap("ConsentRefuseBtn");
  Seconds(1);
  EXPECT_EQ(runtime->screen(), nullptr) << "not asked again";
  EXPECT_FALSE(engine.FindObject("ConsentDialog")->activeInHierarchy());
  EXPECT_FLOAT_EQ(engine.clock().timeScale(), 1.f);
  EXPECT_FLOAT_EQ(engine.System<engine::AudioSystem>().masterVolume(), 1.f);
  // Ads still come, without the consent.
  game::RequestInterstitial();
  EXPECT_TRUE(runtime->screen());
}

TEST_F(StandInPanelTest, AChildClosingTheConsentCheckCannotAgree) {
  StartWithStandIns(platform::StandInMode::Fill, /*consentRequired=*/true);
  game::ParentalGate* gate = ConsentGate();
  ASSERT_TRUE(gate && gate->isAsking());
  Tap("CloseBtn");
  ExpectRefusedAndGoingOn();
}

TEST_F(StandInPanelTest, AChildMashingTheConsentCheckCannotAgree) {
  StartWithStandIns(platform::StandInMode::Fill, /*consentRequired=*/true);
  game::ParentalGate* gate = ConsentGate();
  ASSERT_TRUE(gate && gate->isAsking());
  int wrong = 1;
  while (wrong == gate->code()[0]) ++wrong;
  gate->Press(wrong);
  ExpectRefusedAndGoingOn();
}

TEST_F(StandInPanelTest, AnInterstitialFreezesAndSilencesTheGameUntilTheChildClosesIt) {
  StartWithStandIns(platform::StandInMode::Fill);
  auto& audio = engine.System<engine::AudioSystem>();
  game::RequestInterstitial();
  ASSERT_TRUE(runtime->screen());
  EXPECT_FLOAT_EQ(engine.clock().timeScale(), 0.f);
  EXPECT_FLOAT_EQ(audio.masterVolume(), 0.f);
  EXPECT_TRUE(admob().isPausedDuetoAd);
  EXPECT_TRUE(engine.FindObject("AdScreen")->activeInHierarchy());
  Seconds(4);
  EXPECT_FALSE(engine.FindObject("AdCloseBtn")->activeInHierarchy()) << "the countdown first";
  Seconds(1.1);
  Tap("AdCloseBtn");
  EXPECT_EQ(runtime->screen(), nullptr);
  EXPECT_FALSE(engine.FindObject("AdScreen")->activeInHierarchy());
  EXPECT_FLOAT_EQ(engine.clock().timeScale(), 1.f);
  EXPECT_FLOAT_EQ(audio.masterVolume(), 1.f);
  // The way back from the game's own ad cleared the flag: no app-open ad.
  EXPECT_FALSE(admob().isPausedDuetoAd);
  EXPECT_EQ(runtime->screen(), nullptr);
  // The next one is on its way.
  Seconds(1.1);
  EXPECT_TRUE(admob().HasAdmobInterstialAvaible());
}

TEST_F(StandInPanelTest, TimeStaysStoppedUnderADirectAdWhateverTheOtherNetworkFails) {
  StartWithStandIns(platform::StandInMode::Fill);
  game::RequestInterstitial();  // the first of an install: the direct network's
  ASSERT_TRUE(runtime->screen());
  ASSERT_EQ(runtime->screen()->network, "direct");
  // Meanwhile the mediation network fails to load, and then to load again.
  runtime->SetMode(platform::StandInMode::Fail);
  manager().LoadInterstitial();
  Seconds(1.1);
  manager().LoadInterstitial();
  Seconds(1.1);
  EXPECT_FLOAT_EQ(engine.clock().timeScale(), 0.f) << "the game must not play on under the ad";
  Seconds(3);
  Tap("AdCloseBtn");
  EXPECT_EQ(runtime->screen(), nullptr);
  EXPECT_FLOAT_EQ(engine.clock().timeScale(), 1.f);
}

TEST_F(StandInPanelTest, ARewardedAdOnScreenGrantsOnlyAtTheEnd) {
  StartWithStandIns(platform::StandInMode::Fill);
  int rewards = 0;
  manager().ShowRewardedAd([&] { ++rewards; });
  ASSERT_TRUE(runtime->screen());
  Seconds(10);
  EXPECT_EQ(rewards, 0);
  Seconds(5.1);
  EXPECT_EQ(rewards, 1);
  Tap("AdCloseBtn");
  EXPECT_EQ(rewards, 1);
  EXPECT_FLOAT_EQ(engine.clock().timeScale(), 1.f);
}

TEST_F(StandInPanelTest, FailingStandInsNeverCoverTheGame) {
  StartWithStandIns(platform::StandInMode::Fail);
  for (int i = 0; i < 4; ++i) {
    game::RequestInterstitial();
    manager().ShowRewardedAd([] { FAIL() << "no reward without an ad"; });
    game::ShowBigBanner();
    Seconds(6);
  }
  EXPECT_EQ(runtime->screen(), nullptr);
  EXPECT_FALSE(runtime->mrecShown);
  EXPECT_FALSE(engine.FindObject("AdBanner")->activeInHierarchy());
  EXPECT_FLOAT_EQ(engine.clock().timeScale(), 1.f);
  EXPECT_FLOAT_EQ(engine.System<engine::AudioSystem>().masterVolume(), 1.f);
}

}  // namespace
}  // namespace ads_test
