// The soak: random fingers on every scene of the game, for as long as asked.
//
//   soak [--seed N] [--events N] [--scene NAME|all] [--trace]
//
// Each scene starts fresh (new engine, new stand-in services, a clean game
// state) and gets --events random inputs: taps, presses, drags and lifts at
// random places and on random live objects, random waits, pause and resume,
// lost focus and resizes. Scenes the game switches to along the way are
// played on for a while, then the finger goes back to the scene under test.
// A scene whose seed is odd is played with the tap-to-place assist on, so
// random taps pick tools up and carry them off too. The run is reproducible
// from its seed; when it dies (a sanitizer report, a crash, a hang) it prints
// the seed and the last inputs first.
//
// After a scene's inputs, its demo script (the one in scripts/demo/ that
// names it with --scene) must still play to its end in the same run, without
// its pictures: random play may not leave the game unfinishable. Then it
// checks that no tween or timed routine is left waiting on an object that is
// gone. Exit status: 0 clean, 1 a check failed, 2 bad arguments, 3 a hang.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <map>
#include <random>
#include <string>
#include <vector>

#include <unistd.h>

// Only a sanitizer build links the sanitizer runtime that reports deaths.
#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/common_interface_defs.h>
#define AC_HAVE_SANITIZER_HOOK 1
#endif

#include "app/default_scenes.h"
#include "app/script.h"
#include "app/script_runner.h"
#include "engine/audio_system.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/object.h"
#include "engine/pointer_input.h"
#include "engine/scheduler.h"
#include "engine/tween.h"
#include "engine/ui_image.h"
#include "game/core/game_manager.h"
#include "game/core/services.h"
#include "game/interaction/tap_to_place.h"
#include "scenes/scene_table.h"

namespace {

constexpr float kFrame = 1.f / 60.f;
// A scene that has not ticked in this many real seconds is hung.
constexpr unsigned kHangSeconds = 120;

// The last inputs, kept in fixed buffers so a dying process can print them
// without allocating.
constexpr int kTrail = 48;
char g_trail[kTrail][160];
long g_trailCount = 0;
char g_where[200] = "starting";

void Note(const char* fmt, auto... args) {
  std::snprintf(g_trail[g_trailCount % kTrail], sizeof g_trail[0], fmt, args...);
  ++g_trailCount;
}

void WriteRaw(const char* s) {
  const ssize_t ignored = write(STDERR_FILENO, s, std::strlen(s));
  (void)ignored;
}

void DumpTrail() {
  WriteRaw("\nsoak: died during ");
  WriteRaw(g_where);
  WriteRaw("\nsoak: the last inputs, oldest first:\n");
  const long first = g_trailCount > kTrail ? g_trailCount - kTrail : 0;
  for (long i = first; i < g_trailCount; ++i) {
    WriteRaw("  ");
    WriteRaw(g_trail[i % kTrail]);
    WriteRaw("\n");
  }
}

extern "C" void OnFatalSignal(int sig) {
  DumpTrail();
  std::signal(sig, SIG_DFL);
  std::raise(sig);
}

extern "C" void OnHang(int) {
  WriteRaw("\nsoak: no progress for two minutes: a hang\n");
  DumpTrail();
  _exit(3);
}

struct Options {
  uint32_t seed = 1;
  long events = 2000;
  std::string scene = "all";
  bool trace = false;
};

bool ParseArgs(int argc, char** argv, Options& o) {
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    auto value = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
    if (a == "--seed" || a == "--events") {
      const char* v = value();
      char* end = nullptr;
      const unsigned long long n = v ? std::strtoull(v, &end, 10) : 0;
      if (!v || *end || n == 0 || n > 1'000'000'000ULL) {
        std::fprintf(stderr, "soak: %s wants a whole number from 1 to 1000000000\n", a.c_str());
        return false;
      }
      if (a == "--seed") o.seed = static_cast<uint32_t>(n);
      else o.events = static_cast<long>(n);
    } else if (a == "--scene") {
      const char* v = value();
      if (!v) return false;
      o.scene = v;
    } else if (a == "--trace") {
      o.trace = true;
    } else {
      std::fprintf(stderr, "usage: soak [--seed N] [--events N] [--scene NAME|all] [--trace]\n");
      return false;
    }
  }
  return true;
}

class Soak {
 public:
  Soak(const Options& options, const std::string& scene, uint32_t seed)
      : options_(options), scene_(scene), random_(seed), engine_(scenes::MakeSceneTable(), seed) {
    game::GameManager::ResetForTests();
    engine_.System<engine::AudioSystem>().clips().SetSoundsFolder(AC_SOURCE_DIR "/assets/sounds");
    Resize();
    game::SetTapToPlace(seed % 2 == 1);
    engine_.LoadSceneNow(scene);
  }
  ~Soak() { game::GameManager::ResetForTests(); }

