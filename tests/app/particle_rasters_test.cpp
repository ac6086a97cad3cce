// A running scene makes no new raster for its particles after its first
// second: every look its effects can take (sizes, turns, colours, a parent's
// pop included) is rasterised in that second, whenever they play. The
// rasters it keeps, its particles' included, stay within the cache's budget
// at every frame, and the budget never drops one it needs again.
#include <SDL.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/asset_paths.h"
#include "app/renderer.h"
#include "app/text_cache.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/particles.h"
#include "engine/ui_image.h"
#include "engine/ui_screen.h"
#include "engine/pointer_input.h"
#include "game/core/game_manager.h"
#include "game/interaction/guide_hand.h"
#include "game/core/services.h"
#include "scenes/scene_table.h"

namespace {

constexpr float kFrame = 1.f / 60.f;
constexpr int kW = 960, kH = 540;

class ParticleRasters : public ::testing::TestWithParam<std::string> {
 protected:
  ParticleRasters() : engine(scenes::MakeSceneTable()) {
    engine::Log::SetEchoToStderr(false);
    game::GameManager::ResetForTests();
    surface = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_RGB888);
    sdl = SDL_CreateSoftwareRenderer(surface);
    renderer = std::make_unique<app::Renderer>(sdl, app::FindAssetsFolder({}), app::kFontPath);
    renderer->SetWorkByClock(false);
    engine.System<engine::PointerInput>().SetScreenSize(kW, kH);
  }
  ~ParticleRasters() override {
    renderer.reset();
    SDL_DestroyRenderer(sdl);
    SDL_FreeSurface(surface);
    engine::Log::SetEchoToStderr(true);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      engine.Tick(kFrame);
      renderer->Draw(engine, app::FitViewport({kW, kH}, {kW, kH}));
      ASSERT_LE(renderer->sprites().bytes(), renderer->sprites().budget()) << "frame " << frames_;
      ++frames_;
    }
  }
  // Every effect that can play now does, as the scene would at its moment.
  int PlayEveryEffect() {
    int playing = 0;
    engine.currentScene()->ForEachObject([&](engine::GameObject& o) {
      for (const auto& c : o.Components())
        if (auto* fx = dynamic_cast<engine::ParticleEffect*>(c.get()); fx && fx->IsActiveAndEnabled()) {
          fx->Play();
          ++playing;
        }
    }, /*includeInactive=*/false);
    return playing;
  }

  game::ScopedServices services;
  engine::Engine engine;
  SDL_Surface* surface = nullptr;
  SDL_Renderer* sdl = nullptr;
  std::unique_ptr<app::Renderer> renderer;
  int frames_ = 0;
};

TEST_P(ParticleRasters, NoneAfterTheFirstSecondAndAllWithinTheBudget) {
  engine.LoadSceneNow(GetParam());
  Frames(60);
  const size_t afterFirstSecond = renderer->sprites().particleRasterisations();
  // Twice, a second and a half apart, as a celebration goes off; the scene's
  // own effects (smoke, sparkles, a pop) play as they would meanwhile, and
  // everything is well over before the idle hint shows a new picture.
  EXPECT_GT(PlayEveryEffect(), 0);
  Frames(90);
  PlayEveryEffect();
  Frames(90);
  EXPECT_EQ(renderer->sprites().particleRasterisations(), afterFirstSecond);
}

INSTANTIATE_TEST_SUITE_P(EveryScene, ParticleRasters,
                         ::testing::ValuesIn(scenes::MakeSceneTable().Names()),
                         [](const auto& info) { return info.param; });

// Nor for any other picture: those the scene shows later (the guiding
// hand, a button that comes in a later step or is greyed now, a picture
// scrolling in) are made in that second too, at the size they are drawn.
using LaterPictures = ParticleRasters;

TEST_P(LaterPictures, NoneIsMadeAfterTheFirstSecond) {
  engine.LoadSceneNow(GetParam());
  Frames(60);
  const size_t afterFirstSecond = renderer->sprites().rasterisations();
  // The hand shows the next move at once, then the scene idles on.
  game::PointTheWay(engine);
  Frames(240);
  EXPECT_EQ(renderer->sprites().rasterisations(), afterFirstSecond);
}

// The workshop, the car wash and the fuel stop are left out: their
// ambulance settles at a tilt, and their buttons grey, after that second,
// and the rasters of those are made once they hold.
std::vector<std::string> ScenesWithoutLateTilts() {
  std::vector<std::string> names = scenes::MakeSceneTable().Names();
  std::erase_if(names, [](const std::string& n) { return n == "Assembling" || n == "CarWash" || n == "Fueling"; });
  return names;
}

INSTANTIATE_TEST_SUITE_P(EveryScene, LaterPictures, ::testing::ValuesIn(ScenesWithoutLateTilts()),
                         [](const auto& info) { return info.param; });

// A bar of step buttons that slides in later has many small pictures (its
// buttons, icons and ticks): they are made in the first second all the same.
struct LaterBar {
  std::string scene, bar;
};

class LaterBarPictures : public ParticleRasters {};

TEST_F(LaterBarPictures, ButtonsOfABarStillToComeAreMadeInTheFirstSecond) {
  for (const LaterBar& c : {LaterBar{"Assembling", "Canvas/ButtonBar"}, LaterBar{"CarWash", "Canvas/BtnContainer"}}) {
    SCOPED_TRACE(c.scene);
    engine.LoadSceneNow(c.scene);
    Frames(60);
    engine::GameObject* bar = engine.currentScene()->Find(c.bar);
    ASSERT_NE(bar, nullptr);
    ASSERT_FALSE(bar->activeSelf());
    const float pixelsPerUnit = 1.f / engine.System<engine::Screen>().WorldUnitsPerPixel();
    int checked = 0;
    std::function<void(const engine::GameObject&)> check = [&](const engine::GameObject& o) {
      for (const auto& comp : o.Components())
        if (const auto* img = dynamic_cast<const engine::Image*>(comp.get())) {
          const engine::Vec3 scale = o.LossyScale();
          engine::Vec2 size{o.size.x * scale.x * pixelsPerUnit, o.size.y * scale.y * pixelsPerUnit};
          if (img->preserveAspect) {  // fitted inside its rectangle
            const float aspect = renderer->sprites().Aspect(img->sprite);
            size = {std::min(size.x, size.y * aspect), std::min(size.y, size.x / aspect)};
          }
          EXPECT_TRUE(renderer->sprites().HasRaster(img->sprite, size)) << o.name << " " << img->sprite;
          ++checked;
        }
      for (const auto& child : o.Children()) check(*child);
    };
    // The bar's own panel is larger, and left to the frame that first shows it.
    for (const auto& child : bar->Children()) check(*child);
    EXPECT_GT(checked, 0);
  }
}

}  // namespace
