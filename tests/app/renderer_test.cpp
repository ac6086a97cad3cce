// The renderer, drawing into memory with SDL's software renderer.
#include "app/renderer.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <vector>

#include "app/asset_paths.h"
#include "app_test_support.h"
#include "engine/log.h"
#include "engine/paint_surface.h"
#include "engine/ui_button.h"
#include "engine/ui_image.h"
#include "engine/ui_screen.h"
#include "engine/ui_text.h"

namespace {

using engine::Color;
using engine::Vec2;

struct Rgb {
  int r, g, b;
};

// The bytes the cache keeps for `file` drawn at `pixels`: its texture's.
size_t TextureBytes(app::SpriteCache& cache, const std::string& file, Vec2 pixels) {
  int w = 0, h = 0;
  SDL_QueryTexture(cache.Find(file, pixels).texture, nullptr, nullptr, &w, &h);
  return static_cast<size_t>(w) * h * 4;
}

class AppRenderer : public ::testing::Test {
 protected:
  static constexpr int kW = 400, kH = 200;

  AppRenderer() {
    engine::Log::SetEchoToStderr(false);
    surface = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_RGBA32);
    sdl = SDL_CreateSoftwareRenderer(surface);
    renderer = std::make_unique<app::Renderer>(sdl, app::FindAssetsFolder({}), app::kFontPath);
    renderer->SetWorkByClock(false);
    engine.sceneTable().Add("T", [](engine::Scene&) {});
    engine.LoadSceneNow("T");
    engine.System<engine::Screen>().SetSize(kW, kH);
  }
  ~AppRenderer() override {
    renderer.reset();
    SDL_DestroyRenderer(sdl);
    SDL_FreeSurface(surface);
    engine::Log::SetEchoToStderr(true);
  }

  // A world-space rectangle; 20 pixels per world unit at this size.
  engine::GameObject* Rect(Vec2 worldCenter, Vec2 worldSize, Color c, std::string sprite = "") {
    engine::GameObject* o = engine.currentScene()->CreateObject("R");
    o->SetPosition({worldCenter.x, worldCenter.y, 0});
    o->size = worldSize;
    o->AddComponent<engine::Image>(sprite, c);
    return o;
  }

  // A frame of the game; at a switch the game waits, as the app's frame
  // does, until the renderer has made the frame's pictures and drawn it.
  void Draw() {
    engine.Tick(1.f / 60);
    while (!renderer->Draw(engine, app::FitViewport({kW, kH}, {kW, kH}))) {
    }
  }

  Rgb At(int x, int y) const {
    const uint8_t* p = static_cast<const uint8_t*>(surface->pixels) + y * surface->pitch + x * 4;
    return {p[0], p[1], p[2]};
  }
  static bool IsBar(Rgb c) { return c.r == 0x26 && c.g == 0x32 && c.b == 0x38; }

  // How many pixels of `other` (an earlier frame) differ plainly from the
  // screen's, at the best of the shifts by up to a pixel; `drawn`: how many
  // of them are not the bars' colour.
  int LeastDifferingWithinAPixel(const std::vector<uint8_t>& other, int* drawn) const {
    int least = kW * kH;
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx) {
        int differ = 0;
        *drawn = 0;
        for (int y = 1; y < kH - 1; ++y)
          for (int x = 1; x < kW - 1; ++x) {
            const uint8_t* a = other.data() + (y + dy) * surface->pitch + (x + dx) * 4;
            const Rgb b = At(x, y);
            *drawn += !IsBar({a[0], a[1], a[2]});
            differ += std::abs(a[0] - b.r) > 60 || std::abs(a[1] - b.g) > 60 || std::abs(a[2] - b.b) > 60;
          }
        least = std::min(least, differ);
      }
    return least;
  }
  static bool IsRed(Rgb c) { return c.r > 200 && c.g < 60 && c.b < 60; }

  SDL_Surface* surface = nullptr;
  SDL_Renderer* sdl = nullptr;
  std::unique_ptr<app::Renderer> renderer;
  engine::LogCapture log;
  engine::Engine engine;
};

TEST_F(AppRenderer, SolidRectangleLandsWhereTheCameraPutsIt) {
  // World (2, 1), 2 x 2 units: pixels 220..260 across, 60..100 down (y up in the world).
  Rect({2, 1}, {2, 2}, Color::Hex(0xFF0000));
  Draw();
  EXPECT_TRUE(IsRed(At(240, 80)));
  EXPECT_TRUE(IsRed(At(222, 62)));
  EXPECT_TRUE(IsBar(At(240, 110)));
  EXPECT_TRUE(IsBar(At(210, 80)));
}

TEST_F(AppRenderer, AlphaBlendsAndHiddenObjectsAreNotDrawn) {
  Rect({-5, 0}, {2, 2}, Color::Hex(0xFF0000, 0.5f));
  engine::GameObject* hidden = Rect({5, 0}, {2, 2}, Color::Hex(0xFF0000));
  hidden->SetActive(false);
  Draw();
  const Rgb half = At(100, 100);
  EXPECT_NEAR(half.r, (255 + 0x26) / 2, 3);
  EXPECT_NEAR(half.g, 0x32 / 2, 3);
  EXPECT_TRUE(IsBar(At(300, 100)));
}

