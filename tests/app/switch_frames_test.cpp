// Switches without long frames: the pictures a frame shows for the first
// time are made a frame's share at a time (large ones band by band) while
// the screen keeps the last frame, and what is drawn at last is the whole
// scene, the same as a picture made at once.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/app.h"
#include "app/asset_paths.h"
#include "app/default_scenes.h"
#include "app/renderer.h"
#include "app/script.h"
#include "app/script_runner.h"
#include "app/sprite_cache.h"
#include "app/viewport.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/pointer_input.h"
#include "game/core/game_manager.h"
#include "game/core/services.h"
#include "scenes/scene_table.h"

namespace {

constexpr float kFrame = 1.f / 60.f;

// A software renderer drawing into its own surface.
struct Target {
  Target(int w, int h) {
    surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGB888);
    sdl = SDL_CreateSoftwareRenderer(surface);
  }
  ~Target() {
    SDL_DestroyRenderer(sdl);
    SDL_FreeSurface(surface);
  }
  // The largest difference of a colour channel between two pictures, and
  // how many pixels differ by more than `slack` in some channel.
  int LargestDifference(const Target& other, int slack = 0, int* differing = nullptr) const {
    int most = 0;
    if (differing) *differing = 0;
    for (int y = 0; y < surface->h; ++y) {
      const auto* a = static_cast<const uint8_t*>(surface->pixels) + y * surface->pitch;
      const auto* b = static_cast<const uint8_t*>(other.surface->pixels) + y * other.surface->pitch;
      for (int x = 0; x < surface->w; ++x) {
        int pixel = 0;
        for (int c = 0; c < 3; ++c) pixel = std::max(pixel, std::abs(a[x * 4 + c] - b[x * 4 + c]));
        most = std::max(most, pixel);
        if (differing && pixel > slack) ++*differing;
      }
    }
    return most;
  }
  void Show(SDL_Texture* texture) { Show(app::SpriteCache::Raster{texture}); }
  // A raster over the whole target; one that keeps only a part of itself
  // where that part lies.
  void Show(const app::SpriteCache::Raster& r) {
    SDL_SetRenderDrawColor(sdl, 10, 20, 30, 255);
    SDL_RenderClear(sdl);
    SDL_RenderCopy(sdl, r.texture, nullptr, r.cropped ? &r.held : nullptr);
    SDL_RenderFlush(sdl);
  }
  SDL_Surface* surface = nullptr;
  SDL_Renderer* sdl = nullptr;
};

// A picture made in bands differs from one made in one piece only where an
// edge lies on the rasteriser's sample line and rounds the other way: a few
// pixels of edges, by a fifth of the edge's contrast.
constexpr int kEdgeSlack = 2;
constexpr double kMostEdgePixels = 0.01;

// Open while the renderers' fonts are.
struct Fonts {
  Fonts() { TTF_Init(); }
  ~Fonts() { TTF_Quit(); }
};

// The largest difference between what `screen` shows and the frame a fresh
// renderer that makes every picture at once draws into `reference`.
int DifferenceFromAllAtOnce(Target& screen, Target& reference, engine::Engine& e, const app::Viewport& viewport) {
  SDL_RenderFlush(screen.sdl);
  app::Renderer fresh(reference.sdl, app::FindAssetsFolder({}), app::kFontPath);
  fresh.SetWorkByClock(false);
  fresh.SetOneFrameAtATime(true);
  fresh.Draw(e, viewport);
  SDL_RenderFlush(reference.sdl);
  return screen.LargestDifference(reference);
}

