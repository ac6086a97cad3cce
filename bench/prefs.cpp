// What storing a key costs the game thread. The anchor waits for the disk
// after each key, as a write on the game thread would (four fsyncs); the store
// itself hands the keys to its writer thread and returns. Besides the mean,
// each reports the median, the 99th percentile and the slowest single store,
// the figures that decide whether a frame stalls.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/log.h"
#include "engine/prefs_file.h"

namespace {

struct Folder {
  Folder() : path(std::filesystem::temp_directory_path() / ("ac-bench-prefs-" + std::to_string(getpid()))) {
    std::filesystem::remove_all(path);
  }
  ~Folder() { std::filesystem::remove_all(path); }
  std::filesystem::path path;
};

void Run(benchmark::State& state, bool waitForDisk) {
  engine::Log::SetEchoToStderr(false);
  Folder dir;
  engine::FilePreferenceStore store(dir.path);
  // About as many keys as the game keeps.
  for (int i = 0; i < 40; ++i) store.SetInt("Level_" + std::to_string(i) + "_Played", 1);
  store.Flush();
  int32_t value = 0;
  std::vector<double> times;
  times.reserve(static_cast<size_t>(state.max_iterations));
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    store.SetInt("selectedLevel", ++value);
    if (waitForDisk) store.Flush();
    const double us = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
    times.push_back(us);
  }
  store.Flush();
  std::sort(times.begin(), times.end());
  state.counters["median_us"] = times[times.size() / 2];
  state.counters["p99_us"] = times[times.size() * 99 / 100];
  state.counters["slowest_us"] = times.back();
}

void BM_StoreKeyWaitingForTheDisk(benchmark::State& state) { Run(state, true); }
BENCHMARK(BM_StoreKeyWaitingForTheDisk)->Unit(benchmark::kMicrosecond)->Iterations(1000);

void BM_StoreKey(benchmark::State& state) { Run(state, false); }
BENCHMARK(BM_StoreKey)->Unit(benchmark::kMicrosecond)->Iterations(1000);

}  // namespace

BENCHMARK_MAIN();
