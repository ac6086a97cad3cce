// The game in a window against a bare SDL window with the same renderer, both
// as fresh processes: peak memory while the boy's room plays for three
// seconds, through the whole first level and through five minutes of random
// touches (game time, every frame drawn), and the wall time from start to the
// first frame shown and out again. Memory is the kernel's high-water mark of
// each process (RSS, code pages of the libraries included) and the peak of its
// private memory (anonymous and shared pages, polled every millisecond): the
// pages that are the program's own, which a tablet counts against its budget,
// while the clean code pages of the GL driver and the libraries are shared and
// dropped under pressure. The bare window is this program started again with
// --bare-window; the level and the touches are this program too (--play), the
// game's own session stepped frame by frame on the game clock. Needs a display
// (DISPLAY or WAYLAND_DISPLAY); on a machine without one, `xvfb-run
// bench_app_window` serves.
//
// The plays (the whole level, the touches) are spawned with LP_PERF=no_shade:
// a GL in software (Mesa's llvmpipe, as under xvfb) then leaves out colouring
// the pixels, most of a frame's time there, while every texture is still
// uploaded and every draw still issued, binned and presented. Through the
// first level at 1920x1080 the private memory stays within 0.4 MB (132.9
// against 133.3 MB) and the peak RSS is 3 MB lower (208.7 against 211.7 MB:
// the GL compiler's code pages for colouring go untouched), in half to a
// quarter of the time. Other drivers ignore it; the boy's room's three
// seconds and the start, which run on the wall clock, run without it.
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <random>
#include <sstream>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "app/app.h"
#include "app/app_session.h"
#include "app/default_scenes.h"
#include "app/frame_step.h"
#include "app/options.h"
#include "app/start_marks.h"
#include "engine/engine.h"
#include "engine/object.h"
#include "engine/pointer_input.h"
#include "engine/ui_image.h"

extern char** environ;

namespace {

std::filesystem::path Self() {
  char self[4096] = {};
  const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
  return std::string(self, n > 0 ? static_cast<size_t>(n) : 0);
}

// A window like the game's: the renderer it asks for first, software when
// that fails, cleared and shown each frame for `seconds`.
int BareWindow(int width, int height, double seconds) {
  app::StartMark("main");
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return 1;
  app::StartMark("sdl-video");
  SDL_Window* window = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                        SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!window) return 1;
  SDL_Renderer* r = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
  if (!r) r = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  if (!r) return 1;
  app::StartMark("sdl-renderer");
  const Uint64 start = SDL_GetPerformanceCounter();
  do {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
    }
    SDL_SetRenderDrawColor(r, 0x26, 0x32, 0x38, 0xFF);
    SDL_RenderClear(r);
    SDL_RenderPresent(r);
    app::StartMark("presented");
    SDL_Delay(16);
  } while ((SDL_GetPerformanceCounter() - start) / static_cast<double>(SDL_GetPerformanceFrequency()) < seconds);
  SDL_DestroyRenderer(r);
  app::StartMark("renderer-gone");
  SDL_DestroyWindow(window);
  SDL_Quit();
  app::StartMark("sdl-quit");
  return 0;
}

// Random fingers as a child's: taps and drags, mostly on live objects, and
// pauses between them; a fixed seed, so every run plays the same.
class Fingers {
 public:
  explicit Fingers(app::AppSession& session) : session_(session), random_(7) {}
  // The next frame's touch, if any.
  void Step() {
    engine::PointerInput& input = session_.pointer();
    if (waitFrames_ > 0) {
      --waitFrames_;
      return;
    }
    if (dragFrames_ > 0) {
      at_ = at_ + (to_ - at_) * (1.f / static_cast<float>(dragFrames_));
      input.Move(0, at_.x, at_.y);
      if (--dragFrames_ == 0) {
        input.Release(0, at_.x, at_.y);
        waitFrames_ = Int(0, 30);
      }
      return;
    }
    const int kind = Int(0, 9);
    at_ = Target();
    input.Press(0, at_.x, at_.y);
    if (kind < 5) {
      dragFrames_ = 0;
      input.Release(0, at_.x, at_.y);
      waitFrames_ = Int(2, 60);
    } else if (kind < 9) {
      to_ = Target();
      dragFrames_ = Int(5, 60);
    } else {
      input.Release(0, at_.x, at_.y);
      waitFrames_ = Int(60, 300);
    }
  }

