// The front end's costs: drawing a busy frame (200 sprites, 20 labels, two
// confetti bursts) at 1280x720 with SDL's software renderer, building the
// draw list alone, every state of the game's scenes at 1920x1080 and
// 2732x2048 against a full-screen copy, and getting from nothing to the first
// frame, in process and as a fresh `ambulance-crew --headless --for 0`.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/app.h"
#include "app/asset_paths.h"
#include "app/default_scenes.h"
#include "app/script.h"
#include "app/script_runner.h"
#include "app/draw_list.h"
#include "app/renderer.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/particles.h"
#include "engine/pointer_input.h"
#include "engine/prefs.h"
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

// --- One particle drawn 200 times over a 1920x1080 screen, each way the
// renderer could draw it: its own turned raster copied as it is (faded, or
// tinted and faded), a raster a step larger copied scaled down, an upright
// raster turned by the renderer's turned copy or as two textured triangles.
enum class ParticleWay { Plain, Exact, Tinted, Scaled, ScaledTinted, TurnedCopy, Triangles };

void BM_ParticleCopy(benchmark::State& state, ParticleWay way) {
  constexpr int kSide = 64;
  SDL_Surface* screen = SDL_CreateRGBSurfaceWithFormat(0, 1920, 1080, 32, SDL_PIXELFORMAT_RGB888);
  SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(screen);
  {
    app::SpriteCache cache(sdl, app::FindAssetsFolder({}) / "sprites");
    int side = 0;
    const bool scaled = way == ParticleWay::Scaled || way == ParticleWay::ScaledTinted;
    const app::SpriteCache::Raster turned =
        way == ParticleWay::TurnedCopy || way == ParticleWay::Triangles
            ? app::SpriteCache::Raster{cache.Get("particle_smoke.svg", {kSide, kSide})}
            : cache.GetTurned("particle_smoke.svg", scaled ? kSide * 1.09f : kSide, 30, {}, &side);
    SDL_Texture* texture = turned.texture;
    // The turned raster's part that is not clear, as the renderer copies it
    // (a little smaller where it is scaled down).
    int drawnW = static_cast<int>(std::ceil(kSide * std::sqrt(2.f))), drawnH = drawnW;
    if (turned.cropped) {
      const float shrink = scaled ? 1 / 1.09f : 1.f;
      drawnW = static_cast<int>(std::lround(turned.content.w * shrink));
      drawnH = static_cast<int>(std::lround(turned.content.h * shrink));
    }
    const bool tinted = way == ParticleWay::Tinted || way == ParticleWay::ScaledTinted;
    for (auto _ : state) {
      for (int i = 0; i < 200; ++i) {
        const float x = static_cast<float>((i * 97) % 1800 + 40), y = static_cast<float>((i * 53) % 1000 + 40);
        SDL_SetTextureAlphaMod(texture, way == ParticleWay::Plain ? 255 : 150);
        SDL_SetTextureColorMod(texture, tinted ? 0xB0 : 0xFF, tinted ? 0xBE : 0xFF, tinted ? 0xC5 : 0xFF);
        if (way == ParticleWay::TurnedCopy) {
          const SDL_FRect dst{x, y, kSide, kSide};
          SDL_RenderCopyExF(sdl, texture, nullptr, &dst, 30, nullptr, SDL_FLIP_NONE);
        } else if (way == ParticleWay::Triangles) {
          const float c = std::cos(0.5236f) * kSide / 2, s = std::sin(0.5236f) * kSide / 2;
          const SDL_Color white{255, 255, 255, 150};
          const SDL_Vertex v[4] = {{{x - c + s, y - s - c}, white, {0, 0}}, {{x + c + s, y + s - c}, white, {1, 0}},
                                   {{x + c - s, y + s + c}, white, {1, 1}}, {{x - c - s, y - s + c}, white, {0, 1}}};
          static const int kQuad[6] = {0, 1, 2, 0, 2, 3};
          SDL_RenderGeometry(sdl, texture, v, 4, kQuad, 6);
        } else {
          const SDL_Rect dst{static_cast<int>(x), static_cast<int>(y), drawnW, drawnH};
          SDL_RenderCopy(sdl, texture, nullptr, &dst);
        }
      }
      SDL_RenderFlush(sdl);
    }
  }
  SDL_DestroyRenderer(sdl);
  SDL_FreeSurface(screen);
}
BENCHMARK_CAPTURE(BM_ParticleCopy, Plain, ParticleWay::Plain)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_ParticleCopy, Exact, ParticleWay::Exact)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_ParticleCopy, Tinted, ParticleWay::Tinted)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_ParticleCopy, Scaled, ParticleWay::Scaled)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_ParticleCopy, ScaledTinted, ParticleWay::ScaledTinted)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_ParticleCopy, TurnedCopy, ParticleWay::TurnedCopy)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_ParticleCopy, Triangles, ParticleWay::Triangles)->Unit(benchmark::kMicrosecond);

