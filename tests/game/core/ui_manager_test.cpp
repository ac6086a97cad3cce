/*
 * Drives UiManager through its public handlers and checks what the child would see and hear and
 * what the log and ad hooks record. One group times scene switches and ad breaks, one follows
 * dialogs through opening and closing, and one covers the pause panel and the Escape key; the rest
 * are buttons, offers and a second manager. Tests that watch the ad hooks create a
 * RecordingAdHooks first, then Start, then press. A scene request is logged even when the scene
 * does not exist, so tests can use made-up names.
 */
#include "game/core/ui_manager.h"

#include <gtest/gtest.h>

#include "game/core/pause_btn.h"
#include "ui_fixture.h"

namespace core_test {
namespace {

using UiManagerTest = UiFixture;

// One and a half frames at 60 a second, 0.025 seconds, since a timer's end can only be noticed on
// a frame.
constexpr double kFrameSlack = 1.5 / 60.0;

struct SwitchCase {
  bool showAds;
};

void PrintTo(const SwitchCase& c, std::ostream* os) { *os << (c.showAds ? "WithAds" : "WithoutAds"); }

class SwitchSceneTiming : public UiFixture, public ::testing::WithParamInterface<SwitchCase> {};

TEST_P(SwitchSceneTiming, RequestsTheAdOneSecondInAndLoadsAfterThree) {
  RecordingAdHooks ads;
  Start();
  ui->SwitchScene("Elsewhere", GetParam().showAds);
  EXPECT_TRUE(ui->LoadingPanel->activeSelf());
  EXPECT_FLOAT_EQ(ui->fillBarLoading->fillAmount(), 0.f);

  // The count begins right after the switch, so 3.0 is the whole time of the bar, which must be
  // full when the scene is asked for.
  const double loadAt = SecondsUntil("scene-request");
  EXPECT_NEAR(loadAt, 3.0, kFrameSlack);
  EXPECT_EQ(SceneRequests(), std::vector<std::string>{"Elsewhere"});
  EXPECT_FLOAT_EQ(ui->fillBarLoading->fillAmount(), 1.f);

  const auto requests = log.Events("interstitial-request");
  if (!GetParam().showAds) {
    EXPECT_TRUE(requests.empty());
    // The banner is shown and hidden with or without an ad; showAds decides just the interstitial
    // between the two calls.
    EXPECT_EQ(ads.calls, (std::vector<std::string>{"banner-show", "banner-hide"}));
  } else {
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(ads.calls, (std::vector<std::string>{"banner-show", "interstitial", "banner-hide"}));
  }
}

INSTANTIATE_TEST_SUITE_P(WithAndWithoutAds, SwitchSceneTiming,
                         ::testing::Values(SwitchCase{false}, SwitchCase{true}));

TEST_F(UiManagerTest, ASceneThisBuildLacksGivesTheScreenBack) {
  Start();
  const std::string here = engine.currentScene()->name();
  ui->SwitchScene("NotBuiltYet", true);
  Seconds(3.1);
  EXPECT_EQ(SceneRequests(), std::vector<std::string>{"NotBuiltYet"});
  EXPECT_EQ(engine.currentScene()->name(), here);
  EXPECT_FALSE(ui->LoadingPanel->activeSelf());
}

TEST_F(UiManagerTest, InterstitialRequestComesOneSecondAfterTheSwitch) {
  Start();
  ui->SwitchScene("Elsewhere", true);
  EXPECT_NEAR(SecondsUntil("interstitial-request"), 1.0, kFrameSlack);
  EXPECT_TRUE(SceneRequests().empty()) << "the bar is still filling";
}

TEST_F(UiManagerTest, PausedGameHoldsTheLoadingBarAndTheAdRequest) {
  Start();
  ui->SwitchScene("Elsewhere", true);
  Seconds(0.5);
  engine.clock().SetTimeScale(0.f);
  // Half a second was used before the pause, so 0.5 remains until the ad at 1.0 and then 2.0 until
  // the load at 3.0. Ten seconds at time scale 0 must use up none of that.
  Seconds(10);
  EXPECT_TRUE(log.Events("interstitial-request").empty());
  EXPECT_TRUE(SceneRequests().empty());
  engine.clock().SetTimeScale(1.f);
  EXPECT_NEAR(SecondsUntil("interstitial-request"), 0.5, kFrameSlack);
  EXPECT_NEAR(SecondsUntil("scene-request"), 2.0, kFrameSlack);
}

TEST_F(UiManagerTest, ASwitchToASceneNotBuiltYetEndsTheLevelThereInOnePlainLine) {
  Start();
  ui->SwitchScene("Elsewhere", false);
  Seconds(3.1);
  EXPECT_FALSE(ui->LoadingPanel->activeSelf()) << "the screen is the child's again";
  EXPECT_EQ(SceneRequests(), std::vector<std::string>{"Elsewhere"});
  EXPECT_TRUE(log.HasLine("The level ends here for now: this build has no Elsewhere scene yet"));
}

TEST_F(UiManagerTest, SwitchWithoutBannerUsesTheSecondScreenAndLeavesTheBannerAlone) {
  RecordingAdHooks ads;
  Start();
  ui->SwitchSceneWithoutBanner("Elsewhere", false);
  EXPECT_TRUE(ui->LoadingPanel2->activeSelf());
  EXPECT_FALSE(ui->LoadingPanel->activeSelf());
  EXPECT_NEAR(SecondsUntil("scene-request"), 3.0, kFrameSlack);
  EXPECT_TRUE(ads.calls.empty());
}

TEST_F(UiManagerTest, AdBreakGivesBackTheSoundTheSettingAsksFor) {
  services.prefs.SetInt("sounds", 1);
  RecordingAdHooks ads;
  Start();
  ASSERT_FLOAT_EQ(masterVolume(), 0.f);

  ui->CallInterstatialAds();
  EXPECT_FLOAT_EQ(masterVolume(), 0.f);
  EXPECT_TRUE(ui->LoadingPanel->activeSelf());
  EXPECT_NEAR(SecondsUntil("interstitial-request"), 0.8, kFrameSlack);
  // The ad is asked for at 0.8. With these 2.1 the break is at 2.9 and the screen is still up; the
  // next 0.2 brings it to 3.1, past the end.
  Seconds(2.1);
  EXPECT_TRUE(ui->LoadingPanel->activeSelf());
  Seconds(0.2);
  EXPECT_FALSE(ui->LoadingPanel->activeSelf());
  EXPECT_FLOAT_EQ(masterVolume(), 0.f) << "the sound is off";
  EXPECT_TRUE(SceneRequests().empty());
  EXPECT_EQ(ads.calls, (std::vector<std::string>{"banner-show", "interstitial", "banner-hide"}));
}

TEST_F(UiManagerTest, ShowAdWithWaitIsLoggedWithoutAnAdLayer) {
  Start();
  // No hooks are set here, so the call must work without them, and two calls must make two log
  // entries rather than one.
  ui->ShowAdWithWait();
  ui->ShowAdWithWait();
  EXPECT_EQ(log.Events("interstitial-request").size(), 2u);
}

TEST_F(UiManagerTest, OpenedDialogStandsAtTheEndMarkerAtFullSize) {
  Start();
  ui->OPEN_DIALOGUE(dialogA);
  EXPECT_TRUE(ui->dialogues->activeSelf());
  EXPECT_TRUE(dialogA->activeSelf());
  // At 0.25 seconds the dialog has grown past its full size, to about 1.2, and by 0.55 it has
  // settled back to 1.
  Seconds(0.25);
  EXPECT_NEAR(dialogA->localScale.x, 1.2f, 0.02f);
  Seconds(0.3);
  EXPECT_NEAR(dialogA->Position().y, ui->dialogeEndPos->Position().y, 1e-4f);
  EXPECT_FLOAT_EQ(dialogA->localScale.x, 1.f);
}

TEST_F(UiManagerTest, SecondDialogReplacesTheFirstAtOnce) {
  Start();
  ui->OPEN_DIALOGUE(dialogA);
  Seconds(0.2);
  ui->OPEN_DIALOGUE(dialogB);
  EXPECT_FALSE(dialogA->activeSelf());
  // The first dialog must be back at its closed scale at once, although its opening was under way.
  // The same check a second later catches a tween that still runs on it.
  EXPECT_EQ(dialogA->localScale, (engine::Vec3{0.3f, 0.3f, 1}));
  EXPECT_TRUE(dialogB->activeSelf());
  EXPECT_EQ(ui->activeDialogue.Get(), dialogB);
  Seconds(1);
  // The first dialog's opening was cut off, not resumed.
  EXPECT_EQ(dialogA->localScale, (engine::Vec3{0.3f, 0.3f, 1}));
  EXPECT_FLOAT_EQ(dialogB->localScale.x, 1.f);
  EXPECT_TRUE(ui->dialogues->activeSelf());
}

TEST_F(UiManagerTest, ClosingHidesDialogAndLayerButKeepsItActive) {
  Start();
  ui->OPEN_DIALOGUE(dialogB);
  Seconds(1);
  ui->CLOSE_DIALOGUE();
  // The shrinking ends between 0.2 and 0.35 seconds, and the dialog is hidden only after it.
  // activeDialogue still points to the closed dialog, so it does not tell whether one is open.
  Seconds(0.2);
  EXPECT_TRUE(dialogB->activeSelf()) << "still shrinking";
  Seconds(0.15);
  EXPECT_FALSE(dialogB->activeSelf());
  EXPECT_FALSE(ui->dialogues->activeSelf());
  EXPECT_NEAR(dialogB->Position().y, ui->dialogueStartPos->Position().y, 1e-4f);
  EXPECT_EQ(dialogB->localScale, (engine::Vec3{0.3f, 0.3f, 1}));
  EXPECT_EQ(ui->activeDialogue.Get(), dialogB);

  // Reopening after a close hides the old one again, harmlessly.
  ui->OPEN_DIALOGUE(dialogA);
  Seconds(1);
  EXPECT_FALSE(dialogB->activeSelf());
  EXPECT_TRUE(dialogA->activeSelf());
}

TEST_F(UiManagerTest, ClosingBeforeAnyDialogOpenedDoesNothing) {
  Start();
  ui->CLOSE_DIALOGUE();
  Seconds(1);
  EXPECT_FALSE(ui->dialogues->activeSelf());
  EXPECT_EQ(engine.tweens().ActiveCount(), 0u);
}

TEST_F(UiManagerTest, ClosingDuringTheOpeningStillEndsClosed) {
  Start();
  ui->OPEN_DIALOGUE(dialogA);
  Seconds(0.1);
  // Comes 0.1 seconds into the opening, so the closing must win over a tween that is still growing
  // the dialog.
  ui->CLOSE_DIALOGUE();
  Seconds(1);
  EXPECT_FALSE(dialogA->activeSelf());
  EXPECT_EQ(dialogA->localScale, (engine::Vec3{0.3f, 0.3f, 1}));
}

TEST_F(UiManagerTest, PausePanelFreezesTheGameAndSilencesIt) {
  RecordingAdHooks ads;
  Start();
  ui->OpenPauseDialogue();
  EXPECT_TRUE(ui->pausePanel->activeSelf());
  EXPECT_FLOAT_EQ(engine.clock().timeScale(), 0.f);
  EXPECT_FLOAT_EQ(masterVolume(), 0.f);
  EXPECT_EQ(ads.calls, std::vector<std::string>{"banner-show"});
}

struct PauseButtonCase {
  const char* name;
  // A plain function rather than a member pointer: GCC 12's UB sanitizer
  // misreads calls through member pointers kept in parameter tables.
  void (*press)(game::UiManager&);
  const char* loads;  // "" stays
};

void PrintTo(const PauseButtonCase& c, std::ostream* os) { *os << c.name; }

class PausePanelButtons : public UiFixture, public ::testing::WithParamInterface<PauseButtonCase> {};

TEST_P(PausePanelButtons, ResumeWithTheSoundTheSettingAsksForAndAClick) {
  // Stored 1 means sound off, so resuming must bring the time scale back to 1 while the volume
  // stays at 0.
  services.prefs.SetInt("sounds", 1);
  RecordingAdHooks ads;
  Start();
  ui->OpenPauseDialogue();
  GetParam().press(*ui);
  EXPECT_FLOAT_EQ(engine.clock().timeScale(), 1.f);
  EXPECT_FLOAT_EQ(masterVolume(), 0.f) << "the sound is off";
  EXPECT_FALSE(ui->pausePanel->activeSelf());
  EXPECT_EQ(ads.calls, (std::vector<std::string>{"banner-show", "banner-hide"}));
  ASSERT_EQ(log.Events("sound").size(), 1u);
  EXPECT_EQ(log.Events("sound")[0]["clip"], "click_sound_1");
  // The click is checked before this frame and the scene request after it. No loading bar or ad
  // comes in between: the pause panel's buttons load directly.
  Frames(1);
  const std::string loads = GetParam().loads;
  if (loads.empty())
    EXPECT_TRUE(SceneRequests().empty());
  else
    EXPECT_EQ(SceneRequests(), std::vector<std::string>{loads});
  EXPECT_TRUE(log.Events("interstitial-request").empty());
}

INSTANTIATE_TEST_SUITE_P(
    Buttons, PausePanelButtons,
    ::testing::Values(PauseButtonCase{"Continue", [](game::UiManager& u) { u.OnClickContinue_PauseD(); }, ""},
                      PauseButtonCase{"Home", [](game::UiManager& u) { u.OnClickHome_PauseD(); }, "MainMenu"},
                      PauseButtonCase{"LevelSelection", [](game::UiManager& u) { u.OnClickLvlSel_PauseD(); }, "LevelSelection"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(UiManagerTest, EscapeAndThePauseButtonOpenThePausePanel) {
  engine::GameObject* button = Make("Pause");
  auto* pause = button->AddComponent<game::PauseBtn>();
  Start();
  pause->OnClickPause();
  EXPECT_TRUE(ui->isPaused());
  // Closes the panel again, so that the next isPaused proves the Escape path and not the button's
  // earlier press.
  ui->OnClickContinue_PauseD();

  game::OnEscapePressed(engine);
  EXPECT_TRUE(ui->isPaused());
  EXPECT_FLOAT_EQ(engine.clock().timeScale(), 0.f);
}

struct EscapeCase {
  const char* name;
  std::function<void(game::UiManager&)> before;
  bool adShowing;
  bool pausedAfter;
};

void PrintTo(const EscapeCase& c, std::ostream* os) { *os << c.name; }

class EscapeKey : public UiFixture, public ::testing::WithParamInterface<EscapeCase> {};

TEST_P(EscapeKey, PausesOnlyWhenTheChildCanGoOnAndASecondPressContinues) {
  RecordingAdHooks ads;
  // Must follow RecordingAdHooks, whose constructor replaces the whole set of hooks and would drop
  // this one. The recorder's destructor clears it again at the end of the test.
  game::GameAdHooks().adShowing = [&] { return GetParam().adShowing; };
  Start();
  GetParam().before(*ui);
  // Six frames are 0.1 seconds, so a switch or ad break begun in before is still under way when
  // Escape comes.
  Frames(6);
  game::OnEscapePressed(engine);
  EXPECT_EQ(ui->isPaused(), GetParam().pausedAfter);
  EXPECT_FLOAT_EQ(engine.clock().timeScale(), GetParam().pausedAfter ? 0.f : 1.f);
  // Whatever the first press did, a second one leaves the game running.
  game::OnEscapePressed(engine);
  EXPECT_FALSE(ui->isPaused());
  EXPECT_FLOAT_EQ(engine.clock().timeScale(), 1.f);
  // The ad break has muted the game and is still running, so there the volume stays 0; in the
  // other states the default setting gives 1.
  EXPECT_FLOAT_EQ(masterVolume(), GetParam().name == std::string("AdBreak") ? 0.f : 1.f);
}

// An open dialog does not stop the pause panel, unlike a loading screen or an ad.
INSTANTIATE_TEST_SUITE_P(
    States, EscapeKey,
    ::testing::Values(EscapeCase{"Playing", [](game::UiManager&) {}, false, true},
                      EscapeCase{"SceneSwitch", [](game::UiManager& u) { u.SwitchScene("Next", true); }, false, false},
                      EscapeCase{"SwitchWithoutBanner",
                                 [](game::UiManager& u) { u.SwitchSceneWithoutBanner("Next", false); }, false, false},
                      EscapeCase{"AdBreak", [](game::UiManager& u) { u.CallInterstatialAds(); }, false, false},
                      EscapeCase{"AdOnScreen", [](game::UiManager&) {}, true, false},
                      EscapeCase{"DialogOpen", [](game::UiManager& u) { u.OPEN_DIALOGUE(u.settingsDialogue.Get()); },
                                 false, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(UiManagerTest, EscapeClosesTheGrownUpCheckFirst) {
  Start();
  bool opened = false;
  gate->Ask([&] { opened = true; });
  // One press must do one thing: it closes the check, counts as a refusal so opened stays false,
  // and does not go on to open the pause panel.
  game::OnEscapePressed(engine);
  EXPECT_FALSE(gate->isAsking());
  EXPECT_FALSE(gate->gameObject()->activeSelf());
  EXPECT_FALSE(ui->isPaused());
  EXPECT_FALSE(opened);
}

TEST_F(UiManagerTest, EscapeDoesNothingWhereTheSceneShowsNoPauseButton) {
  ui->escapeOpensPause = false;
  Start();
  game::OnEscapePressed(engine);
  EXPECT_FALSE(ui->isPaused());
  EXPECT_FLOAT_EQ(engine.clock().timeScale(), 1.f);
}

TEST_F(UiManagerTest, HomeButtonLoadsTheLevelSelectionAtOnce) {
  Start();
  ui->Click_Home_Btn();
  Frames(1);
  EXPECT_EQ(SceneRequests(), std::vector<std::string>{"LevelSelection"});
  EXPECT_FALSE(ui->LoadingPanel->activeSelf());
}

TEST_F(UiManagerTest, LevelCompleteButtonsGoToTheLevelSelectionWithAnAd) {
  using Press = void (*)(game::UiManager&);
  for (Press press : {Press{[](game::UiManager& u) { u.OnClickNextLvlComplete(); }},
                      Press{[](game::UiManager& u) { u.OnClickHomeLvlComplete(); }}}) {
    // Both buttons run in the same scene, so the log is emptied for the second round to count just
    // its own requests.
    log.Clear();
    Start();
    press(*ui);
    EXPECT_NEAR(SecondsUntil("scene-request"), 3.0, kFrameSlack);
    EXPECT_EQ(SceneRequests(), std::vector<std::string>{"LevelSelection"});
    EXPECT_EQ(log.Events("interstitial-request").size(), 1u);
  }
}

// Stands in for a scene controller that an offer's close button continues.
template <const char* Name>
class FakeController : public engine::Component {
 public:
  // Name is a pointer used as a template argument, so it must refer to an array with static
  // storage, as kGarage and kKidAccident do.
  const char* ClassName() const override { return Name; }
  // The operation is offered by name, so the close button's call can be counted without a real
  // controller.
  void DescribeFields(engine::Fields& f) override { f.AddOperation("LoadTargetScene", [this] { ++continued; }); }
  int continued = 0;
};
constexpr char kGarage[] = "Garage";
constexpr char kKidAccident[] = "KidAccident";

TEST_F(UiManagerTest, ClosingAnOfferContinuesItsOwnScene) {
  auto* garage = Make("Garage")->AddComponent<FakeController<kGarage>>();
  auto* kid = Make("KidAccident")->AddComponent<FakeController<kKidAccident>>();
  Start();
  ui->OnClickCrossOfNewRoad();
  EXPECT_EQ(garage->continued, 1);
  EXPECT_EQ(kid->continued, 0);
  // The road offer continues Garage and the room offer continues KidAccident; the last check makes
  // sure the second close did not call Garage again.
  ui->OnClickCrossOfNewRoom();
  EXPECT_EQ(kid->continued, 1);
  EXPECT_EQ(garage->continued, 1);
}

TEST_F(UiManagerTest, ClosingAnOfferWithoutItsControllerDoesNothing) {
  Start();
  ui->OnClickCrossOfNewRoad();
  ui->OnClickCrossOfNewRoom();
  // Longer than the 3 seconds a switch takes, so a load begun by mistake would have been logged.
  Seconds(4);
  EXPECT_TRUE(SceneRequests().empty());
}

TEST_F(UiManagerTest, ALaterUiManagerRemovesItselfWhileTheFirstLives) {
  Start();
  // A Ref rather than a raw pointer, because it reads as empty once the object is gone. The whole
  // object must go, not just the second component.
  engine::Ref<engine::GameObject> other = Make("OtherUi");
  other->AddComponent<game::UiManager>();
  Frames(1);
  EXPECT_FALSE(other) << "the later copy removed itself";
  EXPECT_EQ(game::UiManager::instance.Get(), ui);
}

}  // namespace
}  // namespace core_test