 private:
  int Int(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random_); }
  engine::Vec2 Target() {
    engine::Engine& engine = session_.engine();
    const engine::Vec2 area = session_.viewport().gameSize;
    if (Int(0, 3) > 0) {
      const std::vector<engine::GameObject*> all = engine::TouchableObjects(engine);
      if (!all.empty()) {
        const engine::Vec2 p = engine::ScreenPointOf(all[Int(0, static_cast<int>(all.size()) - 1)]);
        if (p.x == p.x && p.y == p.y) return p;
      }
    }
    return {static_cast<float>(Int(0, static_cast<int>(area.x))), static_cast<float>(Int(0, static_cast<int>(area.y)))};
  }

  app::AppSession& session_;
  std::mt19937 random_;
  engine::Vec2 at_, to_;
  int waitFrames_ = 60, dragFrames_ = 0;
};

// The game in a window, stepped on the game clock with every frame drawn:
// the first level's script from the start, or random touches for `seconds`
// from the start. Exit status 0 when the level played to its end.
int Play(int width, int height, const std::string& what, double seconds) {
  // As the game's own start does.
  mallopt(M_MMAP_THRESHOLD, 256 * 1024);
  const std::string data = (std::filesystem::temp_directory_path() / ("ac-bench-p-" + std::to_string(getpid()))).string();
  std::vector<std::string> args = {"--size", std::to_string(width) + "x" + std::to_string(height), "--data-dir", data,
                                   "--seed", "1"};
  if (what == "level") {
    args.insert(args.end(), {"--script", AC_SOURCE_DIR "/scripts/levels/level1.txt"});
  } else {
    std::ostringstream s;
    s << seconds;
    args.insert(args.end(), {"--for", s.str()});
  }
  const app::ParseResult parsed = app::ParseCommandLine(args);
  if (!parsed.ok()) return 2;
  int code = 1;
  {
    app::AppSession session(parsed.options, app::DefaultScenes(), app::DefaultFirstScene(), app::DefaultHooks());
    if (session.Open() == 0) {
      Fingers fingers(session);
      int result = 0;
      for (;;) {
        SDL_PumpEvents();
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        session.FollowScreen();
        if (what != "level") fingers.Step();
        const app::FrameResult r = app::StepFrame(session, app::kFixedFrame);
        if (!r.running) {
          result = r.exitCode;
          break;
        }
      }
      code = session.Close(result);
    }
  }
  std::filesystem::remove_all(data);
  return code;
}

struct Run {
  bool ok = false;
  double maxRssMB = 0;
  double privateMB = 0;  // the peak of anonymous and shared pages
  double wallMs = 0;
};

// Resident pages of `pid` not backed by a file, in MB; 0 once it is gone.
double PrivateMB(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  double kb = 0;
  while (std::getline(status, line))
    if (line.rfind("RssAnon:", 0) == 0 || line.rfind("RssShmem:", 0) == 0) kb += std::atof(line.c_str() + 9);
  return kb / 1024;
}

// The environment of this process with `extra` ("NAME=value") set over it.
std::vector<std::string> EnvironmentWith(const std::vector<std::string>& extra) {
  std::vector<std::string> out;
  for (char** e = environ; *e; ++e) {
    const std::string entry = *e;
    const std::string name = entry.substr(0, entry.find('=') + 1);
    if (std::none_of(extra.begin(), extra.end(), [&](const std::string& x) { return x.rfind(name, 0) == 0; }))
      out.push_back(entry);
  }
  out.insert(out.end(), extra.begin(), extra.end());
  return out;
}

// The plays: the software GL's pixel colouring left out (see the top).
const std::vector<std::string> kPlayEnv = {"LP_PERF=no_shade"};

Run Spawn(std::vector<std::string> args, const std::vector<std::string>& env = {}) {
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  std::vector<std::string> envStrings = EnvironmentWith(env);
  std::vector<char*> envp;
  for (auto& e : envStrings) envp.push_back(e.data());
  envp.push_back(nullptr);
  posix_spawn_file_actions_t quiet;
  posix_spawn_file_actions_init(&quiet);
  posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
  Run run;
  const auto start = std::chrono::steady_clock::now();
  pid_t pid = 0;
  if (posix_spawn(&pid, argv[0], &quiet, nullptr, argv.data(), envp.data()) == 0) {
    int status = 0;
    rusage usage{};
    pid_t done = 0;
    while ((done = wait4(pid, &status, WNOHANG, &usage)) == 0) {
      run.privateMB = std::max(run.privateMB, PrivateMB(pid));
      usleep(1000);
    }
    if (done == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0) {
      run.ok = true;
      run.maxRssMB = usage.ru_maxrss / 1024.0;
    }
  }
  run.wallMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  posix_spawn_file_actions_destroy(&quiet);
  return run;
}