// A dialog's dimming over the whole screen blends as a small see-through
// rectangle does, over exactly the pixels a fill would cover.
TEST_F(AppRenderer, ALargeSeeThroughRectangleBlendsLikeASmallOne) {
  Rect({-7, 0}, {2, 2}, Color::Hex(0x2040FF, 0.35f));
  Rect({3.5f, 0}, {11.1f, 9.1f}, Color::Hex(0x2040FF, 0.35f));  // 222 x 182 pixels from (159, 9)
  Draw();
  const Rgb small = At(60, 100), large = At(300, 100);
  EXPECT_NEAR(large.r, small.r, 1);
  EXPECT_NEAR(large.g, small.g, 1);
  EXPECT_NEAR(large.b, small.b, 1);
  for (const auto& [x, y, inside] : {std::tuple{159, 9, true}, {380, 190, true}, {158, 100, false},
                                     {381, 100, false}, {300, 8, false}, {300, 191, false}})
    EXPECT_EQ(!IsBar(At(x, y)), inside) << x << "," << y;
}

TEST_F(AppRenderer, RotationTurnsCounterClockwiseAsTheWorldDoes) {
  // A bar 8 x 1 units turned 90 degrees stands upright.
  engine::GameObject* o = Rect({0, 0}, {8, 1}, Color::Hex(0xFF0000));
  o->localEulerAngles.z = 90;
  Draw();
  EXPECT_TRUE(IsRed(At(200, 30)));
  EXPECT_TRUE(IsBar(At(140, 100)));
}

TEST_F(AppRenderer, HorizontalFillCutsFromItsOrigin) {
  auto* left = Rect({-5, 0}, {4, 4}, Color::Hex(0xFF0000))->GetComponent<engine::Image>();
  left->fillMethod = engine::FillMethod::Horizontal;
  left->SetFillAmount(0.5f);
  auto* right = Rect({5, 0}, {4, 4}, Color::Hex(0xFF0000))->GetComponent<engine::Image>();
  right->fillMethod = engine::FillMethod::Horizontal;
  right->fillOrigin = engine::FillOrigin::Right;
  right->SetFillAmount(0.25f);
  Draw();
  // Left one spans pixels 60..140: red 60..100.
  EXPECT_TRUE(IsRed(At(70, 100)));
  EXPECT_TRUE(IsBar(At(120, 100)));
  // Right one spans 260..340: red 320..340.
  EXPECT_TRUE(IsRed(At(335, 100)));
  EXPECT_TRUE(IsBar(At(300, 100)));
}

TEST_F(AppRenderer, RadialFillSweepsClockwiseFromTheTop) {
  auto* img = Rect({0, 0}, {8, 8}, Color::Hex(0xFF0000))->GetComponent<engine::Image>();
  img->fillMethod = engine::FillMethod::Radial360;
  img->fillOrigin = engine::FillOrigin::Top;
  img->SetFillAmount(0.25f);
  Draw();
  // The square spans 120..280 x 20..180; a quarter turn from 12 o'clock fills the top right.
  EXPECT_TRUE(IsRed(At(240, 60)));
  EXPECT_TRUE(IsBar(At(160, 60)));
  EXPECT_TRUE(IsBar(At(240, 140)));
  img->fillClockwise = false;
  Draw();
  EXPECT_TRUE(IsRed(At(160, 60)));
  EXPECT_TRUE(IsBar(At(240, 60)));
}

TEST_F(AppRenderer, PressedAndDisabledButtonsDimTheirFace) {
  engine::GameObject* o = Rect({0, 0}, {4, 4}, Color::Hex(0xFFFFFF));
  auto* button = o->AddComponent<engine::Button>();
  Draw();
  const Rgb normal = At(200, 100);
  button->interactable = false;
  Draw();
  const Rgb disabled = At(200, 100);
  EXPECT_LT(disabled.r + disabled.g + disabled.b, normal.r + normal.g + normal.b);
}

// A button greyed for good is copied from a raster with its tint baked in:
// the same pixels as the tinted copy of the plain raster, one raster made
// however long it stays greyed, and none for the fade of a tint on its way.
TEST_F(AppRenderer, AGreyedButtonIsCopiedFromItsOwnTintedRaster) {
  engine::GameObject* o = Rect({0, 0}, {8, 8}, {}, "btn_play.svg");
  auto* button = o->AddComponent<engine::Button>();
  auto* image = o->GetComponent<engine::Image>();
  Draw();
  // A fade through many alphas bakes none.
  size_t before = renderer->sprites().rasterisations();
  for (int i = 0; i < 30; ++i) {
    image->color.a = 1.f - i / 60.f;
    Draw();
  }
  EXPECT_EQ(renderer->sprites().rasterisations(), before);
  image->color.a = 1;
  button->interactable = false;
  Draw();
  const std::vector<uint8_t> tintedCopy(static_cast<const uint8_t*>(surface->pixels),
                                        static_cast<const uint8_t*>(surface->pixels) + surface->pitch * kH);
  before = renderer->sprites().rasterisations();
  for (uint64_t i = 0; i < app::SpriteCache::kRasterGapFrames + app::SpriteCache::kSettleFrames + 30; ++i) Draw();
  EXPECT_EQ(renderer->sprites().rasterisations(), before + 1);
  int differ = 0, drawn = 0;
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      const uint8_t* a = tintedCopy.data() + y * surface->pitch + x * 4;
      const Rgb b = At(x, y);
      drawn += !IsBar(b);
      differ += std::abs(a[0] - b.r) > 2 || std::abs(a[1] - b.g) > 2 || std::abs(a[2] - b.b) > 2;
    }
  EXPECT_GT(drawn, 10000);
  EXPECT_EQ(differ, 0);
}

