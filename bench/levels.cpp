// How much faster than real time the whole game plays headless: the three
// level scripts, one after another in one process from a fresh install, with
// the desktop's services and no pictures. The rate counter is game seconds
// played per wall second.
#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>

#include "app/app.h"
#include "app/default_scenes.h"
#include "app/json_log.h"
#include "app/mixer_output.h"
#include "app/options.h"
#include "app/script.h"
#include "app/script_runner.h"
#include "engine/audio_system.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/pointer_input.h"
#include "engine/prefs.h"
#include "game/core/game_manager.h"
#include "scenes/scene_table.h"

namespace {

constexpr float kFrame = 1.f / 60.f;

std::vector<app::ScriptCommand> LevelScript(int level) {
  std::ifstream in(AC_SOURCE_DIR "/scripts/levels/level" + std::to_string(level) + ".txt");
  std::ostringstream s;
  s << in.rdbuf();
  return app::ParseScript(s.str()).commands;
}

using LevelScripts = std::vector<app::ScriptCommand>[3];

// What a benchmark watches while the levels play: `started` once the engine
// is made (before the first scene), `frame` after every frame of level `n`
// (0, 1, 2), `stopping` before the engine goes.
struct PlayWatch {
  std::function<void(engine::Engine&)> started;
  std::function<void(int level)> frame;
  std::function<void()> stopping;
};

// A fresh install playing the three level scripts one after another, as
// headless runs do. With `boundedLogs` each level keeps only the log lines its
// expects look for, as a script run does; else one recorder keeps them all.
// False when a script did not finish cleanly; the game time played is added.
bool PlayFreshInstall(const LevelScripts& scripts, bool boundedLogs, double* gameSeconds,
                      const PlayWatch& watch = {}) {
  game::GameManager::ResetForTests();
  app::Options options;
  options.headless = true;
  engine::MemoryPreferenceStore prefs;
  app::LogRecorder shared;
  engine::Engine engine(scenes::MakeSceneTable(), 1);
  engine.System<engine::AudioSystem>().clips().SetSoundsFolder(AC_SOURCE_DIR "/assets/sounds");
  if (watch.started) watch.started(engine);
  app::AppHooks hooks = app::DefaultHooks();
  app::AppContext context{engine, prefs, options, {}, AC_SOURCE_DIR "/assets", true};
  hooks.onStart(context);
  engine.System<engine::PointerInput>().SetScreenSize(1280, 720);
  hooks.onScreenSize({1280, 720});
  bool ok = true;
  int level = 0;
  for (const auto& commands : scripts) {
    std::optional<app::LogRecorder> own;
    if (boundedLogs) own.emplace(app::ScriptRunner::TextsLookedFor(commands));
    app::ScriptRunner runner(engine, commands,
                             {.prefs = &prefs, .setters = hooks.setters, .report = [](const std::string&) {},
                              .log = own ? &*own : &shared});
    engine.LoadSceneNow("MainMenu");
    const double start = engine.Now();
    while (!runner.finished() && engine.Now() - start < 900) {
      runner.Update(kFrame);
      engine.Tick(kFrame);
      if (watch.frame) watch.frame(level);
    }
    ok = ok && runner.finished() && runner.exitCode() == 0;
    if (gameSeconds) *gameSeconds += engine.Now() - start;
    ++level;
  }
  if (watch.stopping) watch.stopping();
  hooks.onStop(context);
  return ok;
}

void BM_ThreeLevels(benchmark::State& state) {
  engine::Log::SetEchoToStderr(false);
  const LevelScripts scripts = {LevelScript(1), LevelScript(2), LevelScript(3)};
  double gameSeconds = 0;
  bool ok = true;
  for (auto _ : state) ok = PlayFreshInstall(scripts, false, &gameSeconds) && ok;
  if (!ok) state.SkipWithError("a level script did not finish cleanly");
  state.counters["game_s_per_wall_s"] = benchmark::Counter(gameSeconds, benchmark::Counter::kIsRate);
  state.counters["game_s"] = benchmark::Counter(gameSeconds, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_ThreeLevels)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

// Resident memory now, from the kernel's count of this process's pages.
double ResidentMB() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0, resident = 0;
  statm >> pages >> resident;
  return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1 << 20);
}