// The splash's pulsing logo, 960x720 drawn 3 % larger than its raster: as it
// is, scaled by the renderer's copy, as two textured triangles, or scaled by
// hand into a texture of the drawn size and copied as it is.
enum class PulseWay { Exact, ScaledCopy, Triangles, ScaledByHand };

void BM_PulseCopy(benchmark::State& state, PulseWay way) {
  SDL_Surface* screen = SDL_CreateRGBSurfaceWithFormat(0, 1920, 1080, 32, SDL_PIXELFORMAT_RGB888);
  SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(screen);
  {
    app::SpriteCache cache(sdl, app::FindAssetsFolder({}) / "sprites");
    SDL_Texture* texture = cache.Get("logo_ambulance.svg", {960, 720});
    const int w = way == PulseWay::Exact ? 960 : 989, h = way == PulseWay::Exact ? 720 : 742;
    SDL_Texture* sized = SDL_CreateTexture(sdl, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, w, h);
    SDL_SetTextureBlendMode(sized, SDL_BLENDMODE_BLEND);
    SDL_Surface* source = SDL_CreateRGBSurfaceWithFormat(0, 960, 720, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_RenderClear(sdl);
    std::vector<Uint32> pixels(static_cast<size_t>(w) * h);
    std::vector<int> columns(static_cast<size_t>(w));
    for (auto _ : state) {
      const SDL_Rect dst{480, 180, w, h};
      if (way == PulseWay::Exact || way == PulseWay::ScaledCopy) {
        SDL_RenderCopy(sdl, texture, nullptr, &dst);
      } else if (way == PulseWay::Triangles) {
        const SDL_Color white{255, 255, 255, 255};
        const float x0 = 480, y0 = 180, x1 = x0 + w, y1 = y0 + h;
        const SDL_Vertex v[4] = {{{x0, y0}, white, {0, 0}}, {{x1, y0}, white, {1, 0}}, {{x1, y1}, white, {1, 1}},
                                 {{x0, y1}, white, {0, 1}}};
        static const int kQuad[6] = {0, 1, 2, 0, 2, 3};
        SDL_RenderGeometry(sdl, texture, v, 4, kQuad, 6);
      } else {
        const auto* from = static_cast<const Uint32*>(source->pixels);
        for (int x = 0; x < w; ++x) columns[x] = std::min(959, static_cast<int>((x + 0.5f) * 960 / w));
        for (int y = 0; y < h; ++y) {
          const Uint32* row = from + static_cast<size_t>(std::min(719, static_cast<int>((y + 0.5f) * 720 / h))) * 960;
          Uint32* out = pixels.data() + static_cast<size_t>(y) * w;
          for (int x = 0; x < w; ++x) out[x] = row[columns[x]];
        }
        SDL_UpdateTexture(sized, nullptr, pixels.data(), w * 4);
        SDL_RenderCopy(sdl, sized, nullptr, &dst);
      }
      SDL_RenderFlush(sdl);
    }
    SDL_FreeSurface(source);
    SDL_DestroyTexture(sized);
  }
  SDL_DestroyRenderer(sdl);
  SDL_FreeSurface(screen);
}
BENCHMARK_CAPTURE(BM_PulseCopy, Exact, PulseWay::Exact)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_PulseCopy, ScaledCopy, PulseWay::ScaledCopy)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_PulseCopy, Triangles, PulseWay::Triangles)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_PulseCopy, ScaledByHand, PulseWay::ScaledByHand)->Unit(benchmark::kMicrosecond);