TEST_F(AppRenderer, PaintSurfaceShowsItsPixelsAndFollowsChanges) {
  engine::GameObject* o = engine.currentScene()->CreateObject("Paint");
  o->size = {4, 4};
  auto* paint = o->AddComponent<engine::PaintSurface>();
  paint->SetTexture(engine::Texture(8, 8, {0, 0, 255, 255}));
  Draw();
  EXPECT_GT(At(200, 100).b, 200);
  engine::Texture red(8, 8, {255, 0, 0, 255});
  paint->SetTexture(red);
  Draw();
  EXPECT_TRUE(IsRed(At(200, 100)));
}

TEST_F(AppRenderer, MissingSpriteIsMagentaAndLoggedOnce) {
  Rect({0, 0}, {4, 4}, {}, "no_such_picture.svg");
  Rect({5, 0}, {4, 4}, {}, "../outside.svg");
  Draw();
  Draw();
  const Rgb c = At(200, 100);
  EXPECT_GT(c.r, 100);
  EXPECT_LT(c.g, 40);
  EXPECT_GT(c.b, 100);
  int lines = 0;
  for (const auto& l : log.lines) lines += l.find("no_such_picture.svg") != std::string::npos;
  EXPECT_EQ(lines, 1);
  EXPECT_TRUE(log.HasLine("../outside.svg shows as a magenta placeholder: it is not a plain name"));
}

TEST_F(AppRenderer, SpritesAreRasterisedAtTheirDrawnSizeOnceTheSizeHolds) {
  engine::GameObject* o = Rect({0, 0}, {5, 5}, {}, "tool_injection.svg");
  Draw();
  EXPECT_EQ(renderer->sprites().rasterisations(), 1u);
  // A pulse (100 px to 112 px and back) draws from the raster it has.
  for (float s : {1.02f, 1.06f, 1.12f, 1.06f, 1.f}) {
    o->localScale = {s, s, 1};
    Draw();
  }
  EXPECT_EQ(renderer->sprites().rasterisations(), 1u);
  // A size that holds gets its own raster, exactly as many pixels as drawn,
  // and only one however long it holds.
  o->localScale = {2, 2, 1};
  for (uint64_t i = 0; i < app::SpriteCache::kRasterGapFrames + app::SpriteCache::kSettleFrames + 10; ++i) Draw();
  EXPECT_EQ(renderer->sprites().rasterisations(), 2u);
  const app::SpriteCache::Raster r = renderer->sprites().Find("tool_injection.svg", {200, 200});
  ASSERT_TRUE(r.exact);
  EXPECT_EQ(r.Size().x, 200);
  EXPECT_EQ(r.Size().y, 200);
}

TEST(AppSvgStretch, SizesTheRootAndKeepsTheRest) {
  const std::string svg = R"(<?xml?><svg xmlns="x" width="10" height="5" viewBox="0 0 10 5"><rect/></svg>)";
  EXPECT_EQ(app::SvgStretchedTo(svg, 300, 100),
            R"(<?xml?><svg xmlns="x" viewBox="0 0 10 5" width="300" height="100" preserveAspectRatio="none"><rect/></svg>)");
  EXPECT_EQ(app::SvgStretchedTo("<svg width=\"3\" height=\"3\"><rect/></svg>", 6, 6), "");
  const std::string turned = app::SvgTurnedTo(svg, 16, 90);
  EXPECT_NE(turned.find(R"(width="16" height="16")"), std::string::npos) << turned;
  EXPECT_NE(turned.find("rotate(90 5 2.5)"), std::string::npos) << turned;
  EXPECT_NE(turned.find("<rect/></g></svg>"), std::string::npos) << turned;
}

// A scene under its loading screen: once the screen-filling picture on top is
// known to be opaque, what lies under it is not drawn but rasterised ahead,
// so the frame that shows it makes no raster; a see-through picture on top
// hides nothing.
TEST_F(AppRenderer, NothingUnderAnOpaqueFullScreenPictureIsDrawnButItIsRasterisedAhead) {
  Rect({0, 0}, {4, 4}, {}, "tool_injection.svg");
  engine::GameObject* cover = Rect({0, 0}, {21, 11}, {}, "bg_main_menu.svg");
  Draw();
  const Rgb covered = At(200, 100);
  renderer->sprites().Clear();
  const size_t before = renderer->sprites().rasterisations();
  Draw();
  EXPECT_EQ(renderer->sprites().rasterisations(), before + 2);  // the cover, and the picture ahead
  const Rgb again = At(200, 100);
  EXPECT_EQ(std::tie(again.r, again.g, again.b), std::tie(covered.r, covered.g, covered.b));
  cover->GetComponent<engine::Image>()->color.a = 0.5f;
  Draw();
  EXPECT_EQ(renderer->sprites().rasterisations(), before + 2);
}

