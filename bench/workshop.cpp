// The workshop's busiest moment: the paint spray held and moving across the
// body (the brush joining strokes, the spray particles, the completion check
// once a second) while the ambulance's tyres spin, its body bounces and its
// exhaust smokes. One fixed step of the engine, and one frame's draw list.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "app/draw_list.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/paint_surface.h"
#include "engine/pointer_input.h"
#include "game/accident/ambulance.h"
#include "game/core/game_manager.h"
#include "game/core/services.h"
#include "game/workshop/garage.h"
#include "game/workshop/paint_completion.h"
#include "game/workshop/tool_controller.h"
#include "scenes/scene_table.h"

namespace {

constexpr float kFrame = 1.f / 60.f;

struct Workshop {
  game::ScopedServices services;
  std::unique_ptr<engine::Engine> e;
  engine::Vec2 centre, half;
  int frame = 0;

  Workshop() {
    engine::Log::SetEchoToStderr(false);
    game::GameManager::ResetForTests();
    e = std::make_unique<engine::Engine>(scenes::MakeSceneTable());
    auto& input = e->System<engine::PointerInput>();
    input.SetScreenSize(1280, 720);
    e->LoadSceneNow("Assembling");
    auto* garage = e->FindObjectOfType<game::Garage>(true);
    for (int i = 0; i < 240; ++i) e->Tick(kFrame);  // parked, the bar in
    garage->OnClickPaintBtn();
    for (int i = 0; i < 40; ++i) e->Tick(kFrame);
    auto* amb = garage->SelectedAmbulance();
    // Painting never finishes here, so the spray stays busy.
    if (auto* check = amb->paintLayer->GetComponent<game::PaintCompletionCheck>()) check->minimumValue = {1 << 30};
    amb->smoke->Play();
    amb->MoveInForwardDirection(game::Vehicle::kShortMoveSpeed);
    engine::GameObject* layer = amb->paintLayer.Get();
    centre = engine::ScreenPointOf(layer);
    half = {layer->size.x * layer->LossyScale().x * 0.5f * 72.f, layer->size.y * layer->LossyScale().y * 0.5f * 72.f};
    const engine::Vec2 grip = engine::ScreenPointOf(garage->paintSprayTool.Get());
    input.Press(0, grip.x, grip.y);
    e->Tick(kFrame);
  }
  ~Workshop() { engine::Log::SetEchoToStderr(true); }

  // The finger sweeps back and forth across the body, a row every second.
  void Step() {
    const float t = static_cast<float>(frame++) * kFrame;
    const float x = centre.x + half.x * 0.8f * std::sin(t * 3.1f);
    const float y = centre.y + half.y * 0.5f * std::sin(t * 0.7f);
    // The finger holds the gun a little behind and below its tip.
    e->System<engine::PointerInput>().Move(0, x + 150.f * 0.67f, y + 40.f * 0.67f);
    e->Tick(kFrame);
  }
};

void BM_WorkshopPaintingStep(benchmark::State& state) {
  Workshop w;
  auto* garage = w.e->FindObjectOfType<game::Garage>(true);
  auto* surface = garage->SelectedAmbulance()->paintLayer->GetComponent<engine::PaintSurface>();
  double painted = 0, steps = 0;
  for (auto _ : state) {
    w.Step();
    painted += surface->paintedThisFrame() ? 1 : 0;
    steps += 1;
  }
  // Share of the steps in which the spray changed pixels: the bench measures painting.
  state.counters["painting"] = steps > 0 ? painted / steps : 0;
}
BENCHMARK(BM_WorkshopPaintingStep)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);

void BM_WorkshopPaintingDrawList(benchmark::State& state) {
  Workshop w;
  for (int i = 0; i < 30; ++i) w.Step();  // the spray and the smoke in full flow
  std::vector<app::DrawItem> items;
  for (auto _ : state) {
    app::BuildDrawList(*w.e, items);
    benchmark::DoNotOptimize(items.data());
  }
  state.counters["items"] = static_cast<double>(items.size());
}
BENCHMARK(BM_WorkshopPaintingDrawList)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
