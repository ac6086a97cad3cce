// Every kind of stand-in ad (the bottom banner, the big banner, the
// interstitial, the app-open ad and the rewarded video) carries its "Ad" mark
// where a parent sees it: drawn by the real renderer over a play scene at the
// three screen shapes, the mark lies wholly on the screen, its yellow tag and
// its dark word are what the pixels show there (nothing drawn over it), both
// while the countdown runs and once the close button shows.
#include <SDL.h>
#include <SDL_ttf.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <tuple>

#include "app/asset_paths.h"
#include "app/renderer.h"
#include "app/viewport.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/pointer_input.h"
#include "engine/ui_screen.h"
#include "game/core/game_manager.h"
#include "game/core/services.h"
#include "platform/ad_stand_in.h"
#include "scenes/ad_layer.h"
#include "scenes/scene_table.h"
#include "scenes/ambulance_pictures.h"

namespace {

using Kind = platform::StandInScreen::Kind;

struct Shape {
  const char* name;
  int width, height;
};
constexpr Shape kShapes[] = {{"4x3", 1024, 768}, {"16x9", 1920, 1080}, {"20x9", 2400, 1080}};

enum class Ad { Banner, BigBanner, Interstitial, AppOpen, Rewarded };
struct AdCase {
  const char* name;
  Ad ad;
  // The object the mark belongs to.
  const char* holder;
};
constexpr AdCase kAds[] = {
    {"Banner", Ad::Banner, "AdBanner"},
    {"BigBanner", Ad::BigBanner, "BigBannerPlace"},
    {"Interstitial", Ad::Interstitial, "AdScreen"},
    {"AppOpen", Ad::AppOpen, "AdScreen"},
    {"Rewarded", Ad::Rewarded, "AdScreen"},
};

class AdMarks : public ::testing::TestWithParam<std::tuple<AdCase, Shape>> {
 protected:
  AdMarks() : engine(scenes::MakeSceneTable()) {
    engine::Log::SetEchoToStderr(false);
    game::GameManager::ResetForTests();
    // The word on the mark is drawn with the game's font.
    ttf = TTF_Init() == 0;
    const Shape& s = std::get<1>(GetParam());
    surface = SDL_CreateRGBSurfaceWithFormat(0, s.width, s.height, 32, SDL_PIXELFORMAT_RGBA32);
    sdl = SDL_CreateSoftwareRenderer(surface);
    const std::filesystem::path assets = app::FindAssetsFolder({});
    scenes::SetPictureFolder((assets / "sprites").string());
    renderer = std::make_unique<app::Renderer>(sdl, assets, app::kFontPath);
    renderer->SetWorkByClock(false);
    engine.System<engine::Screen>().SetSize(static_cast<float>(s.width), static_cast<float>(s.height));
    engine.System<engine::PointerInput>().SetScreenSize(static_cast<float>(s.width), static_cast<float>(s.height));

    platform::StandInAdSettings settings;
    settings.mode = platform::StandInMode::Fill;
    settings.closeDelaySeconds = 5;
    runtime = std::make_shared<platform::StandInAdRuntime>(settings);
    mediationSdk = std::make_unique<platform::StandInMediationSdk>(runtime);
    directSdk = std::make_unique<platform::StandInDirectSdk>(runtime);
    game::GameServices().mediationAds = mediationSdk.get();
    game::GameServices().directAds = directSdk.get();
    services.config.ads.pacing = {0.0, 0.0};
    scenes::BuildAdLayer(engine, runtime);
    engine.LoadSceneNow("BoyHospital");
    Frames(2);
  }
  ~AdMarks() override {
    // The ad objects go before the stand-ins they hold.
    if (auto* m = engine.FindObject("AdsManager")) m->Destroy();
    if (auto* c = engine.FindObject("AdsCanvas")) c->Destroy();
    engine.Tick(1.f / 60);
    renderer.reset();
    SDL_DestroyRenderer(sdl);
    SDL_FreeSurface(surface);
    if (ttf) TTF_Quit();
    engine::Log::SetEchoToStderr(true);
  }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.Tick(1.f / 60);
  }

  void Show(Ad ad) {
    switch (ad) {
      case Ad::Banner:
        runtime->mediationBannerShown = true;
        break;
      case Ad::BigBanner:
        runtime->mrecShown = true;
        break;
      case Ad::Interstitial:
        ASSERT_TRUE(runtime->Present({Kind::Interstitial, "mediation"}, {}));
        break;
      case Ad::AppOpen:
        ASSERT_TRUE(runtime->Present({Kind::AppOpen, "direct"}, {}));
        break;
      case Ad::Rewarded:
        ASSERT_TRUE(runtime->Present({Kind::Rewarded, "mediation"}, {}));
        break;
    }
  }

