// The shared chrome driven by pointer input, as a child would use it.
#include "scenes/ui_chrome.h"

#include <gtest/gtest.h>

#include "engine/audio_system.h"
#include "engine/pointer_input.h"
#include "game/core/services.h"
#include "scenes/sound_manager.h"
#include "support/engine_fixture.h"

namespace scenes {
namespace {

class UiChromeTest : public testing_support::EngineFixture {
 protected:
  UiChromeTest() {
    engine.System<engine::AudioSystem>().clips().SetSoundsFolder(AC_SOURCE_DIR "/assets/sounds");
    ui = BuildUiChrome(scene(), {.pauseButton = true});
    AddSoundManager(scene());
    Frames(1);
  }
  // The object must exist and be active. Its screen position is taken at the moment of the call,
  // so anything still moving should settle first. Press and release fall in separate frames, as
  // with a real finger.
  void Tap(const std::string& path) {
    engine::GameObject* o = scene().Find(path);
    ASSERT_NE(o, nullptr) << path;
    ASSERT_TRUE(o->activeInHierarchy()) << path;
    const engine::Vec2 p = engine::ScreenPointOf(o);
    auto& input = engine.System<engine::PointerInput>();
    input.Press(0, p.x, p.y);
    Frames(1);
    input.Release(0, p.x, p.y);
    Frames(1);
  }
  // Looked up afresh on each call, because the test below expects the holder to change parents
  // between the two loading panels.
  engine::GameObject* BarHolder() { return ui->fillBarLoading->gameObject()->Parent(); }

