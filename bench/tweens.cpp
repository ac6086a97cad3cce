// Tween update cost per tween: our tweens against Debian's tweeny doing the same
// work (float values, out-quad easing, endless one-second loops), side by side.
#include <benchmark/benchmark.h>

#include <cstdint>  // tweeny's header needs it under GCC 12
#include <tweeny/tweeny.h>

#include <vector>

#include "engine/engine.h"
#include "engine/log.h"

namespace {

constexpr float kFrame = 1.f / 60.f;

void OurTweens(benchmark::State& state) {
  engine::Log::SetEchoToStderr(false);
  const auto n = static_cast<size_t>(state.range(0));
  engine::SceneTable scenes;
  scenes.Add("Bench", [](engine::Scene&) {});
  engine::Engine e(scenes);
  e.LoadSceneNow("Bench");
  engine::GameObject* owner = e.currentScene()->CreateObject("owner");
  std::vector<float> values(n, 0.f);
  for (size_t i = 0; i < n; ++i) {
    float* v = &values[i];
    // Durations spread a little so loops do not all wrap on the same frame.
    e.tweens().Value(owner, v, 1.f,
                     {.duration = 1.f + 0.001f * static_cast<float>(i % 100), .ease = engine::Ease::OutQuad,
                      .loops = -1});
  }
  for (auto _ : state) {
    e.tweens().Advance(kFrame);
    benchmark::DoNotOptimize(values.data());
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(n));
  state.counters["ns_per_tween"] = benchmark::Counter(
      static_cast<double>(state.iterations() * n), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void Tweeny(benchmark::State& state) {
  const auto n = static_cast<size_t>(state.range(0));
  using T = tweeny::tween<float>;
  std::vector<T> tweens;
  std::vector<float> values(n, 0.f);
  tweens.reserve(n);
  for (size_t i = 0; i < n; ++i)
    tweens.push_back(tweeny::from(0.f).to(1.f).during(1000u + static_cast<unsigned>(i % 100)).via(tweeny::easing::quadraticOut));
  for (auto _ : state) {
    for (size_t i = 0; i < n; ++i) {
      values[i] = tweens[i].step(16);
      if (tweens[i].progress() >= 1.f) tweens[i].seek(0);  // tweeny has no loops of its own
    }
    benchmark::DoNotOptimize(values.data());
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(n));
  state.counters["ns_per_tween"] = benchmark::Counter(
      static_cast<double>(state.iterations() * n), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

}  // namespace

BENCHMARK(OurTweens)->Arg(1000)->Arg(10000)->Arg(100000);
BENCHMARK(Tweeny)->Arg(1000)->Arg(10000)->Arg(100000);
BENCHMARK_MAIN();