// Opaque pictures are copied unblended, which shows the same pixels, but a
// faded one still lets what is under it through.
TEST_F(AppRenderer, AnOpaquePictureCoversAndAFadedOneBlends) {
  Rect({0, 0}, {6, 6}, Color::Hex(0xFF0000));
  engine::GameObject* card = Rect({0, 0}, {4, 4}, {}, "bg_main_menu.svg");
  Draw();
  const Rgb covered = At(200, 100);
  EXPECT_FALSE(IsRed(covered));
  EXPECT_TRUE(renderer->sprites().Find("bg_main_menu.svg", {80, 80}).opaque);
  card->GetComponent<engine::Image>()->color.a = 0.5f;
  Draw();
  const Rgb faded = At(200, 100);
  EXPECT_NEAR(faded.r, (covered.r + 255) / 2, 3);
  EXPECT_NEAR(faded.g, covered.g / 2, 3);
}

// A large picture drawn at a size it has no raster of (a pulse) is scaled
// by hand from the raster it has: it lands where its own raster of that size
// lands and shows the same pixels, edges aside, mirrored too, and makes no
// raster while it moves.
TEST_F(AppRenderer, APulsingPictureDrawsLikeItsOwnRasterOfTheSize) {
  for (const bool mirrored : {false, true}) {
    SCOPED_TRACE(mirrored ? "mirrored" : "upright");
    engine.LoadSceneNow("T");
    renderer->sprites().Clear();
    engine::GameObject* o = Rect({0, 0}, {12, 7}, {}, "ambulance_1_body.svg");
    Draw();
    const size_t before = renderer->sprites().rasterisations();
    o->localScale = {mirrored ? -1.06f : 1.06f, 1.06f, 1};
    Draw();
    EXPECT_EQ(renderer->sprites().rasterisations(), before);
    const std::vector<uint8_t> byHand(static_cast<const uint8_t*>(surface->pixels),
                                      static_cast<const uint8_t*>(surface->pixels) + surface->pitch * kH);
    for (uint64_t i = 0; i < app::SpriteCache::kRasterGapFrames + app::SpriteCache::kSettleFrames; ++i) Draw();
    ASSERT_EQ(renderer->sprites().rasterisations(), before + 1);  // its own raster of the size, at last
    // The mirrored copy of a raster lands up to a pixel off the upright
    // one; the edges are the nearest pixel's, the raster's own smooth.
    int drawn = 0;
    const int least = LeastDifferingWithinAPixel(byHand, &drawn);
    EXPECT_GT(drawn, 10000);
    EXPECT_LT(least, drawn / 10);
  }
}

// A dialog over a dimmed scene: what its opaque middle hides is not drawn
// (the dimming, a picture under it whole, one partly, one turned), and its
// middle is copied unblended; the frame shows the same pixels as when it
// hides nothing (nearly opaque, it is blended whole over all of them), and
// leaves no pixel of what the screen held before undrawn.
TEST_F(AppRenderer, WhatADialogHidesIsNotDrawnAndTheFrameIsTheSame) {
  Rect({0, 0}, {21, 11}, {}, "bg_main_menu.svg");
  Rect({1, 0}, {2, 2}, {}, "tool_injection.svg");
  Rect({-6, 2}, {4, 3}, {}, "ambulance_1_body.svg");
  Rect({4, -2}, {3, 3}, {}, "tyre_1.svg")->localEulerAngles.z = 20;
  Rect({0, 0}, {21, 11}, Color::Hex(0x263238, 0.35f));
  engine::GameObject* dialog = Rect({1, 0}, {15, 8}, {}, "dialog_panel.svg");
  const auto frameOver = [&](Uint32 before) {
    SDL_FillRect(surface, nullptr, before);
    Draw();
    return std::vector<uint8_t>(static_cast<const uint8_t*>(surface->pixels),
                                static_cast<const uint8_t*>(surface->pixels) + surface->pitch * kH);
  };
  Draw();
  const std::vector<uint8_t> hiding = frameOver(SDL_MapRGB(surface->format, 255, 0, 255));
  EXPECT_GE(renderer->occludersLastFrame(), 2u);  // the background and the dialog
  dialog->GetComponent<engine::Image>()->color.a = 0.999f;
  const std::vector<uint8_t> plain = frameOver(SDL_MapRGB(surface->format, 0, 255, 0));
  int differ = 0;
  for (size_t i = 0; i < plain.size(); ++i) differ += std::abs(hiding[i] - plain[i]) > 1;
  EXPECT_EQ(differ, 0);
  // Faded, the dialog's middle lets the scene through: it hides nothing.
  const Rgb opaque = At(220, 100);
  dialog->GetComponent<engine::Image>()->color.a = 0.5f;
  Draw();
  const Rgb faded = At(220, 100);
  EXPECT_GT(std::abs(faded.r - opaque.r) + std::abs(faded.g - opaque.g) + std::abs(faded.b - opaque.b), 60);
  EXPECT_EQ(renderer->occludersLastFrame(), 1u);
}

