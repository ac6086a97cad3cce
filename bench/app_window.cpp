// The game in a window against a bare SDL window with the same renderer, both
// as fresh processes: peak memory (the kernel's high-water mark of each) while
// the boy's room plays for three seconds, and the wall time from start to the
// first frame shown and out again. The bare window is this program started
// again with --bare-window. Needs a display (DISPLAY or WAYLAND_DISPLAY); on a
// machine without one, `xvfb-run bench_app_window` serves.
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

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
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return 1;
  SDL_Window* window = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                        SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!window) return 1;
  SDL_Renderer* r = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
  if (!r) r = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  if (!r) return 1;
  const Uint64 start = SDL_GetPerformanceCounter();
  do {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
    }
    SDL_SetRenderDrawColor(r, 0x26, 0x32, 0x38, 0xFF);
    SDL_RenderClear(r);
    SDL_RenderPresent(r);
    SDL_Delay(16);
  } while ((SDL_GetPerformanceCounter() - start) / static_cast<double>(SDL_GetPerformanceFrequency()) < seconds);
  SDL_DestroyRenderer(r);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}

struct Run {
  bool ok = false;
  double maxRssMB = 0;
  double wallMs = 0;
};

Run Spawn(std::vector<std::string> args) {
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t quiet;
  posix_spawn_file_actions_init(&quiet);
  posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
  Run run;
  const auto start = std::chrono::steady_clock::now();
  pid_t pid = 0;
  if (posix_spawn(&pid, argv[0], &quiet, nullptr, argv.data(), environ) == 0) {
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0) {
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
  state.counters["bare_MB"] = bare.maxRssMB;
  state.counters["game_MB"] = game.maxRssMB;
  state.counters["over_MB"] = game.maxRssMB - bare.maxRssMB;
}
BENCHMARK(BM_WindowPeakMemory)
    ->Args({1280, 720})
    ->Args({1920, 1080})
    ->Args({2732, 2048})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// Start, the first frame presented (`--for 0` shows one), and out; the bare
// window, which presents one cleared frame, is the anchor.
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
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
