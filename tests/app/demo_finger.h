#pragma once
// A real scene played by its demo's own lines up to a step, then by the
// test's finger: the scene table at 1920 x 1080, the game clock advanced a
// frame at a time.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "app/script.h"
#include "app/script_runner.h"
#include "play/workshop_finger.h"

namespace demo_finger {

// The demo's lines up to `upTo` (all of them for null), without its
// pictures, its checks and its game-state lines (the case sets the level).
// `upTo` itself is played unless `before` is set.
inline std::string DemoPrefix(const char* demo, const char* upTo, bool before = false) {
  std::ifstream in(std::string(AC_SOURCE_DIR "/scripts/demo/") + demo + ".txt");
  EXPECT_TRUE(in) << demo;
  std::string out, line;
  bool reached = upTo && std::string(upTo).empty();
  while (!reached && std::getline(in, line)) {
    if (upTo && line == upTo) {
      reached = true;
      if (before) break;
    }
    if (line.rfind("shot ", 0) == 0 || line.rfind("expect", 0) == 0 || line.rfind("set ", 0) == 0) continue;
    out += line + "\n";
  }
  if (upTo) {
    EXPECT_TRUE(reached) << "no line \"" << upTo << "\" in " << demo;
  }
  return out;
}

class DemoFinger : public play::WorkshopFinger {
 public:
  DemoFinger(const char* scene, int level) : WorkshopFinger(1920, 1080) {
    game::GameManager& gm = game::GameManager::Instance();
    gm.selectedLevel = level;
    gm.hasUsedCustomSirenNTyres = true;
    services.prefs.SetInt("hasUnlockedNewRoad", 1);
    EXPECT_TRUE(engine.LoadSceneNow(scene));
    Frame();
  }

  // Plays `text`; false (with the runner's reports) when it did not end well.
  bool Play(const std::string& text, double limit = 300) {
    const auto script = app::ParseScript(text);
    EXPECT_TRUE(script.ok()) << ::testing::PrintToString(script.errors);
    app::ScriptHooks hooks;
    hooks.prefs = &services.prefs;
    hooks.report = [this](const std::string& m) { reports.push_back(m); };
    app::ScriptRunner runner(engine, script.commands, hooks);
    runner.RunLeadingSettings();
    const double end = Now() + limit;
    while (!runner.finished() && Now() < end) {
      runner.Update(kFrame);
      engine.Tick(kFrame);
    }
    return runner.finished() && runner.exitCode() == 0;
  }

  std::vector<std::string> reports;
};

}  // namespace demo_finger
