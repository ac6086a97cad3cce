#pragma once
// A finger on one of the real accident scenes, headless: the scene table's
// builder, the chosen screen size, in-memory services, frames of 1/60 s and
// what happened read back from the log.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/audio_system.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/pointer_input.h"
#include "engine/ui_screen.h"
#include "game/accident/accident_controller.h"
#include "game/core/game_manager.h"
#include "game/core/services.h"
#include "scenes/scene_table.h"

namespace play {

struct ScreenShape {
  const char* name;
  int width, height;
};
inline void PrintTo(const ScreenShape& s, std::ostream* os) { *os << s.name; }

inline constexpr ScreenShape kAccidentShapes[] = {
    {"Tablet4x3", 1024, 768}, {"Wide16x9", 1920, 1080}, {"Phone20x9", 2340, 1080}};

class AccidentRig {
 public:
  static constexpr float kFrame = 1.f / 60.f;

  explicit AccidentRig(ScreenShape shape) : engine(scenes::MakeSceneTable()) {
    engine::Log::SetEchoToStderr(false);
    engine::Log::SetTimeSource([this] { return engine.Now(); });
    game::GameManager::ResetForTests();
    engine.System<engine::AudioSystem>().clips().SetSoundsFolder(AC_SOURCE_DIR "/assets/sounds");
    input().SetScreenSize(static_cast<float>(shape.width), static_cast<float>(shape.height));
  }
  ~AccidentRig() {
    engine::Log::SetTimeSource(nullptr);
    game::GameManager::ResetForTests();
    engine::Log::SetEchoToStderr(true);
  }

  engine::PointerInput& input() { return engine.System<engine::PointerInput>(); }
  double Now() const { return engine.clock().time(); }
  void Frame() { engine.Tick(kFrame); }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
  }
  void Seconds(double s) { Frames(static_cast<int>(s / kFrame + 0.5)); }
  // Runs frames until `done`; false after `limit` seconds of game time.
  bool Until(const std::function<bool()>& done, double limit = 20) {
    const double end = engine.clock().unscaledTime() + limit;
    while (!done()) {
      if (engine.clock().unscaledTime() > end) return false;
      Frame();
    }
    return true;
  }

  // --- The finger.
  void PressOn(const engine::GameObject* o) {
    finger = engine::ScreenPointOf(o);
    input().Press(0, finger.x, finger.y);
    Frame();
  }
  void SlideTo(engine::Vec2 to, int frames = 20) {
    const engine::Vec2 from = finger;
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
  // Picks `what` up, carries it onto `onto` and lets go.
  void Carry(const engine::GameObject* what, const engine::GameObject* onto) {
    PressOn(what);
    SlideTo(engine::ScreenPointOf(onto));
    Lift();
  }
  // Holds the finger on `button` for `seconds`, then lifts it.
  void Hold(const engine::GameObject* button, double seconds) {
    PressOn(button);
    Seconds(seconds);
    Lift();
  }

  // True when the whole rectangle of `o` lies on the screen (a hair of slack
  // for pulses and rounding): what a child must reach is never cut off.
  bool WhollyOnScreen(const engine::GameObject* o) {
    const engine::Vec2 screen = engine.System<engine::Screen>().size();
    const float halfY = engine::Screen::kViewHeight / 2, halfX = halfY * screen.x / screen.y;
    const float slack = halfY * 0.02f;
    const engine::Vec2 h = o->size / 2;
    for (const engine::Vec2 corner : {engine::Vec2{-h.x, -h.y}, {h.x, -h.y}, {h.x, h.y}, {-h.x, h.y}}) {
      const engine::Vec2 p = o->TransformPoint(corner);
      if (p.x < -halfX - slack || p.x > halfX + slack || p.y < -halfY - slack || p.y > halfY + slack) return false;
    }
    return true;
  }

  // --- The log.
  std::vector<std::string> Steps() const {
    std::vector<std::string> out;
    for (const auto& e : log.Events("accident")) out.push_back(e["step"]);
    return out;
  }
  std::vector<std::string> Acts() const {
    std::vector<std::string> out;
    for (const auto& e : log.Events("accident-act")) out.push_back(e["act"]);
    return out;
  }
  int Count(const std::string& step) const {
    int n = 0;
    for (const auto& e : log.Events("accident"))
      if (e["step"] == step) ++n;
    return n;
  }
  bool Did(const std::string& step) const { return Count(step) > 0; }
  double TimeOf(const std::string& step) const {
    for (const auto& e : log.Events("accident"))
      if (e["step"] == step) return e["t"].get<double>();
    return -1;
  }
  std::vector<std::string> SceneRequests() const {
    std::vector<std::string> out;
    for (const auto& e : log.Events("scene-request")) out.push_back(e["name"]);
    return out;
  }
  std::vector<std::string> Progression() const {
    std::vector<std::string> out;
    for (const auto& e : services.gameAnalytics.events)
      if (e["kind"] == "progression")
        out.push_back(e["status"].get<std::string>() + " " + e["name"].get<std::string>());
    return out;
  }

  game::ScopedServices services;
  engine::LogCapture log;
  engine::Engine engine;
  engine::Vec2 finger;
};

// Where the road stands, along its own parent's x.
inline float RoadX(const game::AccidentController& c) { return c.background->localPosition.x; }

}  // namespace play