bool HasDisplay(benchmark::State& state) {
  if (std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY")) return true;
  state.SkipWithError("no display: run under xvfb-run");
  return false;
}

std::string Game() { return (Self().parent_path() / "ambulance-crew").string(); }
std::string DataDir() { return (std::filesystem::temp_directory_path() / ("ac-bench-w-" + std::to_string(getpid()))).string(); }

// The memory counters of a game run over the bare window's, with the goal
// for the screen's size: 20 MB up to 1920x1080, 40 MB above.
void Report(benchmark::State& state, const Run& bare, const Run& game) {
  state.counters["bare_MB"] = bare.maxRssMB;
  state.counters["game_MB"] = game.maxRssMB;
  state.counters["over_MB"] = game.maxRssMB - bare.maxRssMB;
  state.counters["bare_priv_MB"] = bare.privateMB;
  state.counters["priv_over_MB"] = game.privateMB - bare.privateMB;
  state.counters["goal_MB"] = state.range(0) * state.range(1) > 1920 * 1080 ? 40 : 20;
}

void BM_WindowPeakMemory(benchmark::State& state) {
  if (!HasDisplay(state)) return;
  const std::string w = std::to_string(state.range(0)), h = std::to_string(state.range(1));
  Run bare, game;
  for (auto _ : state) {
    bare = Spawn({Self().string(), "--bare-window", w, h, "3"});
    game = Spawn({Game(), "--scene", "BoyHospital", "--for", "3", "--size", w + "x" + h, "--data-dir", DataDir()});
    if (!bare.ok || !game.ok) {
      state.SkipWithError("a window did not open");
      return;
    }
  }
  std::filesystem::remove_all(DataDir());
  Report(state, bare, game);
}
BENCHMARK(BM_WindowPeakMemory)
    ->Args({1280, 720})
    ->Args({1920, 1080})
    ->Args({2732, 2048})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// The whole first level from the start (range 2 == 0), or five minutes of
// random touches from the start (range 2 == 1), every frame drawn.
void BM_WindowPlayMemory(benchmark::State& state) {
  if (!HasDisplay(state)) return;
  const std::string w = std::to_string(state.range(0)), h = std::to_string(state.range(1));
  const std::string what = state.range(2) == 0 ? "level" : "touches";
  Run bare, game;
  for (auto _ : state) {
    bare = Spawn({Self().string(), "--bare-window", w, h, "3"}, kPlayEnv);
    game = Spawn({Self().string(), "--play", w, h, what, "300"}, kPlayEnv);
    if (!bare.ok || !game.ok) {
      state.SkipWithError(bare.ok ? "the game did not play to its end" : "a window did not open");
      return;
    }
  }
  Report(state, bare, game);
  state.counters["play_s"] = game.wallMs / 1000;
}
BENCHMARK(BM_WindowPlayMemory)
    ->ArgNames({"w", "h", "touches"})
    ->Args({1920, 1080, 0})
    ->Args({1920, 1080, 1})
    ->Args({2732, 2048, 0})
    ->Args({2732, 2048, 1})
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

// Start, the first frame presented (`--for 0` shows one), and out; the bare
// window, which presents one cleared frame, is the anchor. The runs share a
// data folder, so from the second on the first frame's pictures come from
// the rasters the run before kept there, as on a player's every start.
void BM_WindowStartToFirstFrame(benchmark::State& state) {
  if (!HasDisplay(state)) return;
  std::vector<double> bare, game;
  for (auto _ : state) {
    const Run b = Spawn({Self().string(), "--bare-window", "1280", "720", "0"});
    const Run g = Spawn({Game(), "--scene", "Splash", "--for", "0", "--data-dir", DataDir()});
    if (!b.ok || !g.ok) {
      state.SkipWithError("a window did not open");
      return;
    }
    bare.push_back(b.wallMs);
    game.push_back(g.wallMs);
  }
  std::filesystem::remove_all(DataDir());
  std::sort(bare.begin(), bare.end());
  std::sort(game.begin(), game.end());
  state.counters["bare_ms"] = bare[bare.size() / 2];
  state.counters["game_ms"] = game[game.size() / 2];
  state.counters["ratio"] = game[game.size() / 2] / bare[bare.size() / 2];
}
BENCHMARK(BM_WindowStartToFirstFrame)->Iterations(9)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  if (argc == 5 && std::strcmp(argv[1], "--bare-window") == 0)
    return BareWindow(std::atoi(argv[2]), std::atoi(argv[3]), std::atof(argv[4]));
  if (argc == 6 && std::strcmp(argv[1], "--play") == 0)
    return Play(std::atoi(argv[2]), std::atoi(argv[3]), argv[4], std::atof(argv[5]));
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
