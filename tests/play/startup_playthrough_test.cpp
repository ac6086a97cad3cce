// From the splash to the request for the first scene of a level, played by
// pointer input on the real scenes and read back from the log.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio_system.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/pointer_input.h"
#include "game/core/game_manager.h"
#include "game/core/services.h"
#include "scenes/scene_table.h"

namespace play {
namespace {

// Plays the opening screens on the real scene table by stepping the engine in fixed frames,
// tapping objects by name and waiting for entries in the captured log. The log is the shared
// record: waits, event lists and stored-key checks read all of it since the last clear. A test
// therefore clears it before expecting an event that may already be there. Timings are measured on
// the engine's clock, so they come out in simulated seconds.
constexpr float kFrame = 1.f / 60.f;

class StartupPlaythrough : public ::testing::Test {
 protected:
  // The game manager outlives a single test, so it is reset here and again in the destructor; a
  // level or ambulance chosen in one test would otherwise reach the next.
  StartupPlaythrough() : engine(scenes::MakeSceneTable()) {
    engine::Log::SetEchoToStderr(false);
    game::GameManager::ResetForTests();
    engine.System<engine::AudioSystem>().clips().SetSoundsFolder(AC_SOURCE_DIR "/assets/sounds");
  }
  ~StartupPlaythrough() override {
    game::GameManager::ResetForTests();
    engine::Log::SetEchoToStderr(true);
  }

  double Now() const { return engine.clock().unscaledTime(); }
  void Seconds(double s) {
    // The small slack absorbs rounding in the summed frame times, so that 0.5 s runs 30 frames and
    // not 31.
    const double until = Now() + s - 1e-6;
    while (Now() < until) engine.Tick(kFrame);
  }
  // Runs frames until the log holds a `kind` event named `name`; the seconds
  // that took, or -1 after `limit`.
  double Until(const std::string& kind, const std::string& name, double limit = 10) {
    const double start = Now();
    while (Now() - start < limit) {
      // The log is read before the first tick, so an event already captured returns 0 at once.
      for (const auto& e : log.Events(kind))
        if (e.value("name", "") == name) return Now() - start;
      engine.Tick(kFrame);
    }
    // The negative result lies outside the ranges the tests accept, so a timeout fails the calling
    // check.
    return -1;
  }
  void Tap(const std::string& objectName) {
    // A failed assertion leaves only this helper; the calling test carries on after it.
    engine::GameObject* o = engine.FindObject(objectName, /*includeInactive=*/false);
    ASSERT_NE(o, nullptr) << objectName << " is not on the screen";
    const engine::Vec2 p = engine::ScreenPointOf(o);
    auto& input = engine.System<engine::PointerInput>();
    // Press and release get a frame each, so a tap costs two frames before any wait after it
    // starts counting.
    input.Press(0, p.x, p.y);
    engine.Tick(kFrame);
    input.Release(0, p.x, p.y);
    engine.Tick(kFrame);
  }
  std::vector<std::string> Names(const std::string& kind) const {
    std::vector<std::string> out;
    for (const auto& e : log.Events(kind)) out.push_back(e.value("name", ""));
    return out;
  }
  std::vector<std::string> Writes() const {
    std::vector<std::string> out;
    for (const auto& e : log.Events("pref"))
      out.push_back(e["key"].get<std::string>() + "=" + std::to_string(e["value"].get<int>()));
    return out;
  }