// Memory of headless play in one process: the three levels from a fresh
// install, then again and again to 51 levels, each level with its own
// recorder that keeps what its expects look for, as a script run does.
// peak_MB is the process's high-water mark, so run it alone:
// --benchmark_filter=LevelsMemory.
void BM_LevelsMemory(benchmark::State& state) {
  engine::Log::SetEchoToStderr(false);
  const LevelScripts scripts = {LevelScript(1), LevelScript(2), LevelScript(3)};
  double afterThree = 0, afterAll = 0;
  bool ok = true;
  for (auto _ : state) {
    for (int round = 0; round < 17; ++round) {
      ok = PlayFreshInstall(scripts, true, nullptr) && ok;
      if (round == 0) afterThree = ResidentMB();
    }
    afterAll = ResidentMB();
  }
  if (!ok) state.SkipWithError("a level script did not finish cleanly");
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  state.counters["rss_after_3_MB"] = afterThree;
  state.counters["rss_after_51_MB"] = afterAll;
  state.counters["peak_MB"] = usage.ru_maxrss / 1024.0;
}
BENCHMARK(BM_LevelsMemory)->Unit(benchmark::kMillisecond)->Iterations(1);

// What the sounds hold in memory through the three levels, played with a
// real mixer: SDL's disk driver writing to /dev/null as fast as it can, so
// the mixer is never behind the game's clock (a sound the game counts as
// ended has ended in the mixer too, as in real play). Per level: the bytes
// held at its end and at its peak, as a ratio to the anchor, every clip of
// the sounds folder at its file's size.
void BM_SoundMemory(benchmark::State& state) {
  engine::Log::SetEchoToStderr(false);
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", "/dev/null", 1);
  setenv("SDL_DISKAUDIODELAY", "0", 1);
  const LevelScripts scripts = {LevelScript(1), LevelScript(2), LevelScript(3)};
  double files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(AC_SOURCE_DIR "/assets/sounds"))
    if (entry.path().extension() == ".wav") files += static_cast<double>(entry.file_size());
  size_t peak[3] = {}, end[3] = {}, pitchedPeak = 0;
  bool ok = true, opened = true;
  for (auto _ : state) {
    app::MixerOutput mixer;
    PlayWatch watch;
    watch.started = [&](engine::Engine& engine) {
      opened = mixer.Open(engine.System<engine::AudioSystem>(), AC_SOURCE_DIR "/assets/sounds") && opened;
    };
    watch.frame = [&](int level) {
      const app::MixerOutput::Held h = mixer.held();
      peak[level] = std::max(peak[level], h.bytes());
      end[level] = h.bytes();
      pitchedPeak = std::max(pitchedPeak, h.pitchedBytes);
    };
    watch.stopping = [&] { mixer.Close(); };
    ok = PlayFreshInstall(scripts, true, nullptr, watch) && ok;
  }
  if (!opened) state.SkipWithError("no sound device, not even SDL's disk driver");
  if (!ok) state.SkipWithError("a level script did not finish cleanly");
  const double mb = 1 << 20;
  state.counters["sound_files_MB"] = files / mb;
  for (int level = 0; level < 3; ++level) {
    const std::string n = std::to_string(level + 1);
    state.counters["level" + n + "_end_MB"] = static_cast<double>(end[level]) / mb;
    state.counters["level" + n + "_peak_MB"] = static_cast<double>(peak[level]) / mb;
    state.counters["level" + n + "_peak_x_files"] = static_cast<double>(peak[level]) / files;
  }
  state.counters["pitched_peak_MB"] = static_cast<double>(pitchedPeak) / mb;
}
BENCHMARK(BM_SoundMemory)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