// --- The game's scene states at a phone's and a tablet's size in software ----
//
// Each state is a scene as it starts, or a demo script of the scene played up
// to one of its pictures (the tyre view, the level-complete confetti). Per
// state and size: the longest frame until the scene's first picture (its
// pictures made a frame's share at a time) and how many frames that took,
// then 120 frames after a second of warm-up, their median and 99th percentile, the
// same run's anchor (one blended full-screen copy at that size, timed between
// the frames) and the ratio, the rasters made per measured frame (all of them
// after the scene's first second), and how many of those were for particles
// (none).

struct SceneState {
  std::string label, scene;
  std::string script;  // a demo script of scripts/demo, played up to `shot`
  std::string shot;
  bool celebrate = false;  // the boy's room's confetti, fired every 1.5 s
};

std::vector<SceneState> SceneStates() {
  std::vector<SceneState> states;
  for (const std::string& name : scenes::MakeSceneTable().Names()) states.push_back({name, name});
  states.push_back({"AssemblingPainting", "Assembling", "assembling", "04_painting.png"});
  states.push_back({"AssemblingTyreView", "Assembling", "assembling", "11_zoomed.png"});
  states.push_back({"AssemblingTyrePanel", "Assembling", "assembling", "12f_tyre_panel.png"});
  states.push_back({"BoyHospitalLevelComplete", "BoyHospital", "boy_hospital", "19_level_complete.png"});
  states.push_back({"BoyHospitalConfetti", "BoyHospital", "", "", true});
  return states;
}

// The demo script's lines before its `shot` line.
std::vector<app::ScriptCommand> ScriptUpTo(const std::string& script, const std::string& shot) {
  std::ifstream in(std::string(AC_SOURCE_DIR) + "/scripts/demo/" + script + ".txt");
  std::ostringstream text;
  text << in.rdbuf();
  std::vector<app::ScriptCommand> commands = app::ParseScript(text.str()).commands;
  for (size_t i = 0; i < commands.size(); ++i)
    if (commands[i].op == app::ScriptOp::Shot && commands[i].name == shot) {
      commands.resize(i);
      break;
    }
  return commands;
}

double Quantile(std::vector<double> v, double q) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[std::min(v.size() - 1, static_cast<size_t>(q * static_cast<double>(v.size())))];
}

double MsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// The anchor: one blended full-screen copy of a picture, the least a frame
// with a background cost before opaque pictures were copied unblended. Timed
// between the frames it is compared with, so both see the machine's same load.
class FullScreenCopy {
 public:
  FullScreenCopy(SDL_Renderer* sdl, int w, int h) : sdl_(sdl) {
    SDL_Surface* picture = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(picture, nullptr, 0xFF80C0E0);
    texture_ = SDL_CreateTextureFromSurface(sdl, picture);
    SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_BLEND);
    SDL_FreeSurface(picture);
  }
  ~FullScreenCopy() { SDL_DestroyTexture(texture_); }
  FullScreenCopy(const FullScreenCopy&) = delete;
  FullScreenCopy& operator=(const FullScreenCopy&) = delete;
  void Once() {
    const auto start = std::chrono::steady_clock::now();
    SDL_RenderClear(sdl_);
    SDL_RenderCopy(sdl_, texture_, nullptr, nullptr);
    SDL_RenderFlush(sdl_);
    ms_.push_back(MsSince(start));
  }
  double MedianMs() const { return Quantile(ms_, 0.5); }

 private:
  SDL_Renderer* sdl_;
  SDL_Texture* texture_ = nullptr;
  std::vector<double> ms_;
};

