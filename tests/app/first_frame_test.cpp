// The run's first frame goes to the screen with only the pictures it shows:
// the work for the frames after it (the looks of the scene's particles, the
// pictures it shows later) starts with the next frame, and the frame itself
// is the picture a headless run takes of the same moment.
#include <SDL.h>

#include <gtest/gtest.h>

#include <cstdint>

#include <memory>
#include <string>
#include <vector>

#include "app/asset_paths.h"
#include "app/renderer.h"
#include "app/text_cache.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/pointer_input.h"
#include "game/core/game_manager.h"
#include "game/core/services.h"
#include "scenes/scene_table.h"

namespace {

constexpr float kFrame = 1.f / 60.f;
constexpr int kW = 960, kH = 540;

// A scene in an engine of its own, drawn by the software renderer into a
// surface, as in a window (`window`) or as headless pictures are.
struct SceneRun {
  SceneRun(const std::string& scene, bool window) : engine(scenes::MakeSceneTable(), 7) {
    surface = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_RGB888);
    sdl = SDL_CreateSoftwareRenderer(surface);
    renderer = std::make_unique<app::Renderer>(sdl, app::FindAssetsFolder({}), app::kFontPath);
    renderer->SetWorkByClock(false);
    renderer->SetOneFrameAtATime(!window);
    engine.System<engine::PointerInput>().SetScreenSize(kW, kH);
    engine.LoadSceneNow(scene);
  }
  ~SceneRun() {
    renderer.reset();
    SDL_DestroyRenderer(sdl);
    SDL_FreeSurface(surface);
  }
  // One tick of the game, then drawn until the frame is whole, as the
  // window holds the screen while its pictures are made.
  void ShowFrame() {
    engine.Tick(kFrame);
    for (int held = 0; !renderer->Draw(engine, app::FitViewport({kW, kH}, {kW, kH})); ++held)
      ASSERT_LT(held, app::Renderer::kMostHeldFrames);
  }
  std::vector<uint32_t> Pixels() const {
    const auto* p = static_cast<const uint32_t*>(surface->pixels);
    std::vector<uint32_t> pixels;
    for (int y = 0; y < kH; ++y) pixels.insert(pixels.end(), p + y * surface->pitch / 4, p + y * surface->pitch / 4 + kW);
    // The unused byte of each pixel is left out.
    for (uint32_t& v : pixels) v &= 0xFFFFFF;
    return pixels;
  }

  engine::Engine engine;
  SDL_Surface* surface = nullptr;
  SDL_Renderer* sdl = nullptr;
  std::unique_ptr<app::Renderer> renderer;
};

class FirstFrame : public ::testing::TestWithParam<std::string> {
 protected:
  FirstFrame() { engine::Log::SetEchoToStderr(false); }
  ~FirstFrame() override { engine::Log::SetEchoToStderr(true); }
  // The first frame shown of a fresh run: its pixels and the rasters made
  // by then. The game's singletons are fresh for each run.
  struct Shown {
    std::vector<uint32_t> pixels;
    size_t made = 0;
  };
  Shown First(bool window, int frames = 1) {
    game::GameManager::ResetForTests();
    game::ScopedServices services;
    SceneRun run(GetParam(), window);
    for (int i = 0; i < frames; ++i) run.ShowFrame();
    return {run.Pixels(), run.renderer->sprites().rasterisations()};
  }
};

// A window's first frame makes only the pictures it shows, as a headless
// picture does, and is the same picture; the work for later frames (the
// looks of the particles, pictures shown later) follows with the next frame.
TEST_P(FirstFrame, IsThePictureAHeadlessRunTakesAndMakesNoMore) {
  const Shown window = First(true), headless = First(false);
  EXPECT_TRUE(window.pixels == headless.pixels);
  EXPECT_EQ(window.made, headless.made);
  EXPECT_GT(First(true, 2).made, window.made);
}

// The first scene of a run, and the menu a run may start in; both have
// particles or pictures that show later.
INSTANTIATE_TEST_SUITE_P(StartScenes, FirstFrame, ::testing::Values("Splash", "MainMenu"),
                         [](const auto& info) { return info.param; });

}  // namespace