std::string SvgText(const std::string& sprite) {
  std::ifstream in(app::FindAssetsFolder({}) / "sprites" / sprite, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// How many pixels of what `shown` shows differ by more than kEdgeSlack from
// the picture `svg` rasterised in one piece at the same size; -1 when it
// does not rasterise.
int EdgePixelsOffOnePiece(const Target& shown, const std::string& svg) {
  const int w = shown.surface->w, h = shown.surface->h;
  SDL_RWops* rw = SDL_RWFromConstMem(svg.data(), static_cast<int>(svg.size()));
  SDL_Surface* piece = IMG_LoadSizedSVG_RW(rw, w, h);
  SDL_RWclose(rw);
  if (!piece) return -1;
  Target onePiece(w, h);
  SDL_Texture* texture = SDL_CreateTextureFromSurface(onePiece.sdl, piece);
  SDL_FreeSurface(piece);
  onePiece.Show(texture);
  SDL_DestroyTexture(texture);
  int differing = 0;
  shown.LargestDifference(onePiece, kEdgeSlack, &differing);
  return differing;
}

class SwitchFrames : public ::testing::Test {
 protected:
  SwitchFrames() { engine::Log::SetEchoToStderr(false); }
  ~SwitchFrames() override { engine::Log::SetEchoToStderr(true); }
  engine::LogCapture log;
};

struct BandCase {
  const char* sprite;
  int width, height;
};

// An opaque background wider than the screen, a see-through body, a tall
// narrow door and a picture smaller than one band.
const BandCase kBandCases[] = {
    {"bg_main_menu.svg", 1300, 585},
    {"ambulance_1_body.svg", 760, 475},
    {"workshop_door.svg", 234, 662},
    {"btn_play.svg", 150, 150},
};

TEST_F(SwitchFrames, APictureMadeBandByBandMatchesOneMadeAtOnce) {
  for (const BandCase& c : kBandCases) {
    SCOPED_TRACE(c.sprite);
    Target whole(c.width, c.height), banded(c.width, c.height);
    const auto sprites = app::FindAssetsFolder({}) / "sprites";
    app::SpriteCache atOnce(whole.sdl, sprites), inBands(banded.sdl, sprites);
    const engine::Vec2 size{static_cast<float>(c.width), static_cast<float>(c.height)};
    int calls = 0;
    // A share of one band a call.
    for (bool made = false; !made && calls < 1000; ++calls) {
      app::RasterWork work{1};
      made = inBands.Prepare(c.sprite, size, work);
      EXPECT_LE(work.spent, app::SpriteCache::kRasterUnits + app::SpriteCache::kBandPixels);
    }
    const size_t bands = (static_cast<size_t>(c.width) * c.height + app::SpriteCache::kBandPixels - 1) /
                         app::SpriteCache::kBandPixels;
    // Each band, then the texture.
    EXPECT_GE(calls, static_cast<int>(bands) + 1);
    EXPECT_EQ(inBands.unfinished(), 0u);
    EXPECT_EQ(inBands.rasterisations(), 1u);
    whole.Show(atOnce.Find(c.sprite, size));
    const app::SpriteCache::Raster r = inBands.Find(c.sprite, size);
    ASSERT_TRUE(r.exact);
    banded.Show(r);
    // Made once, then found; the same pixels as one made at once.
    EXPECT_EQ(inBands.rasterisations(), 1u);
    EXPECT_EQ(atOnce.IsOpaque(c.sprite), inBands.IsOpaque(c.sprite));
    EXPECT_EQ(whole.LargestDifference(banded), 0);

    // And close to the picture rasterised in one piece.
    const std::string sized = app::SvgStretchedTo(SvgText(c.sprite), c.width, c.height);
    const int differing = EdgePixelsOffOnePiece(banded, sized);
    ASSERT_GE(differing, 0);
    EXPECT_LE(differing, kMostEdgePixels * c.width * c.height);
  }
}

// A zoom that ends at a new size of a large picture: the raster of that
// size is made a step a frame once the size holds, the nearest one standing
// in meanwhile, and it has the same pixels as one made at once.
TEST_F(SwitchFrames, ALargePictureSettlingAtANewSizeIsMadeAStepAFrame) {
  const char* file = "bg_main_menu.svg";
  const engine::Vec2 before{1300, 585}, after{1400, 630};
  const auto sprites = app::FindAssetsFolder({}) / "sprites";
  Target zoomed(1400, 630), atOnce(1400, 630);
  app::SpriteCache cache(zoomed.sdl, sprites), fresh(atOnce.sdl, sprites);
  cache.NextFrame();
  ASSERT_TRUE(cache.Find(file, before).exact);
  const size_t made = cache.rasterisations();
  int frames = 0, begun = -1;
  app::SpriteCache::Raster r;
  for (; frames < 200; ++frames) {
    cache.NextFrame();
    r = cache.Find(file, after);
    ASSERT_NE(r.texture, nullptr);
    if (r.exact) break;
    if (begun < 0 && cache.unfinished() > 0) begun = frames;
  }
  ASSERT_TRUE(r.exact);
  // Begun once the size held, and a band a frame from then on: the frames
  // from the first band to the one that shows it are at least its bands.
  ASSERT_GE(begun, app::SpriteCache::kSettleFrames - 1);
  const int bands = static_cast<int>((1400u * 630u + app::SpriteCache::kBandPixels - 1) / app::SpriteCache::kBandPixels);
  EXPECT_GE(frames - begun + 1, bands);
  EXPECT_EQ(cache.rasterisations(), made + 1);
  zoomed.Show(r);
  atOnce.Show(fresh.Find(file, after));
  EXPECT_EQ(zoomed.LargestDifference(atOnce), 0);
}

// A large picture that settles at a tilt (an ambulance come to rest on its
// springs) gets its turned raster band by band too, drawn turned the usual
// way meanwhile; it differs from one made in one piece only at band edges.
TEST_F(SwitchFrames, ALargeSettledTiltIsMadeAStepAFrame) {
  const char* file = "ambulance_1_body.svg";
  const float tilt = 0.25f;
  const auto sprites = app::FindAssetsFolder({}) / "sprites";
  int w = 0, h = 0;
  const std::string text = app::SvgTiltedTo(SvgText(file), 1216, 760, tilt, &w, &h);
  Target banded(w, h);
  app::SpriteCache cache(banded.sdl, sprites);
  int frames = 0, begun = -1;
  app::SpriteCache::Raster r;
  for (; frames < 200 && !r.texture; ++frames) {
    cache.NextFrame();
    r = cache.FindTilted(file, {1216, 760}, tilt);
    if (begun < 0 && cache.unfinished() > 0) begun = frames;
  }
  ASSERT_NE(r.texture, nullptr);
  ASSERT_GE(begun, app::SpriteCache::kSettleFrames - 1);
  const int bands = static_cast<int>((static_cast<size_t>(w) * h + app::SpriteCache::kBandPixels - 1) /
                                     app::SpriteCache::kBandPixels);
  EXPECT_GE(frames - begun, bands);
  EXPECT_EQ(cache.rasterisations(), 1u);
  banded.Show(r);
  const int differing = EdgePixelsOffOnePiece(banded, text);
  ASSERT_GE(differing, 0);
  EXPECT_LE(differing, kMostEdgePixels * w * h);
}

// The first level, played by its script from the main menu with every frame
// drawn at a small share of pictures a frame. The game waits while the
// renderer holds the last frame, as the app's frame does. Every frame's
// work stays within the share and one step (a band or a picture's texture),
// and the first frame drawn of each scene is the whole scene: the same as a
// fresh renderer that makes every picture at once draws.
TEST_F(SwitchFrames, LevelOneNeverSpendsMoreThanAFramesShareAndShowsEachSceneWhole) {
  constexpr int kW = 960, kH = 540;
  constexpr size_t kShare = 1 << 17;
  // The largest step after the share ran out: a band, or the texture of a
  // picture of a background's size (a quarter of its pixels).
  constexpr size_t kLargestStep =
      app::SpriteCache::kRasterUnits + std::max<size_t>(app::SpriteCache::kBandPixels, kW * 14 / 10 * kH / 4);
  Fonts fonts;
  game::GameManager::ResetForTests();
  game::ScopedServices services;
  Target screen(kW, kH), reference(kW, kH);
  const auto assets = app::FindAssetsFolder({});
  app::Renderer renderer(screen.sdl, assets, app::kFontPath);
  renderer.SetWorkByClock(false);
  renderer.SetFrameWork(kShare);
  engine::Engine e(scenes::MakeSceneTable());
  e.System<engine::PointerInput>().SetScreenSize(kW, kH);
  const app::Viewport viewport = app::FitViewport({kW, kH}, {kW, kH});

  std::ifstream in(std::string(AC_SOURCE_DIR) + "/scripts/levels/level1.txt");
  std::ostringstream text;
  text << in.rdbuf();
  app::AppHooks hooks = app::DefaultHooks();
  app::ScriptRunner runner(e, app::ParseScript(text.str()).commands,
                           app::ScriptHooks{.prefs = &services.prefs,
                                            .setters = hooks.setters,
                                            .shot = [](const std::string&, std::string*) { return true; },
                                            .report = [](const std::string&) {}});
  runner.RunLeadingSettings();
  e.LoadSceneNow("MainMenu");

  std::vector<std::string> scenesShown;
  const engine::Scene* shown = nullptr;
  int heldFrames = 0, mostWork = 0;
  for (int frame = 0; !runner.finished() && frame < 60 * 900; ++frame) {
    const bool waiting = renderer.catchingUp();
    const double before = e.clock().unscaledTime();
    if (!waiting) {
      runner.Update(kFrame);
      e.Tick(kFrame);
    }
    const bool drawn = renderer.Draw(e, viewport);
    mostWork = std::max(mostWork, static_cast<int>(renderer.workLastFrame()));
    ASSERT_LE(renderer.workLastFrame(), kShare + kLargestStep) << "frame " << frame;
    if (waiting) {
      EXPECT_EQ(e.clock().unscaledTime(), before);
    }
    if (!drawn) {
      ++heldFrames;
      continue;
    }
    if (e.currentScene() == shown) continue;
    shown = e.currentScene();
    scenesShown.push_back(shown->name());
    EXPECT_EQ(DifferenceFromAllAtOnce(screen, reference, e, viewport), 0) << shown->name();
  }
  EXPECT_EQ(runner.exitCode(), 0) << runner.error();
  const std::vector<std::string> route{"MainMenu", "LevelSelection", "Assembling", "GirlAccident", "GirlHospital",
                                       "LevelSelection"};
  EXPECT_EQ(scenesShown, route);
  // Scenes, loading screens and dialogs took frames of their own to make.
  EXPECT_GT(heldFrames, 2 * static_cast<int>(route.size()));
  EXPECT_GT(mostWork, static_cast<int>(kShare));
}

// At a tablet's size a scene's background is several million pixels: its
// bands, its texture and the copy of its rows into that texture are spread
// over frames like the rest, so no frame of a switch makes more than the
// share and one step, and the first frame drawn is the same as one whose
// pictures were all made at once.
TEST_F(SwitchFrames, ATabletSizedSceneIsMadeAShareAFrameAndShownWhole) {
  constexpr int kW = 2732, kH = 2048;
  constexpr size_t kShare = app::Renderer::kFrameWorkUnits;
  constexpr size_t kLargestStep = app::SpriteCache::kRasterUnits + app::SpriteCache::kBandPixels;
  Fonts fonts;
  const auto assets = app::FindAssetsFolder({});
  const app::Viewport viewport = app::FitViewport({kW, kH}, {kW, kH});
  for (const char* scene : {"Fueling", "GirlHospital", "BoyHospital"}) {
    SCOPED_TRACE(scene);
    game::GameManager::ResetForTests();
    game::ScopedServices services;
    Target screen(kW, kH), reference(kW, kH);
    app::Renderer renderer(screen.sdl, assets, app::kFontPath);
    renderer.SetWorkByClock(false);
    engine::Engine e(scenes::MakeSceneTable());
    e.System<engine::PointerInput>().SetScreenSize(kW, kH);
    e.LoadSceneNow(scene);
    bool drawn = false;
    int frames = 0;
    for (; !drawn && frames < 300; ++frames) {
      if (!renderer.catchingUp()) e.Tick(kFrame);
      drawn = renderer.Draw(e, viewport);
      ASSERT_LE(renderer.workLastFrame(), kShare + kLargestStep) << "frame " << frames;
    }
    ASSERT_TRUE(drawn);
    // A background alone is more than ten frames' share.
    EXPECT_GT(frames, 10);
    EXPECT_EQ(DifferenceFromAllAtOnce(screen, reference, e, viewport), 0);
  }
}

}  // namespace