  // Plays the inputs; false when a check failed.
  bool Run() {
    for (long i = 0; i < options_.events; ++i) {
      alarm(kHangSeconds);
      std::snprintf(g_where, sizeof g_where, "input %ld of scene %s", i,
                    engine_.currentScene() ? engine_.currentScene()->name().c_str() : "?");
      OneInput();
      BackToTheScene();
      if (options_.trace) std::fprintf(stderr, "%s\n", g_trail[(g_trailCount - 1) % kTrail]);
    }
    const bool demoOk = DemoStillPlays();
    alarm(0);
    return LeftNothingBehind() && demoOk;
  }

  std::vector<std::string> visited;

 private:
  void Frames(int n) {
    for (int k = 0; k < n; ++k) {
      engine_.Tick(kFrame);
      const std::string& name = engine_.currentScene() ? engine_.currentScene()->name() : std::string();
      if (visited.empty() || visited.back() != name) visited.push_back(name);
    }
  }
  float Uniform(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(random_); }
  int Int(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random_); }
  auto& Input() { return engine_.System<engine::PointerInput>(); }

  // A random place: on a random live object most of the time, anywhere else otherwise.
  engine::Vec2 Target() {
    if (Int(0, 3) > 0) {
      const std::vector<engine::GameObject*> all = engine::TouchableObjects(engine_);
      if (!all.empty()) {
        engine::GameObject* o = all[Int(0, static_cast<int>(all.size()) - 1)];
        const engine::Vec2 p = engine::ScreenPointOf(o);
        if (p.x == p.x && p.y == p.y) return p;
      }
    }
    return {Uniform(-20, width_ + 20), Uniform(-20, height_ + 20)};
  }

  void Resize() {
    static const engine::Vec2 kShapes[] = {{1024, 768}, {1280, 720}, {2340, 1080}, {800, 600}, {1920, 1080}};
    const engine::Vec2 s = kShapes[Int(0, 4)];
    width_ = s.x;
    height_ = s.y;
    Input().SetScreenSize(width_, height_);
  }

  void OneInput() {
    const int kind = Int(0, 99);
    if (kind < 35) {  // a tap
      const engine::Vec2 p = Target();
      Note("tap %.0f %.0f", p.x, p.y);
      Input().Press(0, p.x, p.y);
      Frames(Int(1, 6));
      Input().Release(0, p.x, p.y);
      Frames(1);
    } else if (kind < 65) {  // a drag from one place to another, maybe to a live object
      engine::Vec2 p = Target();
      const engine::Vec2 to = Target();
      const int steps = Int(2, 40);
      Note("drag %.0f %.0f to %.0f %.0f in %d", p.x, p.y, to.x, to.y, steps);
      Input().Press(0, p.x, p.y);
      Frames(1);
      const engine::Vec2 from = p;
      for (int s = 1; s <= steps; ++s) {
        p = from + (to - from) * (static_cast<float>(s) / steps);
        Input().Move(0, p.x, p.y);
        Frames(1);
      }
      if (Int(0, 9) > 0) {
        Input().Release(0, p.x, p.y);
        Frames(1);
      } else {
        Note("  (finger left down)");
      }
    } else if (kind < 70) {  // a second finger, or a lift with nothing held
      const engine::Vec2 p = Target();
      Note("finger %d at %.0f %.0f", Int(1, 2), p.x, p.y);
      Input().Press(1, p.x, p.y);
      Input().Release(0, p.x, p.y);
      Input().Release(1, p.x, p.y);
      Frames(1);
    } else if (kind < 88) {  // a wait
      const int frames = Int(1, 240);
      Note("wait %d frames", frames);
      Frames(frames);
    } else if (kind < 93) {  // pause and resume, as a phone call would
      const int frames = Int(0, 90);
      Note("pause for %d frames", frames);
      engine_.NotifyAppPaused();
      Frames(frames);
      engine_.NotifyAppResumed();
      Frames(1);
    } else if (kind < 97) {  // lost focus mid-touch
      Note("focus lost");
      Input().Cancel();
      Frames(1);
    } else {
      Resize();
      Note("resize %.0fx%.0f", width_, height_);
      Frames(1);
    }
  }

  // The demo that starts in this scene, played from a fresh load of it with
  // whatever the random play left in the stored keys and the game state.
  bool DemoStillPlays() {
    const std::string text = DemoFor(scene_);
    if (text.empty()) return true;
    app::ParsedScript script = app::ParseScript(text);
    std::erase_if(script.commands, [](const app::ScriptCommand& c) { return c.op == app::ScriptOp::Shot; });
    std::string problems;
    app::ScriptHooks hooks;
    hooks.prefs = &services_.prefs;
    hooks.setters = app::DefaultHooks().setters;
    hooks.report = [&](const std::string& m) { problems += "\n  " + m; };
    hooks.key = [this](const std::string& key) {
      if (key == "esc" || key == "back") app::DefaultHooks().onEscape(engine_);
    };
    app::ScriptRunner runner(engine_, script.commands, std::move(hooks));
    std::snprintf(g_where, sizeof g_where, "the demo of %s after the soak", scene_.c_str());
    Note("-- the demo of %s", scene_.c_str());
    Relaunch();
    Input().SetScreenSize(1280, 720);
    engine_.NotifyAppResumed();
    runner.RunLeadingSettings();
    engine_.LoadSceneNow(scene_);
    for (int frames = 0; !runner.finished() && frames < 60 * 900; ++frames) {
      runner.Update(kFrame);
      engine_.Tick(kFrame);
    }
    if (runner.finished() && runner.exitCode() == 0) return true;
    std::fprintf(stderr, "\nsoak: the demo of %s no longer plays to its end after the soak:%s\n", scene_.c_str(),
                 problems.c_str());
    return false;
  }

  static std::string DemoFor(const std::string& scene) {
    namespace fs = std::filesystem;
    const fs::path folder = fs::path(AC_SOURCE_DIR) / "scripts" / "demo";
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
      if (entry.path().extension() != ".txt") continue;
      std::ifstream in(entry.path());
      std::ostringstream text;
      text << in.rdbuf();
      if (text.str().find("--scene " + scene + "\n") != std::string::npos ||
          text.str().find("--scene " + scene + " ") != std::string::npos)
        return text.str();
    }
    return {};
  }

  // Random taps soon find the home and pause buttons; most of the time the
  // finger is brought back to the scene under test, so its deeper states get
  // their share of the inputs too.
  void BackToTheScene() {
    const engine::Scene* now = engine_.currentScene();
    if (!now || now->name() == scene_ || !engine_.pendingScene().empty() || Int(0, 3) == 0) return;
    Note("back to %s from %s", scene_.c_str(), now->name().c_str());
    Relaunch();
    engine_.LoadScene(scene_);
    Frames(1);
  }

  // The soak's own jumps between scenes skip the buttons that undo a pause,
  // so it undoes it itself, as a fresh start of the app would.
  void Relaunch() {
    Input().Cancel();
    engine_.clock().SetTimeScale(1.f);
    engine_.System<engine::AudioSystem>().SetMasterVolume(1.f);
  }

  // Once the scene is gone, nothing may still wait on it.
  bool LeftNothingBehind() {
    Input().Cancel();
    engine_.sceneTable().Add("SoakEmpty", [](engine::Scene&) {});
    engine_.LoadScene("SoakEmpty");
    Frames(3);
    const size_t tweens = engine_.tweens().OrphanCount();
    const size_t routines = engine_.scheduler().OrphanCount();
    if (tweens || routines) {
      std::fprintf(stderr, "soak: %zu tweens and %zu routines still wait on objects that are gone\n", tweens,
                   routines);
      return false;
    }
    return true;
  }

  const Options& options_;
  const std::string scene_;
  std::mt19937 random_;
  game::ScopedServices services_;
  engine::Engine engine_;
  float width_ = 1280, height_ = 720;
};

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (!ParseArgs(argc, argv, options)) return 2;

  std::vector<std::string> scenes = scenes::MakeSceneTable().Names();
  if (options.scene != "all") {
    bool known = false;
    for (const auto& s : scenes) known = known || s == options.scene;
    if (!known) {
      std::fprintf(stderr, "soak: there is no scene \"%.60s\"\n", options.scene.c_str());
      return 2;
    }
    scenes = {options.scene};
  }

  std::signal(SIGSEGV, OnFatalSignal);
  std::signal(SIGABRT, OnFatalSignal);
  std::signal(SIGFPE, OnFatalSignal);
  std::signal(SIGALRM, OnHang);
