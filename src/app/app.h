#pragma once
// The front end's entry point: runs the game in a window, or headless, from
// parsed options. The game plugs in through AppHooks; the app itself knows
// only the engine.
//
// Exit codes: 0 done, 1 a failed expect or a failure to start, 2 a bad
// script, an unknown scene or a missing folder to write into; 128 + the
// signal's number when Ctrl-C or SIGTERM stopped the run (130, 143).
#include <filesystem>
#include <functional>
#include <map>
#include <string>

#include "app/options.h"
#include "app/script.h"
#include "engine/engine.h"
#include "engine/math.h"
#include "engine/prefs.h"
#include "engine/scene.h"

namespace app {

// What a hook may use: alive from onStart to onStop.
struct AppContext {
  engine::Engine& engine;
  engine::PreferenceStore& prefs;
  const Options& options;
  std::filesystem::path dataDir;
  std::filesystem::path assetsDir;
  bool headless = false;
};

struct AppHooks {
  // Once the engine and the stored keys exist, before the first scene loads:
  // install the game's services here.
  std::function<void(AppContext&)> onStart;
  // Before the engine goes: take the services out again.
  std::function<void(AppContext&)> onStop;
  // Esc (and a phone's back key).
  std::function<void(engine::Engine&)> onEscape;
  // The game area's new size in pixels, after every change (and once at start).
  std::function<void(engine::Vec2)> onScreenSize;
  // `set FIELD VALUE` in scripts, with the values each field takes.
  ScriptSetters setters;
};

// `firstScene` empty: the table's first scene by name. An empty table runs
// the app's own demo scene.
int RunApp(const Options& options, engine::SceneTable scenes, std::string firstScene, AppHooks hooks = {});

// Parses the arguments and runs; what main() does.
int Main(int argc, char** argv, engine::SceneTable scenes, std::string firstScene, AppHooks hooks);

// Where a script's `shot FILE` goes.
std::filesystem::path ShotPath(const Options& options, const std::string& file);

}  // namespace app