// A steady tilt gets its own turned raster, copied unturned: it draws what
// the turned copy of the upright raster drew, edges aside, for a picture
// turned either way and mirrored.
TEST_F(AppRenderer, ASteadyTiltDrawsFromItsOwnTurnedRaster) {
  for (const float degrees : {12.f, -30.f, 0.23f}) {
    for (const bool mirrored : {false, true}) {
      SCOPED_TRACE(testing::Message() << degrees << (mirrored ? " mirrored" : ""));
      engine.LoadSceneNow("T");
      renderer->sprites().Clear();
      engine::GameObject* o = Rect({0, 0}, {12, 7}, {}, "ambulance_1_body.svg");
      o->localEulerAngles.z = degrees;
      if (mirrored) o->localScale.x = -1;
      Draw();
      std::vector<uint8_t> turnedCopy(static_cast<const uint8_t*>(surface->pixels),
                                      static_cast<const uint8_t*>(surface->pixels) + surface->pitch * kH);
      const size_t before = renderer->sprites().rasterisations();
      for (uint64_t i = 0; i < app::SpriteCache::kRasterGapFrames + app::SpriteCache::kSettleFrames; ++i) Draw();
      EXPECT_EQ(renderer->sprites().rasterisations(), before + 1);
      // The turned copy lands up to a pixel off where the upright picture
      // would; its edges are the nearest pixel's, the turned raster's smooth.
      int drawn = 0;
      const int least = LeastDifferingWithinAPixel(turnedCopy, &drawn);
      EXPECT_GT(drawn, 10000);
      EXPECT_LT(least, drawn / 5);
    }
  }
}

// Drawn larger than its pixels, a paint surface shows each pixel over its
// own share of the rectangle.
TEST_F(AppRenderer, AScaledPaintSurfaceKeepsItsPixelsInPlace) {
  engine::GameObject* o = engine.currentScene()->CreateObject("Paint");
  o->size = {8, 4};  // 160 x 80 pixels, from x 120 and y 60
  auto* paint = o->AddComponent<engine::PaintSurface>();
  engine::Texture t(4, 2, {0, 0, 255, 255});
  t.SetPixel(3, 0, {255, 0, 0, 255});
  paint->SetTexture(t);
  Draw();
  EXPECT_TRUE(IsRed(At(120 + 121, 60 + 1)));
  EXPECT_TRUE(IsRed(At(120 + 159, 60 + 39)));
  EXPECT_GT(At(120 + 119, 60 + 1).b, 200);
  EXPECT_GT(At(120 + 159, 60 + 41).b, 200);
  t.SetPixel(0, 1, {255, 0, 0, 255});
  paint->SetTexture(t);
  Draw();
  EXPECT_TRUE(IsRed(At(121, 139)));
}

// Once the next scene has drawn its first frame, the rasters of the one left
// behind are gone, whatever room the budget had; what both draw stays.
TEST_F(AppRenderer, ASceneLeftBehindKeepsNoRasters) {
  ASSERT_EQ(TTF_Init(), 0);
  engine.sceneTable().Add("Next", [](engine::Scene& scene) {
    engine::GameObject* o = scene.CreateObject("Only");
    o->size = {4, 4};
    o->AddComponent<engine::Image>("btn_play.svg");
  });
  Rect({-5, 0}, {4, 4}, {}, "btn_home.svg");
  Rect({5, 0}, {4, 4}, {}, "btn_play.svg");
  Rect({0, 3}, {8, 2}, {})->AddComponent<engine::Text>("Hello", 1.f);
  Draw();
  EXPECT_EQ(renderer->sprites().size(), 2u);
  ASSERT_EQ(renderer->texts().size(), 1u);
  EXPECT_GT(renderer->texts().bytes(), 0u);
  engine.LoadSceneNow("Next");
  Draw();
  EXPECT_EQ(renderer->texts().size(), 0u);
  EXPECT_EQ(renderer->texts().bytes(), 0u);
  EXPECT_EQ(renderer->sprites().size(), 1u);
  EXPECT_EQ(renderer->sprites().bytes(), TextureBytes(renderer->sprites(), "btn_play.svg", {80, 80}));
  EXPECT_EQ(renderer->sprites().rasterisations(), 2u);
  renderer.reset();
  TTF_Quit();
}

// A picture of one colour (a fade layer) keeps a single pixel, not a
// screenful, and draws the same: that colour times its tint, over the whole
// rectangle, opaque or see-through.
TEST_F(AppRenderer, APictureOfOneColourKeepsOnePixelAndDrawsAsAFill) {
  Rect({0, 0}, {30, 20}, Color::Hex(0xFF0000));
  engine::GameObject* layer = Rect({0, 0}, {20, 10}, Color{0.2f, 0.4f, 0.6f, 1}, "fade_layer.svg");
  Draw();
  const app::SpriteCache::Raster r = renderer->sprites().Find("fade_layer.svg", {kW, kH});
  EXPECT_TRUE(r.uniform);
  EXPECT_EQ(renderer->sprites().bytes(), 4u);
  for (const auto& [x, y] : {std::pair{0, 0}, {kW - 1, kH - 1}, {200, 100}}) {
    const Rgb c = At(x, y);
    EXPECT_NEAR(c.r, 51, 1);
    EXPECT_NEAR(c.g, 102, 1);
    EXPECT_NEAR(c.b, 153, 1);
  }
  layer->GetComponent<engine::Image>()->color.a = 0.5f;
  layer->localScale.x = -1;
  Draw();
  const Rgb faded = At(200, 100);
  EXPECT_NEAR(faded.r, (255 + 51) / 2, 2);
  EXPECT_NEAR(faded.g, 102 / 2, 2);
  EXPECT_NEAR(faded.b, 153 / 2, 2);
  EXPECT_EQ(renderer->sprites().rasterisations(), 1u);
}