struct SceneFrame {
  SceneFrame(int w, int h) : w(w), h(h) {
    engine::Log::SetEchoToStderr(false);
    TTF_Init();
    game::GameManager::ResetForTests();
    // The pixel format of a window surface, which the game draws into.
    surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGB888);
    sdl = SDL_CreateSoftwareRenderer(surface);
    renderer = std::make_unique<app::Renderer>(sdl, app::FindAssetsFolder({}), app::kFontPath);
    e = std::make_unique<engine::Engine>(scenes::MakeSceneTable());
    e->System<engine::PointerInput>().SetScreenSize(w, h);
    viewport = app::FitViewport({static_cast<float>(w), static_cast<float>(h)},
                                {static_cast<float>(w), static_cast<float>(h)});
  }
  ~SceneFrame() {
    e.reset();
    renderer.reset();
    SDL_DestroyRenderer(sdl);
    SDL_FreeSurface(surface);
    TTF_Quit();
  }
  // A frame as the app's: while the renderer makes a switch's pictures the
  // game waits and the last frame stays on the screen.
  double Frame() {
    const auto start = std::chrono::steady_clock::now();
    if (!renderer->catchingUp()) e->Tick(kFrame);
    tickMs = MsSince(start);
    const size_t r0 = renderer->sprites().rasterisations();
    renderer->Draw(*e, viewport);
    SDL_RenderFlush(sdl);
    rasters = renderer->sprites().rasterisations() - r0;
    return MsSince(start);
  }
  double tickMs = 0;
  size_t rasters = 0;
  void Celebrate() {
    e->currentScene()->ForEachObject([](engine::GameObject& o) {
      if (auto* sfx = o.GetComponent<game::SFX_VFXManager>())
        for (auto& fx : sfx->levelCompletionPar)
          if (auto* p = fx.Get()) p->Play();
    });
  }
  int w, h;
  game::ScopedServices services;
  SDL_Surface* surface;
  SDL_Renderer* sdl;
  std::unique_ptr<app::Renderer> renderer;
  std::unique_ptr<engine::Engine> e;
  app::Viewport viewport;
};

// AC_BENCH_ITEMS=1: the five draws of the frame that cost the most, each
// drawn alone, and the pictures drawn many times that cost the most
// together, to see where a slow state's time goes.
void PrintCostliestItems(SceneFrame& f, const std::string& label) {
  std::vector<app::DrawItem> items;
  app::BuildDrawList(*f.e, items);
  std::vector<std::pair<double, size_t>> cost;
  for (size_t i = 0; i < items.size(); ++i) {
    const std::vector<app::DrawItem> one{items[i]};
    SDL_RenderFlush(f.sdl);
    const auto start = std::chrono::steady_clock::now();
    for (int k = 0; k < 5; ++k) {
      f.renderer->DrawItems(one, f.viewport.gameOrigin);
      SDL_RenderFlush(f.sdl);
    }
    cost.emplace_back(MsSince(start) / 5, i);
  }
  // And each picture's draws together (a shower of particles), where they add up.
  std::map<std::string, std::pair<double, int>> byPicture;
  for (const auto& [ms, i] : cost) {
    const bool particle = items[i].kind == app::DrawItem::Kind::Particle;
    auto& [sum, draws] = byPicture[items[i].sprite + (particle ? " (particles)" : "")];
    sum += ms;
    ++draws;
  }
  for (const auto& [name, b] : byPicture)
    if (b.second > 1 && b.first > 0.2)
      std::fprintf(stderr, "%s: %.2f ms in %d draws of %s\n", label.c_str(), b.first, b.second, name.c_str());
  std::sort(cost.rbegin(), cost.rend());
  for (size_t k = 0; k < std::min<size_t>(5, cost.size()); ++k) {
    const app::DrawItem& d = items[cost[k].second];
    std::string how;
    if (d.kind == app::DrawItem::Kind::Sprite) {
      const app::SpriteCache::Raster r = f.renderer->sprites().Find(d.sprite, d.size);
      how = std::string(r.exact ? " exact" : " scaled") + (r.opaque ? " opaque" : "");
    }
    std::fprintf(stderr, "%s: %.2f ms %s %.0fx%.0f turned %.2f alpha %.2f%s\n", label.c_str(), cost[k].first,
                 d.sprite.c_str(), d.size.x, d.size.y, d.angle, d.color.a, how.c_str());
  }
}