  // The mark of the ad that shows, as drawn: where it is and what its pixels are.
  void ExpectMarkShown(const std::string& when) {
    const AdCase& ad = std::get<0>(GetParam());
    const Shape& shape = std::get<1>(GetParam());
    // A frame whose new pictures are still being made keeps the last one
    // on the screen; the mark is looked at in the frame that shows them.
    const app::Viewport viewport =
        app::FitViewport({static_cast<float>(shape.width), static_cast<float>(shape.height)},
                         {static_cast<float>(shape.width), static_cast<float>(shape.height)});
    for (int held = 0; !renderer->Draw(engine, viewport) && held < 600; ++held) {
    }
    engine::GameObject* holder = engine.FindObject(ad.holder);
    ASSERT_TRUE(holder && holder->activeInHierarchy()) << ad.holder << " is not shown " << when;
    engine::GameObject* mark = holder->Find("AdMark");
    ASSERT_TRUE(mark && mark->activeInHierarchy()) << "no mark on " << ad.holder << " " << when;

    // Its box in pixels.
    const auto& screen = engine.System<engine::Screen>();
    const engine::Vec2 h = mark->size / 2;
    const engine::Vec2 a = screen.WorldToPixel(mark->TransformPoint({-h.x, h.y}));
    const engine::Vec2 b = screen.WorldToPixel(mark->TransformPoint({h.x, -h.y}));
    const int x0 = static_cast<int>(std::min(a.x, b.x)), x1 = static_cast<int>(std::max(a.x, b.x));
    const int y0 = static_cast<int>(std::min(a.y, b.y)), y1 = static_cast<int>(std::max(a.y, b.y));
    ASSERT_TRUE(x0 >= 0 && y0 >= 0 && x1 <= shape.width && y1 <= shape.height)
        << "the mark reaches from (" << x0 << ", " << y0 << ") to (" << x1 << ", " << y1 << ") " << when;
    // A parent can see it: at least a finger's width across on any screen.
    EXPECT_GE(x1 - x0, shape.height / 20) << when;

    // Inside its border, the tag's yellow and the word's ink, and nothing else.
    int yellow = 0, ink = 0, other = 0;
    const int insetX = (x1 - x0) / 8, insetY = (y1 - y0) / 6;
    for (int y = y0 + insetY; y < y1 - insetY; ++y)
      for (int x = x0 + insetX; x < x1 - insetX; ++x) {
        const uint8_t* p = static_cast<const uint8_t*>(surface->pixels) + y * surface->pitch + x * 4;
        const auto near = [&](int r, int g, int bl) {
          return std::abs(p[0] - r) + std::abs(p[1] - g) + std::abs(p[2] - bl) < 60;
        };
        if (near(0xFF, 0xD5, 0x4F))
          ++yellow;
        else if (near(0x26, 0x32, 0x38))
          ++ink;
        else
          ++other;
      }
    const int all = yellow + ink + other;
    ASSERT_GT(all, 0);
    EXPECT_GT(yellow, all / 2) << "the tag's yellow is not what shows " << when << " (" << yellow << " of " << all
                               << ", ink " << ink << ")";
    EXPECT_GT(ink, all / 25) << "the word is not drawn " << when << " (" << ink << " of " << all << ")";
    // The edges of the word's letters blend; anything more is something over the mark.
    EXPECT_LT(other, all / 4) << "something covers the mark " << when << " (" << other << " of " << all << ")";
  }

  game::ScopedServices services;
  engine::LogCapture log;
  std::shared_ptr<platform::StandInAdRuntime> runtime;
  std::unique_ptr<platform::StandInMediationSdk> mediationSdk;
  std::unique_ptr<platform::StandInDirectSdk> directSdk;
  engine::Engine engine;
  SDL_Surface* surface = nullptr;
  SDL_Renderer* sdl = nullptr;
  std::unique_ptr<app::Renderer> renderer;
  bool ttf = false;
};

TEST_P(AdMarks, TheMarkIsOnScreenWholeAndUncovered) {
  Show(std::get<0>(GetParam()).ad);
  Frames(60);
  ExpectMarkShown("while the countdown runs");
  Frames(5 * 60);
  ExpectMarkShown("once the close button shows");
}

INSTANTIATE_TEST_SUITE_P(EveryAdOnEveryShape, AdMarks, ::testing::Combine(::testing::ValuesIn(kAds), ::testing::ValuesIn(kShapes)),
                         [](const auto& info) {
                           return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
                         });

}  // namespace
