// The front end's costs: drawing a busy frame (200 sprites, 20 labels, two
// confetti bursts) at 1280x720 with SDL's software renderer, building the
// draw list alone, and getting from nothing to the first frame, in process and
// as a fresh `ambulance-crew --headless --for 0`.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/app.h"
#include "app/asset_paths.h"
#include "app/draw_list.h"
#include "app/renderer.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/particles.h"
#include "engine/pointer_input.h"
#include "engine/ui_canvas.h"
#include "engine/ui_image.h"
#include "engine/ui_screen.h"
#include "engine/ui_text.h"

extern char** environ;

namespace {

constexpr int kW = 1280, kH = 720;
constexpr float kFrame = 1.f / 60.f;

const char* const kSprites[] = {"btn_play.svg",       "tool_injection.svg", "tool_thermometer.svg", "tool_ice_pack.svg",
                                "face_boy_happy.svg", "ambulance_1.svg",    "gift_box.svg",         "lock_badge.svg",
                                "siren_1.svg",        "tyre_1.svg"};

void BusyScene(engine::Scene& scene) {
  engine::GameObject* canvas = scene.CreateObject("Canvas");
  canvas->AddComponent<engine::Canvas>()->SetMatch(1);
  engine::GameObject* bg = canvas->CreateChild("Background");
  bg->size = {2400, 1080};
  bg->AddComponent<engine::Image>("bg_main_menu.svg");
  for (int i = 0; i < 200; ++i) {
    engine::GameObject* o = canvas->CreateChild("Img" + std::to_string(i));
    o->SetAnchoredPosition({static_cast<float>((i * 97) % 1800 - 900), static_cast<float>((i * 53) % 900 - 450)});
    const float side = 80.f + (i % 5) * 30.f;
    o->size = {side, side};
    o->localEulerAngles.z = static_cast<float>((i * 37) % 360);
    auto* img = o->AddComponent<engine::Image>(kSprites[i % 10]);
    img->color.a = i % 3 == 0 ? 0.7f : 1.f;
    if (i % 20 == 0) {
      img->fillMethod = engine::FillMethod::Radial360;
      img->SetFillAmount(0.6f);
    }
  }
  for (int i = 0; i < 20; ++i) {
    engine::GameObject* o = canvas->CreateChild("Label" + std::to_string(i));
    o->SetAnchoredPosition({static_cast<float>(i % 5 * 300 - 600), static_cast<float>(i / 5 * 200 - 300)});
    o->size = {280, 80};
    o->AddComponent<engine::Text>(std::to_string(36 + i) + ".5°", 56);
  }
  for (float x : {-400.f, 400.f}) {
    engine::GameObject* o = canvas->CreateChild("Confetti");
    o->SetAnchoredPosition({x, 0});
    auto* fx = o->AddComponent<engine::ParticleEffect>(engine::ParticleKind::Confetti);
    fx->settings.unit = 108;
    fx->settings.burstCount = 200;
    fx->playOnAwake = true;
  }
}

struct Busy {
  Busy() {
    engine::Log::SetEchoToStderr(false);
    TTF_Init();
    surface = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_RGBA32);
    sdl = SDL_CreateSoftwareRenderer(surface);
    renderer = std::make_unique<app::Renderer>(sdl, app::FindAssetsFolder({}), app::kFontPath);
    engine::SceneTable scenes;
    scenes.Add("Busy", BusyScene);
    e = std::make_unique<engine::Engine>(scenes);
    e->System<engine::PointerInput>().SetScreenSize(kW, kH);
    e->LoadSceneNow("Busy");
    for (int i = 0; i < 10; ++i) e->Tick(kFrame);  // the bursts are out and flying
    viewport = app::FitViewport({kW, kH}, {kW, kH});
    renderer->Draw(*e, viewport);  // fills the caches
  }
  ~Busy() {
    e.reset();
    renderer.reset();
    SDL_DestroyRenderer(sdl);
    SDL_FreeSurface(surface);
    TTF_Quit();
  }
  SDL_Surface* surface;
  SDL_Renderer* sdl;
  std::unique_ptr<app::Renderer> renderer;
  std::unique_ptr<engine::Engine> e;
  app::Viewport viewport;
};

void BM_RenderBusyFrame(benchmark::State& state) {
  Busy b;
  for (auto _ : state) b.renderer->Draw(*b.e, b.viewport);
  state.counters["items"] = static_cast<double>(b.renderer->itemsLastFrame());
  state.counters["rasterisations"] = static_cast<double>(b.renderer->sprites().rasterisations());
}
BENCHMARK(BM_RenderBusyFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_BuildDrawListBusy(benchmark::State& state) {
  Busy b;
  std::vector<app::DrawItem> items;
  for (auto _ : state) {
    app::BuildDrawList(*b.e, items);
    benchmark::DoNotOptimize(items.data());
  }
  state.counters["items"] = static_cast<double>(items.size());
}
BENCHMARK(BM_BuildDrawListBusy)->Unit(benchmark::kMicrosecond);

// SDL start, stored keys, the demo scene built and one frame, no picture.
void BM_InitToFirstFrameInProcess(benchmark::State& state) {
  engine::Log::SetEchoToStderr(false);
  const auto dir = std::filesystem::temp_directory_path() / ("ac-bench-" + std::to_string(getpid()));
  app::Options o;
  o.headless = true;
  o.forSeconds = 0;
  o.dataDir = dir.string();
  for (auto _ : state) benchmark::DoNotOptimize(app::RunApp(o, {}, ""));
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_InitToFirstFrameInProcess)->Unit(benchmark::kMillisecond);

// The same from a fresh process: exec, dynamic linking, SDL start, one frame.
void BM_ProcessStartToFirstFrame(benchmark::State& state) {
  char self[4096] = {};
  const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
  const auto exe = std::filesystem::path(std::string(self, n > 0 ? n : 0)).parent_path() / "ambulance-crew";
  if (!std::filesystem::exists(exe)) {
    state.SkipWithError("ambulance-crew is not built next to this benchmark");
    return;
  }
  const auto dir = std::filesystem::temp_directory_path() / ("ac-bench-p-" + std::to_string(getpid()));
  std::vector<std::string> args = {exe.string(), "--headless", "--for", "0", "--data-dir", dir.string()};
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t quiet;
  posix_spawn_file_actions_init(&quiet);
  posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
  for (auto _ : state) {
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], &quiet, nullptr, argv.data(), environ) != 0) {
      state.SkipWithError("cannot start ambulance-crew");
      break;
    }
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      state.SkipWithError("ambulance-crew --headless --for 0 failed");
      break;
    }
  }
  posix_spawn_file_actions_destroy(&quiet);
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_ProcessStartToFirstFrame)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