  // Members are built in this order and destroyed in reverse, so the services and the log capture
  // exist before the engine and outlast it.
  game::ScopedServices services;
  engine::LogCapture log;
  engine::Engine engine;
};

TEST_F(StartupPlaythrough, SplashToTheAssemblingSceneOfTheSecondLevel) {
  // The first level has been finished once, so this visit gives the gift.
  services.prefs.SetInt("Level_1_Played", 1);
  // Clears whatever the setup above logged, because the stored keys are later compared as an exact
  // list.
  log.Clear();

  ASSERT_TRUE(engine.LoadSceneNow(scenes::kFirstScene));
  EXPECT_NEAR(Until("scene-request", "MainMenu"), 6.0, 2 * kFrame);
  EXPECT_EQ(services.device.screenSleepTimeouts, std::vector<int>{platform::DeviceServices::kNeverSleep});
  // The request is logged before the scene changes; one more frame makes the new scene current.
  engine.Tick(kFrame);
  ASSERT_EQ(engine.currentScene()->name(), "MainMenu");
  EXPECT_TRUE(log.Events("interstitial-request").empty());

  Seconds(0.5);
  const auto clicks = [this] {
    int n = 0;
    // Finding the prefix at position 0 accepts any clip whose name starts with it.
    for (const auto& e : log.Events("sound"))
      if (e["action"] == "play" && e["clip"].get<std::string>().rfind("click_sound", 0) == 0) ++n;
    return n;
  };
  // Counted before the tap, since the log still holds the sounds played earlier.
  const int clicked = clicks();
  Tap("PlayBtn");
  EXPECT_EQ(clicks(), clicked + 1) << "play clicks";
  EXPECT_NEAR(Until("scene-request", "LevelSelection"), 3.0, 3 * kFrame);
  EXPECT_TRUE(log.Events("interstitial-request").empty()) << "play never asks for an ad";
  engine.Tick(kFrame);
  ASSERT_EQ(engine.currentScene()->name(), "LevelSelection");

  Seconds(1.2);  // the level buttons have grown in
  Tap("Level_2");
  // Buttons are numbered from 1 and the stored choice from 0, so Level_2 gives 1.
  EXPECT_EQ(game::GameManager::Instance().selectedLevel, 1);
  Seconds(1);
  EXPECT_EQ(Writes(), (std::vector<std::string>{"hasClaimedAmbulanceGift=1", "Ambulance_2=1"}));
  Tap("OkBtn");  // closes the gift dialog
  Seconds(0.5);

  // From here the log covers only the ambulance choice, so the empty list of writes at the end
  // leaves out the two gift keys.
  log.Clear();
  Tap("AmbulanceBtn_2");
  EXPECT_EQ(game::GameManager::Instance().selAmbulance, 1);
  const double adAt = Until("interstitial-request", "");
  EXPECT_NEAR(adAt, 1.0, 3 * kFrame);
  // This wait starts at the ad request, so adding adAt measures from the tap: about 1 s to the ad
  // plus 2 s more makes 3 s.
  EXPECT_NEAR(Until("scene-request", "Assembling") + adAt, 3.0, 4 * kFrame);
  EXPECT_EQ(game::GameManager::Instance().selectedLevel, 1);

  EXPECT_EQ(Names("design"), std::vector<std::string>{"Ambulance_2"});
  EXPECT_TRUE(Writes().empty());
}

TEST_F(StartupPlaythrough, FreshInstallGivesNoGiftAndStartsTheFirstLevel) {
  ASSERT_TRUE(engine.LoadSceneNow(scenes::kFirstScene));
  // The splash takes about 6 s; the extra 0.1 s leaves room for the scene change.
  Seconds(6.1);
  Seconds(0.5);
  Tap("PlayBtn");
  Seconds(3.2);
  ASSERT_EQ(engine.currentScene()->name(), "LevelSelection");
  Seconds(1.2);
  Tap("Level_1");
  Seconds(1);
  Tap("AmbulanceBtn_1");
  // Zero would mean the request was logged before any waiting, and -1 that it never came; both
  // fail.
  EXPECT_GT(Until("scene-request", "Assembling"), 0);

  std::vector<std::string> progressions;
  for (const auto& e : log.Events("progression"))
    progressions.push_back(e["status"].get<std::string>() + " " + e["name"].get<std::string>());
  EXPECT_EQ(progressions, std::vector<std::string>{"start Level_1"});
  EXPECT_EQ(Names("design"), std::vector<std::string>{"Ambulance_1"});
  EXPECT_TRUE(Writes().empty()) << "a fresh install writes no stored key on the way";
  // The log is not cleared in this test, so this is the total for the whole way from the splash.
  EXPECT_EQ(log.Events("interstitial-request").size(), 1u);
  EXPECT_EQ(game::GameManager::Instance().selectedLevel, 0);
  EXPECT_EQ(game::GameManager::Instance().selAmbulance, 0);
}

}  // namespace
}  // namespace play