void BM_SceneFrame(benchmark::State& state, const SceneState& s, int w, int h) {
  constexpr int kWarmUp = 60, kMeasured = 120;
  double firstMs = 0, medianMs = 0, p99Ms = 0, anchorMs = 0, rastersPerFrame = 0, particleRasters = 0, cacheMB = 0;
  int firstFrames = 0;
  for (auto _ : state) {
    SceneFrame f(w, h);
    FullScreenCopy anchor(f.sdl, w, h);
    std::unique_ptr<app::ScriptRunner> runner;
    app::AppHooks hooks = app::DefaultHooks();
    engine::MemoryPreferenceStore prefs;
    if (!s.script.empty()) {
      runner = std::make_unique<app::ScriptRunner>(*f.e, ScriptUpTo(s.script, s.shot),
                                                  app::ScriptHooks{.prefs = &prefs,
                                                                   .setters = hooks.setters,
                                                                   .shot = [](const std::string&, std::string*) { return true; },
                                                                   .report = [](const std::string&) {}});
      runner->RunLeadingSettings();
    }
    f.e->LoadSceneNow(s.scene);
    // The scene's first picture: the frames that make its pictures under
    // the last frame shown, then the one that draws it; the longest of them.
    // AC_BENCH_SWITCH=1 lists those frames, their picture work and rasters.
    const bool listFrames = std::getenv("AC_BENCH_SWITCH") != nullptr;
    for (firstFrames = 0; firstFrames == 0 || (f.renderer->catchingUp() && firstFrames < 1000); ++firstFrames) {
      const double t = f.Frame();
      firstMs = std::max(firstMs, t);
      if (listFrames)
        std::fprintf(stderr, "%s %dx%d switch frame %d: %.1f ms work %zu rasters %zu%s\n", s.label.c_str(), w, h,
                     firstFrames, t, f.renderer->workLastFrame(), f.rasters, f.renderer->catchingUp() ? " held" : "");
    }
    // The way to the state is played without pictures; the screen's size
    // and the finger are the same.
    for (int i = 0; runner && !runner->finished() && i < 60 * 300; ++i) {
      runner->Update(kFrame);
      f.e->Tick(kFrame);
    }
    if (runner && (!runner->finished() || runner->exitCode() != 0)) {
      state.SkipWithError(("the demo did not reach " + s.shot + ": " + runner->error()).c_str());
      return;
    }
    if (s.celebrate) f.Celebrate();
    for (int i = 0; i < kWarmUp; ++i) f.Frame();
    const size_t before = f.renderer->sprites().rasterisations();
    const size_t particlesBefore = f.renderer->sprites().particleRasterisations();
    std::vector<double> ms;
    for (int i = 0; i < kMeasured; ++i) {
      if (s.celebrate && i % 90 == 0) f.Celebrate();
      anchor.Once();
      ms.push_back(f.Frame());
    }
    // AC_BENCH_SHOTS=DIR keeps a picture of each state, to see what was measured.
    if (const char* dir = std::getenv("AC_BENCH_SHOTS"))
      IMG_SavePNG(f.surface, (std::string(dir) + "/" + s.label + "_" + std::to_string(w) + "x" + std::to_string(h) + ".png").c_str());
    // After the picture: the costliest draws are drawn again over it.
    if (std::getenv("AC_BENCH_ITEMS")) PrintCostliestItems(f, s.label);
    medianMs = Quantile(ms, 0.5);
    p99Ms = Quantile(ms, 0.99);
    rastersPerFrame = static_cast<double>(f.renderer->sprites().rasterisations() - before) / kMeasured;
    particleRasters = static_cast<double>(f.renderer->sprites().particleRasterisations() - particlesBefore);
    anchorMs = anchor.MedianMs();
    cacheMB = static_cast<double>(f.renderer->sprites().bytes()) / (1 << 20);
    state.SetIterationTime(medianMs / 1000);
  }
  state.counters["first_ms"] = firstMs;
  state.counters["first_frames"] = firstFrames;
  state.counters["median_ms"] = medianMs;
  state.counters["p99_ms"] = p99Ms;
  state.counters["anchor_ms"] = anchorMs;
  state.counters["x_anchor"] = medianMs / anchorMs;
  state.counters["rasters_per_frame"] = rastersPerFrame;
  state.counters["particle_rasters"] = particleRasters;
  state.counters["cache_MB"] = cacheMB;
}

