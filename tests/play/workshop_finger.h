#pragma once
// A finger on a real scene for the fueling and car-wash play-throughs: the
// scene table's engine at a chosen screen size, time driven frame by frame,
// presses, slides and lifts at objects' screen points, and what happened
// read back from the log and the fake services.
#include <gtest/gtest.h>

#include <functional>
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

class WorkshopFinger {
 public:
  static constexpr float kFrame = 1.f / 60.f;

  WorkshopFinger(int width, int height) : engine(scenes::MakeSceneTable()) {
    engine::Log::SetEchoToStderr(false);
    engine::Log::SetTimeSource([this] { return engine.Now(); });
    game::GameManager::ResetForTests();
    engine.System<engine::AudioSystem>().clips().SetSoundsFolder(AC_SOURCE_DIR "/assets/sounds");
    engine.System<engine::PointerInput>().SetScreenSize(static_cast<float>(width), static_cast<float>(height));
  }
  ~WorkshopFinger() {
    engine::Log::SetTimeSource(nullptr);
    game::GameManager::ResetForTests();
    engine::Log::SetEchoToStderr(true);
  }

  double Now() const { return engine.clock().time(); }
  void Frame() { engine.Tick(kFrame); }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
  }
  void For(double seconds) {
    const double end = Now() + seconds - 1e-6;
    while (Now() < end) Frame();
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

  engine::PointerInput& input() { return engine.System<engine::PointerInput>(); }
  void PressOn(const engine::GameObject* o) { PressAt(engine::ScreenPointOf(o)); }
  void PressAt(engine::Vec2 at) {
    finger = at;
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
  void SlideTo(const engine::GameObject* o, int frames = 20) { SlideTo(engine::ScreenPointOf(o), frames); }
  void Lift() {
    input().Release(0, finger.x, finger.y);
    Frame();
  }
  void Tap(const engine::GameObject* o) {
    PressOn(o);
    Lift();
  }

  // The first time an event of `kind` had `key` == `value`; -1 if never.
  double TimeOf(const std::string& kind, const std::string& key, const std::string& value) const {
    for (const auto& e : log.Events(kind))
      if (e.value(key, "") == value) return e["t"].get<double>();
    return -1;
  }
  // "start Name" / "complete Name" for every progression event, in order.
  std::vector<std::string> Progression() const {
    std::vector<std::string> out;
    for (const auto& e : services.gameAnalytics.events)
      if (e["kind"] == "progression") out.push_back(e["status"].get<std::string>() + " " + e["name"].get<std::string>());
    return out;
  }
  // How often `clip` was started so far.
  int Played(const std::string& clip) const {
    int n = 0;
    for (const auto& e : log.Events("sound"))
      if (e.value("clip", "") == clip && e.value("action", "") == "play") ++n;
    return n;
  }

  game::ScopedServices services;
  engine::LogCapture log;
  engine::Engine engine;
  engine::Vec2 finger;
};

}  // namespace play