// A picture that zooms gets a raster at each size it settles at; the sizes it
// has left go as each new one is made, so scenes played again and again hold
// the same bytes, within the budget, whatever they zoom through.
TEST_F(AppRenderer, ScenesPlayedAgainAndAgainStayWithinTheBudget) {
  engine.sceneTable().Add("Zoom", [](engine::Scene& scene) {
    engine::GameObject* o = scene.CreateObject("Zooming");
    o->size = {2, 2};
    o->AddComponent<engine::Image>("btn_play.svg");
    engine::GameObject* wide = scene.CreateObject("Wide");
    wide->size = {30, 10};
    wide->AddComponent<engine::Image>("bg_main_menu.svg");
    wide->SetSiblingIndex(0);
  });
  engine.sceneTable().Add("Still", [](engine::Scene& scene) {
    engine::GameObject* o = scene.CreateObject("Still");
    o->size = {4, 4};
    o->AddComponent<engine::Image>("btn_home.svg");
  });
  std::vector<size_t> afterRound;
  for (int round = 0; round < 4; ++round) {
    engine.LoadSceneNow("Zoom");
    engine::GameObject* zooming = engine.currentScene()->Find("Zooming");
    ASSERT_NE(zooming, nullptr);
    // Six sizes, each held long enough to get its own raster.
    for (int step = 0; step < 6; ++step) {
      zooming->size = {2.f + step, 2.f + step};
      for (uint64_t f = 0; f < app::SpriteCache::kRasterGapFrames + app::SpriteCache::kSettleFrames; ++f) {
        Draw();
        ASSERT_LE(renderer->sprites().bytes(), renderer->sprites().budget());
      }
    }
    // The wide picture and at most the last two sizes of the zooming one.
    EXPECT_LE(renderer->sprites().size(), 3u);
    engine.LoadSceneNow("Still");
    for (int f = 0; f < 10; ++f) Draw();
    afterRound.push_back(renderer->sprites().bytes());
  }
  for (const size_t bytes : afterRound) EXPECT_EQ(bytes, afterRound.front());
  EXPECT_EQ(afterRound.front(), TextureBytes(renderer->sprites(), "btn_home.svg", {80, 80}));
}

TEST(AppSpriteCache, BudgetDropsTheLeastRecentlyUsedButNeverWhatIsOnScreen) {
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_RGBA32);
  SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(surface);
  {
    // Room for about one 512 x 512 picture.
    app::SpriteCache cache(sdl, app::FindAssetsFolder({}) / "sprites", 1'200'000);
    cache.Get("btn_play.svg", {500, 500});
    // Two pictures in one frame both stay, over the budget.
    cache.Get("btn_home.svg", {500, 500});
    EXPECT_EQ(cache.size(), 2u);
    // Once they have not been drawn for a while, a new picture takes the
    // place of both.
    for (uint64_t f = 0; f <= app::SpriteCache::kKeepFrames; ++f) cache.NextFrame();
    cache.Get("btn_settings.svg", {500, 500});
    EXPECT_EQ(cache.size(), 1u);
    EXPECT_LE(cache.bytes(), 1'200'000u);
    for (uint64_t f = 0; f <= app::SpriteCache::kKeepFrames; ++f) cache.NextFrame();
    EXPECT_NE(cache.Get("btn_play.svg", {500, 500}), nullptr);
    EXPECT_EQ(cache.rasterisations(), 4u);  // the first was dropped and drawn again
    EXPECT_EQ(cache.size(), 1u);
  }
  SDL_DestroyRenderer(sdl);
  SDL_FreeSurface(surface);
}

// Over the budget the pictures a frame neither drew nor held go first, least
// recently used first, and a particle's rasters made ahead only after them:
// dropping one would make the running scene rasterise it again.
TEST(AppSpriteCache, BudgetDropsPicturesBeforeParticlesAndKeepsWhatTheFrameHolds) {
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_RGBA32);
  SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(surface);
  {
    // Room for about one 500 x 500 picture and a few particles.
    app::SpriteCache cache(sdl, app::FindAssetsFolder({}) / "sprites", 1'100'000);
    int side = 0;
    for (int turn = 0; turn < 4; ++turn)
      ASSERT_NE(cache.GetTurned("particle_star.svg", 40, turn * 15.f, {}, &side).texture, nullptr);
    const size_t particles = cache.BytesByKind().particles;
    ASSERT_GT(particles, 0u);
    cache.Get("btn_play.svg", {500, 500});
    const auto later = [&cache] {
      for (uint64_t f = 0; f <= app::SpriteCache::kKeepFrames; ++f) cache.NextFrame();
    };
    later();
    // The play button is newer than the particles, yet goes first.
    cache.Get("btn_home.svg", {500, 500});
    EXPECT_EQ(cache.BytesByKind().particles, particles);
    EXPECT_EQ(cache.BytesByKind().whole, TextureBytes(cache, "btn_home.svg", {500, 500}));
    EXPECT_LE(cache.bytes(), cache.budget());
    // A picture the frame holds (hidden under another, say) stays, over the
    // budget, and with no room for the rest the particles go too.
    later();
    cache.Hold("btn_home.svg");
    cache.Get("btn_settings.svg", {500, 500});
    EXPECT_EQ(cache.BytesByKind().whole, TextureBytes(cache, "btn_home.svg", {500, 500}) +
                                             TextureBytes(cache, "btn_settings.svg", {500, 500}));
    EXPECT_EQ(cache.BytesByKind().particles, 0u);
    // Let go of, it is dropped for the next.
    later();
    cache.Hold("btn_settings.svg");
    const size_t made = cache.rasterisations();
    cache.Get("btn_play.svg", {500, 500});
    EXPECT_EQ(cache.rasterisations(), made + 1);
    EXPECT_EQ(cache.size(), 2u);
    EXPECT_NE(cache.Find("btn_settings.svg", {500, 500}).texture, nullptr);
    EXPECT_EQ(cache.rasterisations(), made + 1);
  }
  SDL_DestroyRenderer(sdl);
  SDL_FreeSurface(surface);
}