#ifdef AC_HAVE_SANITIZER_HOOK
  __sanitizer_set_death_callback(DumpTrail);
#endif
  engine::Log::SetEchoToStderr(false);

  std::printf("soak: seed %u, %ld inputs a scene, %zu scenes\n", options.seed, options.events, scenes.size());
  int failed = 0;
  for (size_t i = 0; i < scenes.size(); ++i) {
    // Each scene gets its own seed from the run's, so one scene can be replayed alone.
    const uint32_t seed = options.seed + static_cast<uint32_t>(i) * 7919u;
    std::printf("soak: %s (seed %u)", scenes[i].c_str(), seed);
    std::fflush(stdout);
    Note("-- scene %s, seed %u", scenes[i].c_str(), seed);
    Soak soak(options, scenes[i], seed);
    const bool ok = soak.Run();
    // Where the fingers got to: each scene once, with how often it was entered.
    std::map<std::string, int> entered;
    for (const auto& v : soak.visited)
      if (v != "SoakEmpty") ++entered[v];
    std::string route;
    for (const auto& [name, times] : entered)
      route += (route.empty() ? "" : ", ") + name + (times > 1 ? " x" + std::to_string(times) : "");
    std::printf(": %s; played %s\n", ok ? "clean" : "FAILED", route.c_str());
    if (!ok) ++failed;
  }
  std::printf("soak: %ld inputs, %s\n", options.events * static_cast<long>(scenes.size()),
              failed ? "some scenes FAILED" : "no faults");
  return failed ? 1 : 0;
}