const bool kScenesRegistered = [] {
  for (const auto& [w, h] : {std::pair{1920, 1080}, std::pair{2732, 2048}})
    for (const SceneState& s : SceneStates())
      benchmark::RegisterBenchmark(
          ("BM_SceneFrame/" + std::to_string(w) + "x" + std::to_string(h) + "/" + s.label).c_str(),
          [s, w, h](benchmark::State& st) { BM_SceneFrame(st, s, w, h); })
          ->Unit(benchmark::kMillisecond)
          ->Iterations(1)
          ->UseManualTime();
  return true;
}();

// The first level played by finger from the main menu at 1920x1080, every
// frame drawn, through its loading screens: the longest frame, the 99th
// percentile, how many frames took over 33 ms, the longest frame of the
// first second after each scene switch, the frames the screen was held while
// a switch's pictures were made and the most picture work of a frame (in
// pixels); the anchor is timed every tenth frame. AC_BENCH_SWITCH=1 lists the
// frames of each switch, the long ones and those that made pictures ahead.
void BM_LevelOneFrames(benchmark::State& state) {
  double worst = 0, p99 = 0, over33 = 0, switchWorst = 0, frames = 0, held = 0, mostWork = 0, anchorMs = 0;
  for (auto _ : state) {
    SceneFrame f(1920, 1080);
    FullScreenCopy anchor(f.sdl, 1920, 1080);
    app::AppHooks hooks = app::DefaultHooks();
    // The stored keys the game writes, which the script's expects read.
    engine::MemoryPreferenceStore& prefs = f.services.prefs;
    std::ifstream in(std::string(AC_SOURCE_DIR) + "/scripts/levels/level1.txt");
    std::ostringstream text;
    text << in.rdbuf();
    app::ScriptRunner runner(*f.e, app::ParseScript(text.str()).commands,
                             app::ScriptHooks{.prefs = &prefs,
                                              .setters = hooks.setters,
                                              .shot = [](const std::string&, std::string*) { return true; },
                                              .report = [](const std::string&) {}});
    runner.RunLeadingSettings();
    f.e->LoadSceneNow("MainMenu");
    std::vector<double> ms;
    const engine::Scene* scene = nullptr;
    int sinceSwitch = 0;
    while (!runner.finished() && ms.size() < 60 * 900) {
      if (ms.size() % 10 == 0) anchor.Once();
      if (!f.renderer->catchingUp()) runner.Update(kFrame);
      const double t = f.Frame();
      ms.push_back(t);
      if (f.e->currentScene() != scene) scene = f.e->currentScene(), sinceSwitch = 0;
      if (std::getenv("AC_BENCH_SWITCH") && (sinceSwitch < 3 || t > 33 || f.renderer->workLastFrame() > 0))
        std::fprintf(stderr, "frame %zu %s +%d: %.1f ms (tick %.1f) rasters %zu work %zu%s\n", ms.size(),
                     scene->name().c_str(), sinceSwitch, t, f.tickMs, f.rasters, f.renderer->workLastFrame(),
                     f.renderer->catchingUp() ? " held" : "");
      if (sinceSwitch++ < 60) switchWorst = std::max(switchWorst, t);
      held += f.renderer->catchingUp() ? 1 : 0;
      mostWork = std::max(mostWork, static_cast<double>(f.renderer->workLastFrame()));
    }
    if (runner.exitCode() != 0) {
      state.SkipWithError("the first level did not play to its end");
      return;
    }
    worst = *std::max_element(ms.begin(), ms.end());
    p99 = Quantile(ms, 0.99);
    over33 = static_cast<double>(std::count_if(ms.begin(), ms.end(), [](double t) { return t > 33; }));
    frames = static_cast<double>(ms.size());
    anchorMs = anchor.MedianMs();
    state.SetIterationTime(Quantile(ms, 0.5) / 1000);
  }
  state.counters["anchor_ms"] = anchorMs;
  state.counters["worst_ms"] = worst;
  state.counters["p99_ms"] = p99;
  state.counters["frames_over_33ms"] = over33;
  state.counters["worst_after_switch_ms"] = switchWorst;
  state.counters["frames"] = frames;
  state.counters["held_frames"] = held;
  state.counters["most_work_px"] = mostWork;
}
BENCHMARK(BM_LevelOneFrames)->Unit(benchmark::kMillisecond)->Iterations(1)->UseManualTime();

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