  game::ScopedServices services;
  game::UiManager* ui = nullptr;
};

TEST_F(UiChromeTest, TheSharedBarIsOnTheLoadingScreenShown) {
  ui->SwitchSceneWithoutBanner("Nowhere", false);
  EXPECT_EQ(BarHolder()->Parent(), ui->LoadingPanel2.Get());
  EXPECT_TRUE(BarHolder()->activeInHierarchy());
  Seconds(3.1);
  ui->LoadingPanel2->SetActive(false);
  ui->SwitchScene("Nowhere", false);
  EXPECT_EQ(BarHolder()->Parent(), ui->LoadingPanel.Get());
  EXPECT_TRUE(BarHolder()->activeInHierarchy());
  EXPECT_FLOAT_EQ(ui->fillBarLoading->fillAmount(), 0.f);
}

TEST_F(UiChromeTest, PauseButtonPausesAndContinueResumesByTouch) {
  Tap("UiChrome/PauseBtn");
  EXPECT_TRUE(ui->isPaused());
  // Time stands still here, yet the next tap must still get through, or a paused game could not be
  // resumed.
  EXPECT_FLOAT_EQ(engine.clock().timeScale(), 0.f);
  Tap("UiChrome/PausePanel/ContinueBtn");
  EXPECT_FALSE(ui->isPaused());
  EXPECT_FLOAT_EQ(engine.clock().timeScale(), 1.f);
}

TEST_F(UiChromeTest, SettingsToggleAnswersATouch) {
  ui->OPEN_DIALOGUE(ui->settingsDialogue.Get());
  Seconds(0.6);
  Tap("UiChrome/Dialogues/SettingsDialogue/SoundBtn");
  // The default of 0 is also what a missing key gives, so only a stored 1 passes.
  EXPECT_EQ(services.prefs.GetInt("sounds", 0), 1);
  EXPECT_FALSE(ui->soundBtn->Child(1)->activeSelf());
  EXPECT_TRUE(ui->soundBtn->Child(2)->activeSelf());
  Tap("UiChrome/Dialogues/SettingsDialogue/CloseBtn");
  Seconds(0.4);
  EXPECT_FALSE(ui->dialogues->activeSelf());
}

TEST_F(UiChromeTest, ALinkAsksTheGrownUpFirst) {
  ui->OPEN_DIALOGUE(ui->settingsDialogue.Get());
  Seconds(0.6);
  Tap("UiChrome/Dialogues/SettingsDialogue/PrivacyBtn");
  EXPECT_TRUE(ui->parentalGate->gameObject()->activeSelf());
  Tap("UiChrome/ParentalGate/CloseBtn");
  EXPECT_FALSE(ui->parentalGate->gameObject()->activeSelf());
  // Closing the gate must count as a refusal: no address may have reached the device.
  EXPECT_TRUE(services.device.openedUrls.empty());

  // By finger on the keys the words name, the link opens.
  Tap("UiChrome/Dialogues/SettingsDialogue/PrivacyBtn");
  game::ParentalGate* gate = ui->parentalGate.Get();
  const std::string question = gate->instruction->text;
  // A copy, so the loop keeps its digits whatever the gate does with its own code as keys are
  // pressed.
  const std::vector<int> code = gate->code();
  for (int digit : code) {
    // Checked before each key, so the link may open only after the last one. With three digits, it
    // must still be closed before the third tap.
    EXPECT_TRUE(services.device.openedUrls.empty());
    Tap("UiChrome/ParentalGate/Key_" + std::to_string(digit));
  }
  EXPECT_EQ(services.device.openedUrls.size(), 1u) << question;
  EXPECT_FALSE(gate->gameObject()->activeSelf());
}

TEST_F(UiChromeTest, EscClosesADialogThatHasACloseButtonAsTheButtonDoes) {
  ui->OPEN_DIALOGUE(ui->settingsDialogue.Get());
  Seconds(0.6);
  game::OnEscapePressed(engine);
  Seconds(0.4);
  EXPECT_FALSE(ui->dialogues->activeSelf());
  EXPECT_FALSE(ui->isPaused()) << "closing is all the press did";
  // The offers' close buttons go on with the scene; Esc presses them too.
  bool crossed = false;
  engine::GameObject* road = ui->newRoadDialogue.Get();
  // This extra listener shows that Esc runs the button's click handlers, which checking that the
  // dialog closed would not prove.
  road->Find("CloseBtn")->GetComponent<engine::Button>()->AddListener([&] { crossed = true; });
  ui->OPEN_DIALOGUE(road);
  Seconds(0.6);
  game::OnEscapePressed(engine);
  EXPECT_TRUE(crossed);
}

// The level and ambulance choices' way back to the main menu.
class MenuChromeTest : public testing_support::EngineFixture {
 protected:
  MenuChromeTest() {
    ui = BuildUiChrome(scene(), {.pauseButton = false, .mainMenuButton = true});
    Frames(1);
  }
  // The names of the requested scenes, in log order. Comparing the whole list also catches a
  // request made twice.
  std::vector<std::string> SceneRequests() const {
    std::vector<std::string> out;
    for (const auto& e : log.Events("scene-request")) out.push_back(e["name"]);
    return out;
  }
  game::ScopedServices services;
  game::UiManager* ui = nullptr;
};

TEST_F(MenuChromeTest, AHouseInTheTopLeftCornerAndEscBothLeadToTheMainMenu) {
  engine::GameObject* home = scene().Find("UiChrome/MainMenuBtn");
  ASSERT_NE(home, nullptr);
  // The smaller side is tested, so both must reach 120.
  EXPECT_GE(std::min(home->size.x, home->size.y), 120.f) << "a child-sized target";
  auto& input = engine.System<engine::PointerInput>();
  // The size is set, and a frame run, before the button's position is read, since that position is
  // in pixels of this screen. 540 is half its height.
  input.SetScreenSize(1920, 1080);
  Frames(1);
  const engine::Vec2 at = engine::ScreenPointOf(home);
  EXPECT_LT(at.y, 540.f) << "in the top half (pixels count down), clear of the resting wrists";
  input.Press(0, at.x, at.y);
  Frames(1);
  input.Release(0, at.x, at.y);
  Frames(1);
  EXPECT_EQ(SceneRequests(), std::vector<std::string>{"MainMenu"});

  // Without this the tap's request would still be in the log, and the list below would hold
  // MainMenu twice.
  log.Clear();
  game::OnEscapePressed(engine);
  Frames(1);
  EXPECT_EQ(SceneRequests(), std::vector<std::string>{"MainMenu"});
}

}  // namespace
}  // namespace scenes