// A raster keeps only its part that is not clear (the blanket fills a third
// of its rectangle) and draws the same pixels as the whole raster, however it
// is drawn: copied, mirrored, turned, tilted, cut by a fill, swept, tinted or
// stretched from another size while it pulses (turned too, within a texel or two).
TEST(AppSpriteCache, ARasterKeepsOnlyItsPartThatIsNotClearAndDrawsTheSame) {
  constexpr int kW = 400, kH = 200;
  struct Screen {
    Screen(bool whole) {
      surface = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_RGBA32);
      sdl = SDL_CreateSoftwareRenderer(surface);
      renderer = std::make_unique<app::Renderer>(sdl, app::FindAssetsFolder({}), app::kFontPath);
      renderer->SetWorkByClock(false);
      renderer->sprites().SetKeepWhole(whole);
    }
    ~Screen() {
      renderer.reset();
      SDL_DestroyRenderer(sdl);
      SDL_FreeSurface(surface);
    }
    void Draw(engine::Engine& e) {
      while (!renderer->Draw(e, app::FitViewport({kW, kH}, {kW, kH}))) {
      }
      SDL_RenderFlush(sdl);
    }
    SDL_Surface* surface = nullptr;
    SDL_Renderer* sdl = nullptr;
    std::unique_ptr<app::Renderer> renderer;
  };
  engine::Log::SetEchoToStderr(false);
  engine::Engine e;
  e.sceneTable().Add("T", [](engine::Scene&) {});
  e.System<engine::Screen>().SetSize(kW, kH);
  struct Case {
    const char* name;
    std::function<void(engine::GameObject&, engine::Image&, int frame)> set;
    int frames;
    // Stretched and turned as two triangles, whose texels the software
    // renderer picks from the corners' coordinates: a texel or two off at
    // an edge, while a pulse lasts.
    bool withinAPixel = false;
    bool kept = true;  // only its part that is not clear
  };
  const Case cases[] = {
      {"copied", [](auto&, auto&, int) {}, 2},
      {"mirrored", [](auto& o, auto&, int) { o.localScale = {-1, 1, 1}; }, 2},
      {"turned", [](auto& o, auto&, int) { o.localEulerAngles.z = 30; }, 3},
      {"tilted", [](auto& o, auto&, int) { o.localEulerAngles.z = 30; }, 3 * app::SpriteCache::kSettleFrames},
      {"filled",
       [](auto&, auto& image, int) {
         image.fillMethod = engine::FillMethod::Horizontal;
         image.SetFillAmount(0.6f);
       },
       2},
      {"filled from the right, mirrored",
       [](auto& o, auto& image, int) {
         o.localScale = {-1, 1, 1};
         image.fillMethod = engine::FillMethod::Horizontal;
         image.fillOrigin = engine::FillOrigin::Right;
         image.SetFillAmount(0.45f);
       },
       2},
      {"swept",
       [](auto&, auto& image, int) {
         image.fillMethod = engine::FillMethod::Radial360;
         image.fillOrigin = engine::FillOrigin::Top;
         image.SetFillAmount(0.7f);
       },
       2, false, /*kept=*/false},
      {"tinted", [](auto&, auto& image, int) { image.color = Color{0.6f, 0.6f, 0.6f, 1}; },
       3 * app::SpriteCache::kSettleFrames},
      {"pulsing", [](auto& o, auto&, int f) { o.localScale = {1.f + 0.03f * f, 1.f + 0.03f * f, 1}; }, 6},
      {"pulsing, turned",
       [](auto& o, auto&, int f) {
         o.localScale = {1.f + 0.03f * f, 1.f + 0.03f * f, 1};
         o.localEulerAngles.z = -20;
       },
       6, /*withinAPixel=*/true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Screen kept(false), whole(true);
    e.LoadSceneNow("T");
    engine::GameObject* o = e.currentScene()->CreateObject("Blanket");
    o->size = {12, 7};
    auto* image = o->AddComponent<engine::Image>("bed_blanket.svg");
    for (int f = 0; f < c.frames; ++f) {
      c.set(*o, *image, f);
      e.Tick(1.f / 60);
      kept.Draw(e);
      whole.Draw(e);
      const auto at = [](const Screen& s, int x, int y) {
        return static_cast<const uint8_t*>(s.surface->pixels) + y * s.surface->pitch + x * 4;
      };
      // Pixels that differ; with `c.withinAPixel`, those that differ plainly
      // from every pixel of the other picture two pixels or less away.
      const auto near = [](const uint8_t* a, const uint8_t* b) {
        return std::abs(a[0] - b[0]) <= 64 && std::abs(a[1] - b[1]) <= 64 && std::abs(a[2] - b[2]) <= 64;
      };
      int differ = 0;
      for (int y = 2; y < kH - 2; ++y)
        for (int x = 2; x < kW - 2; ++x) {
          bool matched = std::memcmp(at(kept, x, y), at(whole, x, y), 3) == 0;
          for (int dy = -2; dy <= 2 && !matched && c.withinAPixel; ++dy)
            for (int dx = -2; dx <= 2 && !matched; ++dx) matched = near(at(kept, x, y), at(whole, x + dx, y + dy));
          differ += !matched;
        }
      ASSERT_EQ(differ, 0) << "in frame " << f;
    }
    // A fan of triangles (a sweep) reads its raster across the rectangle:
    // that picture is kept whole.
    if (c.kept) EXPECT_LT(kept.renderer->sprites().bytes() * 2, whole.renderer->sprites().bytes());
    else EXPECT_EQ(kept.renderer->sprites().bytes(), whole.renderer->sprites().bytes());
  }
  engine::Log::SetEchoToStderr(true);
}

