// The painting pictures are drawn from the game's own SVG files: the shapes
// those files use land where a browser would put them, and the three
// pictures of each ambulance agree where they should.
#include "scenes/ambulance_pictures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

#include "game/core/game_manager.h"
#include "scenes/ambulance_prefab.h"

namespace scenes {
namespace {

using engine::Rgba8;

TEST(AmbulancePictures, TheShapesOfTheGamesPicturesLandWhereTheyShould) {
  struct Probe {
    int x, y;
    Rgba8 colour;
  };
  struct Case {
    const char* name;
    const char* svg;
    std::vector<Probe> probes;
  };
  const Rgba8 red{255, 0, 0, 255}, blue{0, 0, 255, 255}, dark{38, 50, 56, 255}, clear{};
  const Case cases[] = {
      {"rounded rectangle with an outline",
       R"svg(<svg width="100" height="100" viewBox="0 0 100 100"><rect x="10" y="10" width="80" height="60" rx="20" fill="#FF0000" stroke="#263238" stroke-width="6"/></svg>)svg",
       {{50, 40, red}, {50, 10, dark}, {11, 11, clear}, {50, 90, clear}}},
      {"path with a curve, half see-through",
       R"svg(<svg width="200" height="200" viewBox="0 0 100 100"><path d="M 10 90 Q 50 -10 90 90 Z" fill="#0000FF" fill-opacity="0.5"/></svg>)svg",
       {{50, 75, {0, 0, 255, 128}}, {50, 20, clear}, {10, 10, clear}}},
      {"circle and ellipse, later on top",
       R"svg(<svg width="100" height="100" viewBox="0 0 100 100"><circle cx="50" cy="50" r="40" fill="#0000FF"/><ellipse cx="50" cy="50" rx="10" ry="30" fill="#FF0000"/></svg>)svg",
       {{50, 25, red}, {25, 50, blue}, {5, 5, clear}}},
      {"polygon turned about a point",
       R"svg(<svg width="100" height="100" viewBox="0 0 100 100"><polygon points="40,0 60,0 60,100 40,100" fill="#FF0000" transform="rotate(90 50 50)"/></svg>)svg",
       {{10, 50, red}, {50, 10, clear}}},
      {"stretched viewBox",
       R"svg(<svg width="200" height="100" viewBox="0 0 200 100"><rect x="0" y="0" width="100" height="100" fill="#0000FF"/></svg>)svg",
       {{20, 80, blue}, {80, 80, clear}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::optional<engine::Texture> t = RasterizeSvg(c.svg, 100, 100);
    ASSERT_TRUE(t.has_value());
    for (const Probe& p : c.probes) {
      const Rgba8 got = t->GetPixel(p.x, p.y);
      EXPECT_NEAR(got.r, p.colour.r, 2) << p.x << "," << p.y;
      EXPECT_NEAR(got.g, p.colour.g, 2) << p.x << "," << p.y;
      EXPECT_NEAR(got.b, p.colour.b, 2) << p.x << "," << p.y;
      EXPECT_NEAR(got.a, p.colour.a, 2) << p.x << "," << p.y;
    }
  }
  EXPECT_FALSE(RasterizeSvg("not a picture", 10, 10).has_value());
  EXPECT_FALSE(RasterizeSvg(R"svg(<svg width="0" height="0"></svg>)svg", 10, 10).has_value());
}

// A picture is made a band of rows at a time; shapes that cross the seams
// between bands, filled and outlined, come out as whole: a picture that is
// the same upside down stays so, row for row, at a height whose seams do not
// mirror each other.
TEST(AmbulancePictures, ShapesAcrossTheRowsComeOutWhole) {
  const char* const pictures[] = {
      R"svg(<svg width="100" height="100" viewBox="0 0 100 100"><circle cx="50" cy="50" r="45" fill="#FF0000" stroke="#263238" stroke-width="8"/></svg>)svg",
      R"svg(<svg width="100" height="100" viewBox="0 0 100 100"><rect x="5" y="5" width="90" height="90" rx="30" fill="#0000FF" fill-opacity="0.6" stroke="#263238" stroke-width="4"/><line x1="50" y1="0" x2="50" y2="100" stroke="#FFFFFF" stroke-width="10"/></svg>)svg",
  };
  for (const char* svg : pictures) {
    SCOPED_TRACE(svg);
    for (int height : {77, 150}) {
      const std::optional<engine::Texture> t = RasterizeSvg(svg, 90, height);
      ASSERT_TRUE(t.has_value());
      int worst = 0, worstRow = -1;
      for (int y = 0; y < height; ++y)
        for (int x = 0; x < 90; ++x) {
          const Rgba8 a = t->GetPixel(x, y), b = t->GetPixel(x, height - 1 - y);
          const int d = std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b), std::abs(a.a - b.a)});
          if (d > worst) worst = d, worstRow = y;
        }
      EXPECT_LE(worst, 3) << "height " << height << ", row " << worstRow << " differs from its mirror";
      EXPECT_EQ(t->GetPixel(45, height / 2).a, 255) << "the middle is filled";
    }
  }
}

TEST(AmbulancePictures, DirtAndPaintDifferOnlyOnTheBodyAndStickersOnlyWhereTheyAre) {
  for (int i = 0; i < kAmbulanceCount; ++i) {
    SCOPED_TRACE(i);
    const AmbulancePictures& p = AmbulancePicturesAt(i);
    ASSERT_EQ(p.paint->width(), kPaintPictureSide);
    ASSERT_TRUE(p.dirty->SameSize(*p.paint) && p.sticker->SameSize(*p.paint) && p.transparent->SameSize(*p.paint));
    size_t body = 0, dirtyOnBody = 0, dirtyOffBody = 0, stickers = 0;
    for (size_t k = 0; k < p.paint->PixelCount(); ++k) {
      const bool onBody = engine::Texture::Unpack(p.paint->Words()[k]).a > 0;
      const bool differs = p.paint->Words()[k] != p.dirty->Words()[k];
      body += onBody;
      dirtyOnBody += onBody && differs;
      dirtyOffBody += !onBody && differs;
      stickers += engine::Texture::Unpack(p.sticker->Words()[k]).a > 0;
    }
    // The body fills a good part of its sheet, and the dirt covers nearly all of it.
    EXPECT_GT(body, p.paint->PixelCount() * 2 / 5);
    EXPECT_GT(dirtyOnBody, body * 9 / 10);
    EXPECT_LT(dirtyOffBody, body / 100) << "dirt in the air around the body";
    EXPECT_GT(stickers, p.paint->PixelCount() / 50);
    EXPECT_LT(stickers, body / 2);
  }
}

// Each ambulance's pictures take 4 MB and the workshop paints only the chosen
// one: the pictures are kept for the next ask, and asking for another
// ambulance, or making the chosen one's ahead, lets them go.
TEST(AmbulancePictures, OnlyTheLastAmbulanceAskedForIsKept) {
  game::GameManager::ResetForTests();
  std::weak_ptr<const engine::Texture> first = AmbulancePicturesAt(0).paint;
  ASSERT_FALSE(first.expired()) << "kept for the next ask";
  EXPECT_EQ(AmbulancePicturesAt(0).paint, first.lock()) << "made once";
  EXPECT_TRUE(MakeAmbulancePicturesAhead()) << "the chosen one is made already";

  game::GameManager::Instance().selAmbulance = 1;
  int steps = 0;
  while (!MakeAmbulancePicturesAhead()) ++steps;
  EXPECT_GT(steps, 0) << "the chosen one's pictures were made a step at a time";
  EXPECT_TRUE(first.expired()) << "the first ambulance's pictures were kept as well";
  std::weak_ptr<const engine::Texture> second = AmbulancePicturesAt(1).sticker;
  ASSERT_FALSE(second.expired());
  AmbulancePicturesAt(0);
  EXPECT_TRUE(second.expired());
  game::GameManager::ResetForTests();
}

}  // namespace
}  // namespace scenes
