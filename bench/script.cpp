// A script's own cost as it grows: N lines of `wait 0` parsed and played in
// one frame. The time per line stays flat from 50,000 to 200,000 lines (the
// Big-O line below says so); a runner that copied or erased what was left
// would grow with the square.
#include <benchmark/benchmark.h>

#include <string>

#include "app/script.h"
#include "app/script_runner.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/prefs.h"

namespace {

void BM_NoOpLines(benchmark::State& state) {
  engine::Log::SetEchoToStderr(false);
  std::string text;
  for (int64_t i = 0; i < state.range(0); ++i) text += "wait 0\n";
  engine::Engine engine{engine::SceneTable{}, 1};
  engine::MemoryPreferenceStore prefs;
  for (auto _ : state) {
    app::ScriptRunner runner(engine, app::ParseScript(text).commands, {.prefs = &prefs});
    runner.Update(1.f / 60.f);
    if (!runner.finished()) state.SkipWithError("the lines took more than one frame");
  }
  state.SetComplexityN(state.range(0));
  state.counters["lines_per_s"] =
      benchmark::Counter(static_cast<double>(state.range(0)), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_NoOpLines)->Arg(50000)->Arg(100000)->Arg(200000)->Unit(benchmark::kMillisecond)->Complexity();

}  // namespace

BENCHMARK_MAIN();