// The part of a picture on the screen is rasterised alone and shows the
// same pixels as that part of the whole raster; a picture whose part moves
// is drawn whole from then on.
TEST(AppSpriteCache, APartOnTheScreenDrawsAsTheWholePictureDoes) {
  SDL_Surface* whole = SDL_CreateRGBSurfaceWithFormat(0, 400, 200, 32, SDL_PIXELFORMAT_RGBA32);
  SDL_Surface* part = SDL_CreateRGBSurfaceWithFormat(0, 400, 200, 32, SDL_PIXELFORMAT_RGBA32);
  SDL_Renderer* toWhole = SDL_CreateSoftwareRenderer(whole);
  SDL_Renderer* toPart = SDL_CreateSoftwareRenderer(part);
  {
    const std::filesystem::path sprites = app::FindAssetsFolder({}) / "sprites";
    app::SpriteCache wholeCache(toWhole, sprites), partCache(toPart, sprites);
    for (const char* file : {"bg_main_menu.svg", "bg_loading_1.svg", "workshop_bg.svg"}) {
      SCOPED_TRACE(file);
      const SDL_Rect shown{130, 20, 400, 200};
      SDL_Texture* w = wholeCache.Get(file, {660, 240});
      const app::SpriteCache::Raster p = partCache.FindPart(file, {660, 240}, shown);
      ASSERT_NE(w, nullptr);
      ASSERT_NE(p.texture, nullptr);
      int tw = 0, th = 0;
      SDL_QueryTexture(p.texture, nullptr, nullptr, &tw, &th);
      EXPECT_EQ(tw, 400);
      EXPECT_EQ(th, 200);
      SDL_SetTextureBlendMode(w, SDL_BLENDMODE_NONE);
      SDL_SetTextureBlendMode(p.texture, SDL_BLENDMODE_NONE);
      SDL_RenderCopy(toWhole, w, &shown, nullptr);
      SDL_RenderCopy(toPart, p.texture, nullptr, nullptr);
      SDL_RenderFlush(toWhole);
      SDL_RenderFlush(toPart);
      int worst = 0;
      for (int i = 0; i < 400 * 200 * 4; ++i)
        worst = std::max(worst, std::abs(static_cast<const uint8_t*>(whole->pixels)[i] -
                                         static_cast<const uint8_t*>(part->pixels)[i]));
      EXPECT_LE(worst, 2);
      // Another part of it: it moves, and is drawn whole.
      EXPECT_EQ(partCache.FindPart(file, {660, 240}, {120, 20, 400, 200}).texture, nullptr);
      EXPECT_EQ(partCache.FindPart(file, {660, 240}, shown).texture, nullptr);
    }
    EXPECT_EQ(partCache.bytes(), 3u * 400u * 200u * 4u);
  }
  SDL_DestroyRenderer(toWhole);
  SDL_DestroyRenderer(toPart);
  SDL_FreeSurface(whole);
  SDL_FreeSurface(part);
}

TEST(AppSpriteCache, StepsAreAQuarterOctaveApartAndRoundUp) {
  struct Case {
    engine::Vec2 pixels;
    float aspect;
    int width;
  };
  const Case cases[] = {
      {{1, 1}, 1, 8},       {{8, 8}, 1, 8},     {{8.5f, 8}, 1, 10},  {{16, 16}, 1, 16}, {{17, 17}, 1, 19},
      {{23, 23}, 1, 27},    {{100, 10}, 1, 108}, {{-64, 20}, 2, 64},
      // A tall rectangle over a square picture needs its height across.
      {{10, 100}, 1, 108},  {{100000, 1}, 1, app::SpriteCache::kMaxSide},
  };
  for (const Case& c : cases)
    EXPECT_EQ(app::SpriteCache::StepWidth(c.pixels, c.aspect), c.width) << c.pixels.x << "x" << c.pixels.y;
}

TEST(AppSvgSize, ReadsWidthHeightOrViewBox) {
  EXPECT_EQ(*app::SvgIntrinsicSize(R"(<svg xmlns="x" width="2400" height="1080" viewBox="0 0 1 1">)"),
            (Vec2{2400, 1080}));
  EXPECT_EQ(*app::SvgIntrinsicSize(R"(<?xml?><svg viewBox="0 0 512 256">)"), (Vec2{512, 256}));
  EXPECT_EQ(*app::SvgIntrinsicSize(R"(<svg width="100%" height="100%" viewBox="0,0,30,10">)"), (Vec2{30, 10}));
  EXPECT_EQ(*app::SvgIntrinsicSize(R"(<svg stroke-width="4" width="64px" height="32px">)"), (Vec2{64, 32}));
  EXPECT_FALSE(app::SvgIntrinsicSize("<html>"));
}

}  // namespace
