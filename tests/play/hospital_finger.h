#pragma once
// The finger and the clock of the hospital rooms' play-throughs: the real
// scene table, the game clock advanced a frame at a time, the child's face
// recorded at every change, and presses, slides and lifts on named objects.
// `Run` is the test's parameter; it names at least `width`, `height`,
// `vibrationsKey`, and `pauseIn` and `pauseAfter`: a run that names a tool
// in `pauseIn` opens the pause panel `pauseAfter` seconds into that tool's
// work, holds it open for three seconds and plays on.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "game/interaction/home_flight.h"
#include "engine/audio_system.h"
#include "engine/engine.h"
#include "engine/hint_animation.h"
#include "engine/log.h"
#include "engine/pointer_input.h"
#include "game/core/game_manager.h"
#include "game/core/services.h"
#include "game/core/ui_manager.h"
#include "scenes/scene_table.h"

namespace play {

template <class Room, class Run>
class HospitalFinger : public ::testing::TestWithParam<Run> {
 protected:
  using GameObject = engine::GameObject;
  using Vec2 = engine::Vec2;
  static constexpr float kFrame = 1.f / 60.f;

  HospitalFinger() : engine(scenes::MakeSceneTable()) {
    engine::Log::SetEchoToStderr(false);
    // Every logged event carries the game-clock moment it happened at.
    engine::Log::SetTimeSource([this] { return engine.Now(); });
    game::GameManager::ResetForTests();
    const Run& run = this->GetParam();
    engine.template System<engine::AudioSystem>().clips().SetSoundsFolder(AC_SOURCE_DIR "/assets/sounds");
    engine.template System<engine::PointerInput>().SetScreenSize(static_cast<float>(run.width),
                                                                 static_cast<float>(run.height));
    services.prefs.SetInt("vibrations", run.vibrationsKey);
  }
  void TearDown() override {
    if (this->GetParam().pauseIn) {
      EXPECT_TRUE(pausedOnce) << "the pause panel never came";
    }
  }
  ~HospitalFinger() override {
    engine::Log::SetTimeSource(nullptr);
    game::GameManager::ResetForTests();
    engine::Log::SetEchoToStderr(true);
  }

  double Now() const { return engine.clock().time(); }
  void Frame() {
    engine.Tick(kFrame);
    if (room && (faces.empty() || faces.back() != room->CurrentFace())) faces.push_back(room->CurrentFace());
    PauseIfDue();
  }
  // The pause panel in the middle of a step stops the room's clock: nothing
  // of the step happens while it is open, and the step ends as many seconds
  // of play after its start as it would have without the pause.
  void PauseIfDue() {
    const Run& run = this->GetParam();
    if (!run.pauseIn || pausedOnce) return;
    const double matched = TimeOf("tool-match", "tool", run.pauseIn);
    if (matched < 0 || Now() < matched + run.pauseAfter) return;
    pausedOnce = true;
    game::UiManager* ui = game::UiManager::instance.Get();
    ASSERT_NE(ui, nullptr);
    const double at = Now();
    const size_t steps = Steps().size();
    const std::string face = room ? room->CurrentFace() : "";
    ui->OpenPauseDialogue();
    for (int i = 0; i < 180; ++i) engine.Tick(kFrame);
    EXPECT_TRUE(ui->pausePanel->activeInHierarchy());
    EXPECT_EQ(Now(), at) << "the game clock ran under the pause panel";
    EXPECT_EQ(Steps().size(), steps) << "a step ended under the pause panel";
    if (room) {
      EXPECT_EQ(room->CurrentFace(), face);
    }
    ui->OnClickContinue_PauseD();
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
  }
  // Runs frames until `done` holds; false after `limit` seconds.
  bool Until(const std::function<bool()>& done, double limit = 15) {
    const double end = Now() + limit;
    while (!done()) {
      if (Now() > end) return false;
      Frame();
    }
    return true;
  }
  void For(double seconds) {
    const double end = Now() + seconds;
    while (Now() < end - 1e-9) Frame();
  }

  std::vector<std::string> Steps() const {
    std::vector<std::string> steps;
    for (const auto& e : log.Events("treatment")) steps.push_back(e["step"]);
    return steps;
  }
  bool Completed(const std::string& step) const {
    for (const std::string& s : Steps())
      if (s == step) return true;
    return false;
  }
  // Game times of every event of `kind` whose `key` is `value`.
  std::vector<double> TimesOf(const std::string& kind, const std::string& key, const std::string& value) const {
    std::vector<double> times;
    for (const auto& e : log.Events(kind))
      if (e.value(key, "") == value) times.push_back(e["t"].template get<double>());
    return times;
  }
  double TimeOf(const std::string& kind, const std::string& key, const std::string& value) const {
    const auto times = TimesOf(kind, key, value);
    return times.empty() ? -1 : times.front();
  }

