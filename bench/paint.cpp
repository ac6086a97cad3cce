// Painting cost on a 1024x1024 surface: one stroke of 50 frames across it with
// a radius of 32, and the completion check's comparison with the finished
// picture next to a plain memcmp over the same bytes. Run in one program so
// the ratio of the two compares comes from the same machine and moment.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/paint_surface.h"
#include "engine/texture.h"

namespace {

constexpr int kSize = 1024;
constexpr float kFrame = 1.f / 60.f;

engine::Texture Pattern() {
  engine::Texture t(kSize, kSize);
  auto words = t.MutableWords();
  for (size_t i = 0; i < words.size(); ++i) words[i] = static_cast<uint32_t>(i * 2654435761u) | 0xFF000000u;
  return t;
}

struct Workshop {
  Workshop() {
    engine::Log::SetEchoToStderr(false);
    engine::SceneTable scenes;
    scenes.Add("Bench", [](engine::Scene&) {});
    e = std::make_unique<engine::Engine>(scenes);
    e->LoadSceneNow("Bench");
    engine::GameObject* layer = e->currentScene()->CreateObject("paintLayer");
    layer->size = {4, 4};
    surface = layer->AddComponent<engine::PaintSurface>();
    tip = e->currentScene()->CreateObject("ToolTip");
    surface->SetTexture(engine::Texture(kSize, kSize, {90, 80, 70, 255}));
    surface->SetPatternBrush(Pattern(), 32);
    surface->SetRaySource(tip);
    surface->pressSource = engine::PaintSurface::PressSource::Flag;
    surface->pressed = true;
  }
  std::unique_ptr<engine::Engine> e;
  engine::PaintSurface* surface = nullptr;
  engine::GameObject* tip = nullptr;
};

// 50 frames from the left edge to the right, dipping through the middle: about
// 20 pixels a frame, so every frame joins a segment.
void Stroke50Frames(benchmark::State& state) {
  Workshop w;
  for (auto _ : state) {
    w.surface->SetDrawing(true);
    for (int f = 0; f < 50; ++f) {
      const float t = static_cast<float>(f) / 49.f;
      w.tip->SetPosition({-1.9f + 3.8f * t, 1.5f - 4.f * t * (1 - t), 0});
      w.e->Tick(kFrame);
    }
    w.surface->SetDrawing(false);
    w.e->Tick(kFrame);
    benchmark::DoNotOptimize(w.surface->texture().Words().data());
  }
}

// A nearly finished surface: the picture with a few scattered pixels left, the
// case the check meets once a second near the end.
struct Pictures {
  Pictures() : picture(Pattern()), surface(picture) {
    for (int i = 0; i < 64; ++i) surface.SetPixel((i * 97) % kSize, (i * 389) % kSize, {0, 0, 0, 0});
  }
  engine::Texture picture;
  engine::Texture surface;
};

void CompareWithPicture(benchmark::State& state) {
  Pictures p;
  for (auto _ : state) {
    auto n = engine::CountEqualPixels(p.surface, p.picture);
    benchmark::DoNotOptimize(n);
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(p.surface.ByteCount()));
}

// The same bytes, but memcmp may stop at the first difference, so it is run
// on two equal copies: the full pass it would need to decide "equal".
void MemcmpSameBytes(benchmark::State& state) {
  Pictures p;
  const engine::Texture copy = p.picture;
  for (auto _ : state) {
    int r = std::memcmp(copy.Bytes(), p.picture.Bytes(), p.picture.ByteCount());
    benchmark::DoNotOptimize(r);
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(p.picture.ByteCount()));
}

// A half-painted surface: every block holds a difference, so the word count
// does all the work.
void CompareHalfPainted(benchmark::State& state) {
  Pictures p;
  auto words = p.surface.MutableWords();
  for (size_t i = 0; i < words.size(); i += 2) words[i] = 0;
  for (auto _ : state) {
    auto n = engine::CountEqualPixels(p.surface, p.picture);
    benchmark::DoNotOptimize(n);
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(p.surface.ByteCount()));
}

}  // namespace

BENCHMARK(Stroke50Frames)->Unit(benchmark::kMillisecond);
BENCHMARK(CompareWithPicture)->Unit(benchmark::kMicrosecond);
BENCHMARK(MemcmpSameBytes)->Unit(benchmark::kMicrosecond);
BENCHMARK(CompareHalfPainted)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
