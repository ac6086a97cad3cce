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
#include "game/core/game_manager.h"
#include "game/core/services.h"
#include "game/core/sfx_vfx_manager.h"
#include "scenes/scene_table.h"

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

// --- The game's own scenes at 1920 x 1080 in software --------------------------

constexpr int kFullW = 1920, kFullH = 1080;

struct SceneFrame {
  explicit SceneFrame(const std::string& name, bool celebrate) {
    engine::Log::SetEchoToStderr(false);
    TTF_Init();
    game::GameManager::ResetForTests();
    // The pixel format of a window surface, which the game draws into.
    surface = SDL_CreateRGBSurfaceWithFormat(0, kFullW, kFullH, 32, SDL_PIXELFORMAT_RGB888);
    sdl = SDL_CreateSoftwareRenderer(surface);
    renderer = std::make_unique<app::Renderer>(sdl, app::FindAssetsFolder({}), app::kFontPath);
    e = std::make_unique<engine::Engine>(scenes::MakeSceneTable());
    e->System<engine::PointerInput>().SetScreenSize(kFullW, kFullH);
    e->LoadSceneNow(name);
    viewport = app::FitViewport({kFullW, kFullH}, {kFullW, kFullH});
    // Two seconds in, drawing as the game does, so the caches hold what the
    // scene shows.
    for (int i = 0; i < 120; ++i) {
      e->Tick(kFrame);
      renderer->Draw(*e, viewport);
    }
    if (celebrate) {
      Celebrate();
      for (int i = 0; i < 20; ++i) {
        e->Tick(kFrame);
        renderer->Draw(*e, viewport);
      }
    }
  }
  void Celebrate() {
    e->currentScene()->ForEachObject([](engine::GameObject& o) {
      if (auto* sfx = o.GetComponent<game::SFX_VFXManager>())
        for (auto& fx : sfx->levelCompletionPar)
          if (auto* p = fx.Get()) p->Play();
    });
  }
  ~SceneFrame() {
    e.reset();
    renderer.reset();
    SDL_DestroyRenderer(sdl);
    SDL_FreeSurface(surface);
    TTF_Quit();
  }
  game::ScopedServices services;
  SDL_Surface* surface;
  SDL_Renderer* sdl;
  std::unique_ptr<app::Renderer> renderer;
  std::unique_ptr<engine::Engine> e;
  app::Viewport viewport;
};

// The anchor: one unscaled full-screen copy of a picture, the least a frame
// with a background costs.
void BM_FullScreenCopy1080p(benchmark::State& state) {
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, kFullW, kFullH, 32, SDL_PIXELFORMAT_RGB888);
  SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(surface);
  SDL_Surface* picture = SDL_CreateRGBSurfaceWithFormat(0, kFullW, kFullH, 32, SDL_PIXELFORMAT_RGBA32);
  SDL_FillRect(picture, nullptr, 0xFF80C0E0);
  SDL_Texture* texture = SDL_CreateTextureFromSurface(sdl, picture);
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  for (auto _ : state) {
    SDL_RenderClear(sdl);
    SDL_RenderCopy(sdl, texture, nullptr, nullptr);
    SDL_RenderFlush(sdl);
  }
  SDL_DestroyTexture(texture);
  SDL_FreeSurface(picture);
  SDL_DestroyRenderer(sdl);
  SDL_FreeSurface(surface);
}
BENCHMARK(BM_FullScreenCopy1080p)->Unit(benchmark::kMillisecond);

void BM_RenderScene1080p(benchmark::State& state, const std::string& name, bool celebrate) {
  SceneFrame f(name, celebrate);
  const size_t before = f.renderer->sprites().rasterisations();
  int frame = 0;
  for (auto _ : state) {
    // The celebration goes off again every second and a half, so every
    // measured frame has it flying.
    if (celebrate && ++frame % 90 == 0) f.Celebrate();
    f.e->Tick(kFrame);
    f.renderer->Draw(*f.e, f.viewport);
    SDL_RenderFlush(f.sdl);
  }
  state.counters["items"] = static_cast<double>(f.renderer->itemsLastFrame());
  state.counters["rasterisations"] = static_cast<double>(f.renderer->sprites().rasterisations() - before);
  state.counters["cacheMB"] = static_cast<double>(f.renderer->sprites().bytes()) / (1 << 20);
}

// Every scene of the table, and the boy's room with its level-complete confetti.
const bool kScenesRegistered = [] {
  for (const std::string& name : scenes::MakeSceneTable().Names())
    benchmark::RegisterBenchmark(("BM_RenderScene1080p/" + name).c_str(), BM_RenderScene1080p, name, false)
        ->Unit(benchmark::kMillisecond)
        ->MinTime(1.0);
  benchmark::RegisterBenchmark("BM_RenderScene1080p/BoyHospitalConfetti", BM_RenderScene1080p, "BoyHospital", true)
      ->Unit(benchmark::kMillisecond)
      ->MinTime(1.0);
  return true;
}();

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