  // "start Level_3_4Treatment" and the like, in the order reported.
  std::vector<std::string> Progression() const {
    std::vector<std::string> progression;
    for (const auto& e : services.gameAnalytics.events)
      if (e["kind"] == "progression")
        progression.push_back(e["status"].template get<std::string>() + " " + e["name"].template get<std::string>());
    return progression;
  }
  // The room switches to the car wash 2.5 s after its last step
  // (`lastStepDone`): the switch's interstitial comes 1 s into the loading
  // bar (`switchAdAt`) and the scene request when the bar is full, 3 s in.
  // The level-complete burst goes off 0.5 s after the last step, the party
  // poppers 1 s and 2.5 s after the switch.
  void ExpectCarWashFollows(double lastStepDone, double switchAdAt) {
    const double switchAt = lastStepDone + 2.5;
    EXPECT_NEAR(switchAdAt - switchAt, 1.0, 1e-4);
    const double requestAt = TimeOf("scene-request", "name", "CarWash");
    ASSERT_GE(requestAt, 0) << "no request for the car wash";
    EXPECT_NEAR(requestAt - switchAt, 3.0, 1e-4);
    std::vector<double> bursts;
    for (const auto& e : log.Events("particles")) {
      const std::string object = e.value("object", "");
      const bool big = object == "PartyPopperLeftBurst" || object == "PartyPopperRightBurst" || object == "ConfettiRain";
      const double t = e["t"].template get<double>();
      // A popper's partner in the other corner answers a frame later.
      if (big && e.value("action", "") == "play" && (bursts.empty() || t - bursts.back() > 0.1)) bursts.push_back(t);
    }
    ASSERT_EQ(bursts.size(), 3u) << "the level-complete burst and the two party poppers";
    EXPECT_NEAR(bursts[0] - lastStepDone, 0.5, 1e-4);
    EXPECT_NEAR(bursts[1] - switchAt, 1.0, 1e-4);
    EXPECT_NEAR(bursts[2] - switchAt, 2.5, 1e-4);
  }

  engine::PointerInput& input() { return engine.template System<engine::PointerInput>(); }
  void PressAt(Vec2 at) {
    finger = at;
    input().Press(0, finger.x, finger.y);
    Frame();
  }
  void PressOn(GameObject* o) { PressAt(engine::ScreenPointOf(o)); }
  void SlideTo(Vec2 to, int frames = 20) {
    const Vec2 from = finger;
    for (int i = 1; i <= frames; ++i) {
      finger = from + (to - from) * (static_cast<float>(i) / frames);
      input().Move(0, finger.x, finger.y);
      Frame();
    }
  }
  void Lift() {
    input().Release(0, finger.x, finger.y);
    Frame();
  }
  void Tap(GameObject* o) {
    PressOn(o);
    Lift();
  }
  // The room has offered `tool`: its tray has settled and it invites the drag.
  virtual bool Offered(GameObject* tool) {
    return Until([tool] {
      auto* hint = tool->template GetComponent<engine::HintAnimation>();
      return tool->activeInHierarchy() && hint && hint->isOn();
    });
  }

  // The injection picked up and let go half way to the arm: it shows the
  // point indicator while held, and goes back to its tray with the drag
  // indicator and the `sad` face again.
  void LetTheInjectionGoHalfWay(const std::string& sad) {
    GameObject* injection = room->injection.Get();
    ASSERT_TRUE(Offered(injection));
    EXPECT_TRUE(room->injectionDragInd->activeSelf());
    PressOn(injection);
    EXPECT_TRUE(room->injectionPointInd->activeSelf());
    EXPECT_FALSE(room->injectionDragInd->activeSelf());
    SlideTo((finger + engine::ScreenPointOf(room->injectionPoint.Get())) * 0.5f);
    Lift();
    EXPECT_EQ(room->CurrentFace(), sad);
    EXPECT_TRUE(room->injectionDragInd->activeSelf());
    For(game::HomeFlight::kSeconds);
    EXPECT_EQ(injection->anchoredPosition(), (Vec2{0, 0}));
  }

  game::ScopedServices services;
  engine::LogCapture log;
  engine::Engine engine;
  // A handle: once the car wash is a scene of its own, the room goes.
  engine::Ref<Room> room;
  std::vector<std::string> faces;  // every change of the child's face, in order
  Vec2 finger;
  bool pausedOnce = false;
};

}  // namespace play
