/*
 * Drives a paintable surface through its public interface and checks the resulting pixels against
 * a pattern whose pixels are all distinguishable. The shared fixture lays a 64x64 surface over a
 * layer and leaves it ready to paint, so moving the tip and running a frame is enough to make a
 * mark. Test points are given in texture pixels, turned into world positions for the tip, and the
 * surface has to map them back to pixels. Tables of cases vary the stroke, the pattern size, the
 * layer's placement and the conditions that forbid painting. The last tests use textures alone,
 * mainly for the version counter on which the surface tests rely to detect writes.
 */
#include "engine/paint_surface.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <ostream>
#include <vector>

#include "engine/pointer_input.h"
#include "engine/texture.h"
#include "support/engine_fixture.h"

using engine::GameObject;
using engine::PaintSurface;
using engine::Rgba8;
using engine::Texture;
using engine::Vec2;

namespace {

// Fully transparent, while UniquePattern is opaque throughout, so an unpainted pixel can never
// pass for a painted one.
constexpr Rgba8 kStart{0, 0, 0, 0};

// Every pixel its own opaque colour, so a pixel copied from the wrong place shows.
Texture UniquePattern(int w, int h) {
  Texture t(w, h);
  // The cast wraps at 256, but because 3 is odd no two columns or rows below 256 share a value. On
  // a 64 pixel side the largest value is 63 * 3 + 1 = 190, so nothing wraps there.
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      t.SetPixel(x, y, {static_cast<uint8_t>(x * 3 + 1), static_cast<uint8_t>(y * 3 + 1), 77, 255});
  return t;
}

// Starts every test with all conditions for painting met: a texture, a brush of radius 5, a tip to
// aim with, a press and drawing switched on. A test then changes only the condition it is about.
class PaintSurfaceTest : public testing_support::EngineFixture {
 public:
  // The case tables build extra objects.
  using EngineFixture::Make;

 protected:
  static constexpr int kSize = 64;

  PaintSurfaceTest() {
    layer = Make("paintLayer");
    // Four world units across 64 pixels make 16 pixels to the unit.
    layer->size = {4, 4};
    surface = layer->AddComponent<PaintSurface>();
    tip = Make("ToolTip");
    surface->SetTexture(Texture(kSize, kSize, kStart));
    UseBrush(UniquePattern(kSize, kSize), 5);
    surface->SetRaySource(tip.Get());
    // With Flag the press is read from the pressed field, so tests need no pointer events unless
    // they switch the source.
    surface->pressSource = PaintSurface::PressSource::Flag;
    surface->pressed = true;
    surface->SetDrawing(true);
  }

  // Keeps its own copy of the pattern for Painted to compare with. Tests that call SetPatternBrush
  // directly change the brush but leave this copy as it was, which suits them as long as they pass
  // the same pattern with another radius.
  void UseBrush(const Texture& p, int radius) {
    pattern = p;
    surface->SetPatternBrush(pattern, radius);
  }

  // The world point over texture pixel coordinates (tx, ty) of the layer.
  Vec2 World(Vec2 texel) const {
    // Inverse of the surface's own mapping. Texel y grows downwards and local y upwards, hence the
    // swapped subtraction: texel (48, 16) on a 4x4 layer gives ((0.75 - 0.5) * 4, (0.5 - 0.25) *
    // 4) = (1, 1). Points outside the texture work too and land beside the layer.
    const Texture& t = surface->texture();
    const Vec2 local{(texel.x / static_cast<float>(t.width()) - 0.5f) * layer->size.x,
                     (0.5f - texel.y / static_cast<float>(t.height())) * layer->size.y};
    return layer->TransformPoint(local);
  }

  // One frame with the tip over each point in turn.
  void Drag(const std::vector<Vec2>& texels) {
    for (Vec2 p : texels) {
      // The tip may have been destroyed by the case under test; the frames still run, so the
      // surface has to cope with the missing object.
      if (GameObject* t = tip.Get()) {
        const Vec2 w = World(p);
        t->SetPosition({w.x, w.y, 0});
      }
      Frames(1);
    }
  }

  // The remainders repeat the pattern over the surface, so the pattern must not be empty. For a
  // 64x64 pattern they change nothing.
  bool Painted(int x, int y) const {
    return surface->texture().GetPixel(x, y) == pattern.GetPixel(x % pattern.width(), y % pattern.height());
  }

  // The count is dereferenced unchecked and is absent when sizes differ, so this is only for a
  // surface that is still kSize by kSize.
  size_t Untouched() const { return *surface->CountMatching(Texture(kSize, kSize, kStart)); }

  GameObject* layer = nullptr;
  PaintSurface* surface = nullptr;
  // A Ref, not a raw pointer like the others, because one case destroys the tip and Drag asks
  // afterwards whether it still exists.
  engine::Ref<GameObject> tip;
  Texture pattern;
};

// --- Strokes -------------------------------------------------------------------------------

struct StrokeCase {
  const char* name;
  int radius;
  std::vector<Vec2> points;  // texture pixels, one frame each
};

// Makes a failing case print its name instead of the raw bytes of the struct.
void PrintTo(const StrokeCase& c, std::ostream* os) { *os << c.name; }

class StrokeTest : public PaintSurfaceTest, public ::testing::WithParamInterface<StrokeCase> {};

// Points of the polyline that lie over the 64x64 surface, 0.05 pixels apart,
// so the expectation does not share the painter's geometry.
std::vector<Vec2> SamplesOverSurface(const std::vector<Vec2>& pts) {
  std::vector<Vec2> out;
  // Clipping is done per sample, not per segment. From (-10, 50) to (20, 80) both ends are
  // dropped, yet the samples between (0, 60) and (4, 64) stay, and these are what the corner case
  // must paint.
  auto consider = [&](float px, float py) {
    if (px >= 0 && py >= 0 && px <= 64 && py <= 64) out.push_back({px, py});
  };
  // A single point forms no segment, so the loop below would leave it out.
  if (pts.size() == 1) consider(pts[0].x, pts[0].y);
  for (size_t i = 1; i < pts.size(); ++i) {
    const Vec2 a = pts[i - 1], d = pts[i] - pts[i - 1];
    // Rounding up keeps the gap at or below 0.05: a step of 26 pixels is cut into about 520 parts.
    // Both ends are included, so a joint between two segments is sampled twice, which does not
    // affect a minimum distance.
    const int n = static_cast<int>(std::ceil(d.Length() / 0.05f));
    for (int k = 0; k <= n; ++k) consider(a.x + d.x * k / n, a.y + d.y * k / n);
  }
  return out;
}

// Compares squared distances and takes one root at the end. Without samples the result is
// infinity, which puts every pixel beyond any radius.
double Distance(const std::vector<Vec2>& samples, double x, double y) {
  double best = std::numeric_limits<double>::infinity();
  for (Vec2 p : samples) best = std::min(best, (p.x - x) * (p.x - x) + (p.y - y) * (p.y - y));
  return std::sqrt(best);
}

TEST_P(StrokeTest, PaintsEveryPixelWithinTheRadiusAndNoneBeyond) {
  const StrokeCase& c = GetParam();
  surface->SetPatternBrush(pattern, c.radius);
  Drag(c.points);
  const std::vector<Vec2> samples = SamplesOverSurface(c.points);
  int inside = 0;
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      // Measured from the pixel's centre, hence the half pixel added to both coordinates.
      const double d = Distance(samples, x + 0.5, y + 0.5);
      const Rgba8 got = surface->texture().GetPixel(x, y);
      // Whatever is written comes from the pattern at the same coordinates.
      ASSERT_TRUE(got == kStart || got == pattern.GetPixel(x, y)) << x << "," << y;
      // Leaves a band at the rim where either result is accepted, because rounding decides there.
      // With radius 5 a pixel must be painted up to 4.9 and must not be beyond 6.
      if (d <= c.radius - 0.1) {
        ++inside;
        EXPECT_TRUE(Painted(x, y)) << "gap at " << x << "," << y << " d=" << d;
      } else if (d > c.radius + 1) {
        EXPECT_FALSE(Painted(x, y)) << "overspray at " << x << "," << y << " d=" << d;
      }
    }
  // Without this a case whose samples all miss the surface would pass having checked no painted
  // pixel.
  EXPECT_GT(inside, 0);
}

// Every step is several radii long, far more than a stamp spacing could bridge.
const StrokeCase kStrokes[] = {
    {"Horizontal", 5, {{4, 32}, {30, 32}, {60, 32}}},
    {"Diagonal", 4, {{5, 5}, {35, 35}, {58, 58}}},
    {"SingleDot", 6, {{20.3f, 20.7f}}},
    {"LeavesTheSurface", 5, {{40, 20}, {90, 40}}},
    {"LeavesAndComesBack", 4, {{50, 10}, {80, 30}, {50, 54}}},
    {"EntersFromOutside", 3, {{-30, 30}, {20, 34}}},
    {"CutsACornerBetweenTwoMisses", 3, {{-10, 50}, {20, 80}}},
    {"SteepAndShort", 1, {{10, 2}, {12, 60}}},
};
// The case name becomes part of the test's name, so names must be unique within a table and made
// of letters and digits.
INSTANTIATE_TEST_SUITE_P(PaintSurface, StrokeTest, ::testing::ValuesIn(kStrokes),
                         [](const auto& info) { return std::string(info.param.name); });

struct PatternCase {
  const char* name;
  int w, h;
};

void PrintTo(const PatternCase& c, std::ostream* os) { *os << c.name; }

class TiledPatternTest : public PaintSurfaceTest, public ::testing::WithParamInterface<PatternCase> {};

TEST_P(TiledPatternTest, WritesThePatternPixelOfTheSameCoordinates) {
  const PatternCase& c = GetParam();
  // Around (31, 33) a radius of 20 reaches x 11 to 51 and y 13 to 53. The disc lies wholly on the
  // surface, so no edge reduces the count expected below.
  UseBrush(UniquePattern(c.w, c.h), 20);
  Drag({{31, 33}});
  int painted = 0;
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      const Rgba8 got = surface->texture().GetPixel(x, y);
      if (got == kStart) continue;
      ++painted;
      // The tiling is anchored at the surface's origin, not at the brush: with the 5x3 pattern,
      // pixel (31, 33) takes pattern pixel (1, 0) wherever the tip is.
      ASSERT_EQ(got, pattern.GetPixel(x % c.w, y % c.h)) << x << "," << y;
    }
  EXPECT_GT(painted, 1200);  // about pi * 20^2
}

INSTANTIATE_TEST_SUITE_P(PaintSurface, TiledPatternTest,
                         ::testing::Values(PatternCase{"FullSize", 64, 64}, PatternCase{"Square8", 8, 8},
                                           PatternCase{"Odd5x3", 5, 3}, PatternCase{"OneColumn", 1, 7}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PaintSurfaceTest, CoverageGrowsFromNothingToAll) {
  EXPECT_EQ(surface->CoverageOfPattern(), 0.f);
  Drag({{32, 32}});
  const float part = surface->CoverageOfPattern();
  // About 78.5 of 4096 pixels, or 0.019. The tolerance of 0.01 allows some 41 pixels either way
  // for how the rim is rounded.
  EXPECT_NEAR(part, 3.14159f * 25 / (kSize * kSize), 0.01f);
  // The corners are about 45 pixels from the centre, so radius 100 covers everything. The tip
  // stays where it was, so the new brush has to paint although nothing moved.
  UseBrush(pattern, 100);
  Drag({{32, 32}});
  EXPECT_EQ(surface->CoverageOfPattern(), 1.f);
  EXPECT_EQ(surface->CompareWith(pattern), 1.f);
}

// --- When nothing may be painted ------------------------------------------------------------------

struct NoPaintCase {
  const char* name;
  // Breaks one condition on a fixture that would otherwise paint. The fixture itself is passed so
  // that a case can create further objects.
  std::function<void(PaintSurfaceTest&, PaintSurface&, GameObject& layer, GameObject& tip)> setup;
};

void PrintTo(const NoPaintCase& c, std::ostream* os) { *os << c.name; }

class NoPaintTest : public PaintSurfaceTest, public ::testing::WithParamInterface<NoPaintCase> {};

TEST_P(NoPaintTest, LeavesThePixelsAlone) {
  GetParam().setup(*this, *surface, *layer, *tip.Get());
  // Lets any effect of the setup settle before the version is read, so the comparison covers the
  // drag alone. Untouched still looks at the final pixels and would reveal paint from this frame.
  Frames(1);
  const uint64_t version = surface->texture().version();
  Drag({{10, 10}, {32, 32}, {50, 40}});
  EXPECT_EQ(surface->texture().version(), version);
  EXPECT_EQ(Untouched(), size_t{kSize * kSize});
  EXPECT_FALSE(surface->paintedThisFrame());
}

const NoPaintCase kNoPaint[] = {
    {"DrawingOff", [](auto&, PaintSurface& s, auto&, auto&) { s.SetDrawing(false); }},
    {"ScreenNotPressed", [](auto&, PaintSurface& s, auto&, auto&) { s.pressed = false; }},
    {"PointerInputNotHeld",
     [](PaintSurfaceTest&, PaintSurface& s, auto&, auto&) { s.pressSource = PaintSurface::PressSource::Pointer; }},
    {"ColliderOff", [](auto&, PaintSurface& s, auto&, auto&) { s.colliderEnabled = false; }},
    {"AimFromRaySourceOff", [](auto&, PaintSurface& s, auto&, auto&) { s.aimFromRaySource = false; }},
    {"NoRaySource", [](auto&, PaintSurface& s, auto&, auto&) { s.SetRaySource(nullptr); }},
    {"RaySourceDestroyed", [](auto&, auto&, auto&, GameObject& tip) { tip.Destroy(); }},
    {"NoPattern", [](auto&, PaintSurface& s, auto&, auto&) { s.SetPatternBrush(nullptr, 5); }},
    {"EmptyPattern", [](auto&, PaintSurface& s, auto&, auto&) { s.SetPatternBrush(Texture(), 5); }},
    {"ZeroWidthRectangle", [](auto&, auto&, GameObject& layer, auto&) { layer.size = {0, 4}; }},
    {"FlattenedParent",
     [](PaintSurfaceTest& t, auto&, GameObject& layer, auto&) {
       GameObject* parent = t.Make("parent");
       // A y scale of 0 squashes the layer to a line, so a world point has no single texel to map
       // back to.
       parent->localScale = {1, 0, 1};
       layer.SetParent(parent, false);
     }},
    {"TipAtNaN",
     [](PaintSurfaceTest& t, auto&, auto&, GameObject& tip) {
       // Drag overwrites the tip's position every frame, so the NaN is placed on a parent, where
       // it stays in effect.
       GameObject* lost = t.Make("lost");
       lost->localPosition.x = std::numeric_limits<float>::quiet_NaN();
       tip.SetParent(lost, false);
     }},
};
INSTANTIATE_TEST_SUITE_P(PaintSurface, NoPaintTest, ::testing::ValuesIn(kNoPaint),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PaintSurfaceTest, PaintsOnlyWhileThePointerInputHoldsAFinger) {
  surface->pressSource = PaintSurface::PressSource::Pointer;
  auto& input = engine.System<engine::PointerInput>();
  // The finger stays at (100, 100) while the tip moves. Paint at (15, 32) therefore shows that the
  // pointer supplies only the press and the tip still supplies the aim.
  input.Press(0, 100, 100);
  Drag({{10, 32}, {20, 32}});
  EXPECT_TRUE(Painted(15, 32));
  input.Release(0, 100, 100);
  Drag({{40, 32}, {50, 32}});
  EXPECT_FALSE(Painted(45, 32));
  // Lies between the last painted point and the first one after the release, so it also catches a
  // line joining the two.
  EXPECT_FALSE(Painted(30, 32));
}

TEST_F(PaintSurfaceTest, StoppingEndsTheStrokeSoTheNextPressDoesNotJoinIt) {
  surface->SetPatternBrush(pattern, 2);
  Drag({{10, 10}});
  surface->SetDrawing(false);
  // The tip travels while drawing is off. If the surface kept (10, 10) as the stroke's last point,
  // resuming at (50, 50) would draw a line through (30, 30), which a brush of radius 2 cannot
  // reach from either end.
  Drag({{50, 50}});
  surface->SetDrawing(true);
  Drag({{50, 50}});
  EXPECT_TRUE(Painted(10, 10));
  EXPECT_TRUE(Painted(50, 50));
  EXPECT_FALSE(Painted(30, 30));
}

TEST_F(PaintSurfaceTest, HitFollowsTheTipAndTheCollider) {
  // Hit must be reported even when nothing is being painted.
  surface->SetDrawing(false);
  Drag({{32, 32}});
  EXPECT_TRUE(surface->hit());
  // Six pixels past the right edge of the texture.
  Drag({{70, 32}});
  EXPECT_FALSE(surface->hit());
  surface->colliderEnabled = false;
  Drag({{32, 32}});
  EXPECT_FALSE(surface->hit());
}

TEST_F(PaintSurfaceTest, ATipHeldStillDoesNotChangeTheTextureAgain) {
  Drag({{32, 32}});
  EXPECT_TRUE(surface->paintedThisFrame());
  const uint64_t version = surface->texture().version();
  // Repainting the same spot would leave identical pixels, so only the version can show that a
  // write took place.
  Drag({{32, 32}, {32, 32}});
  EXPECT_EQ(surface->texture().version(), version);
  // Pixels replaced under a still tip are painted again.
  surface->SetTexture(Texture(kSize, kSize, kStart));
  Drag({{32, 32}});
  EXPECT_TRUE(Painted(32, 32));
}

// --- Mapping the tip through the layer's transform ------------------------------------------------

struct MappingCase {
  const char* name;
  std::function<GameObject*(PaintSurfaceTest&, GameObject& layer)> place;  // returns the layer's parent or null
  int texW, texH;
  Vec2 world;
  Vec2 texel;
};

void PrintTo(const MappingCase& c, std::ostream* os) { *os << c.name; }

class MappingTest : public PaintSurfaceTest, public ::testing::WithParamInterface<MappingCase> {};

TEST_P(MappingTest, MapsTheTipToTheTexelUnderIt) {
  const MappingCase& c = GetParam();
  c.place(*this, *layer);
  // The size has to change first: a surface that already has one resamples any other source to it,
  // and the texture set next would end up 64x64.
  surface->SetTextureSize(c.texW, c.texH);
  surface->SetTexture(Texture(c.texW, c.texH, kStart));
  UseBrush(UniquePattern(c.texW, c.texH), 1);
  const auto texel = surface->WorldToTexture(c.world);
  ASSERT_TRUE(texel);
  EXPECT_NEAR(texel->x, c.texel.x, 1e-3);
  EXPECT_NEAR(texel->y, c.texel.y, 1e-3);

  // Places the tip directly at the world point instead of through Drag, so the fixture's own World
  // conversion plays no part in the expectation.
  tip->SetPosition({c.world.x, c.world.y, 0});
  Frames(1);
  // The brush has radius 1, so pixels four away must stay clear. For texel (30, 5) these are (34,
  // 5) and (30, 9), both still inside the 40x20 texture.
  const int x = static_cast<int>(std::floor(c.texel.x)), y = static_cast<int>(std::floor(c.texel.y));
  EXPECT_TRUE(Painted(x, y));
  EXPECT_FALSE(Painted(x + 4, y));
  EXPECT_FALSE(Painted(x, y + 4));
}

// Expected texels worked out by hand from each layer's placement.
const MappingCase kMappings[] = {
    {"Plain", [](auto&, GameObject&) { return nullptr; }, 64, 64, {1, 1}, {48, 16}},
    // At (1,2), size 4x2, scale (2,1), turned 90 degrees: the local point (1, 0.5)
    // scales to (2, 0.5), turns to (-0.5, 2) and lands at (0.5, 4).
    {"ScaledAndTurned",
     [](auto&, GameObject& l) {
       // The local point (1, 0.5) on a 4x2 layer is texel ((0.25 + 0.5) * 40, (0.5 - 0.25) * 20) =
       // (30, 5). Width and height differ in both size and texture, so mixing up the axes would
       // show.
       l.localPosition = {1, 2, 0};
       l.size = {4, 2};
       l.localScale = {2, 1, 1};
       l.localEulerAngles = {0, 0, 90};
       return nullptr;
     },
     40, 20, {0.5f, 4}, {30, 5}},
    // Under a parent at (-3,0), half size, turned 180 degrees: the layer's local
    // point (1,1) is (3,1) in the parent, (1.5,0.5) scaled, (-1.5,-0.5) turned.
    {"ThroughATurnedHalfSizeParent",
     [](PaintSurfaceTest& t, GameObject& l) {
       GameObject* parent = t.Make("parentOfRamp");
       parent->localPosition = {-3, 0, 0};
       parent->localScale = {0.5f, 0.5f, 1};
       parent->localEulerAngles = {0, 0, 180};
       l.SetParent(parent, false);
       // Set after parenting, so it counts in the parent's space. Adding the parent's (-3, 0) to
       // the turned point (-1.5, -0.5) gives the world point (-4.5, -0.5).
       l.localPosition = {2, 0, 0};
       return parent;
     },
     64, 64, {-4.5f, -0.5f}, {48, 16}},
    // A layer mirrored to face left paints mirrored.
    {"Mirrored",
     [](auto&, GameObject& l) {
       // World x 1 becomes local x -1, so the texel is (-0.25 + 0.5) * 64 = 16 instead of the 48
       // of the plain case.
       l.localScale = {-1, 1, 1};
       return nullptr;
     },
     64, 64, {1, 1}, {16, 16}},
};
INSTANTIATE_TEST_SUITE_P(PaintSurface, MappingTest, ::testing::ValuesIn(kMappings),
                         [](const auto& info) { return std::string(info.param.name); });

// --- Comparing with the finished picture -------------------------------------------------------------

struct CompareCase {
  const char* name;
  // Row by row from the top left, each below 1073 and listed once, because the expected count
  // subtracts the length of this list.
  std::vector<size_t> changed;  // pixel indices that differ from the picture
};

void PrintTo(const CompareCase& c, std::ostream* os) { *os << c.name; }

class CompareTest : public PaintSurfaceTest, public ::testing::WithParamInterface<CompareCase> {};

TEST_P(CompareTest, CountsThePixelsEqualToThePicture) {
  // 37x29 = 1073 pixels: not a whole number of the comparison's blocks.
  constexpr int w = 37, h = 29;
  const Texture picture = UniquePattern(w, h);
  Texture painted = picture;
  for (size_t i : GetParam().changed) {
    // Index 500 in rows of 37 is column 19 of row 13.
    const int x = static_cast<int>(i % w), y = static_cast<int>(i / w);
    Rgba8 c = painted.GetPixel(x, y);
    c.a = 254;  // one channel is enough to differ
    painted.SetPixel(x, y, c);
  }
  // The fixture's surface is already 64x64 and would resample this picture, so a new one is used.
  GameObject* sticker = Make("stickerLayer");
  auto* s = sticker->AddComponent<PaintSurface>();
  s->SetTexture(painted);
  const size_t expected = w * h - GetParam().changed.size();
  EXPECT_EQ(s->CountMatching(picture), expected);
  EXPECT_FLOAT_EQ(s->CompareWith(picture), static_cast<float>(expected) / (w * h));
}

// 1073 is 4 * 256 + 49, so index 1024 begins the remaining 49 pixels and 1072 ends them.
const CompareCase kCompares[] = {
    {"AllEqual", {}},
    {"OnePixelOff", {500}},
    {"AroundBlockEdgesAndTheLastPixel", {0, 255, 256, 511, 1024, 1072}},
    {"AllOff", [] {
       // Built by a lambda called on the spot; with every index changed the expected count is 0.
       std::vector<size_t> all(37 * 29);
       for (size_t i = 0; i < all.size(); ++i) all[i] = i;
       return all;
     }()},
};
INSTANTIATE_TEST_SUITE_P(PaintSurface, CompareTest, ::testing::ValuesIn(kCompares),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PaintSurfaceTest, APictureOfAnotherSizeNeverMatches) {
  // One column narrower but of the same colour as the surface, so the size alone can prevent a
  // match. CountMatching then has no value, as distinct from a count of zero, while CompareWith
  // gives plain 0.
  const Texture picture(kSize - 1, kSize, kStart);
  EXPECT_EQ(surface->CountMatching(picture), std::nullopt);
  EXPECT_EQ(surface->CompareWith(picture), 0.f);
  EXPECT_TRUE(log.HasLine("cannot be compared"));
}

// --- Loading pictures ---------------------------------------------------------------------------

TEST_F(PaintSurfaceTest, ASourceOfAnotherSizeIsResampledToTheSurface) {
  // A single colour stays the same however it is resampled, so the full match below proves that
  // every pixel was filled.
  surface->SetTexture(Texture(8, 8, {200, 0, 0, 255}));
  EXPECT_TRUE(log.HasLine("resampled"));
  EXPECT_EQ(surface->texture().width(), kSize);
  EXPECT_EQ(surface->CompareWith(Texture(kSize, kSize, {200, 0, 0, 255})), 1.f);

  log.Clear();
  surface->SetTexture(Texture());
  EXPECT_TRUE(log.HasLine("empty texture refused"));
  EXPECT_EQ(surface->texture().width(), kSize);
  EXPECT_EQ(surface->CompareWith(Texture(kSize, kSize, {200, 0, 0, 255})), 1.f);
}

TEST_F(PaintSurfaceTest, LoadTextureTakesBytesOfTheSurfaceSizeOnly) {
  const uint64_t before = surface->texture().version();
  std::vector<uint8_t> bytes(pattern.Bytes(), pattern.Bytes() + pattern.ByteCount());
  // Four bytes short, which is exactly one RGBA pixel.
  EXPECT_FALSE(surface->LoadTexture(std::span(bytes).first(bytes.size() - 4)));
  EXPECT_TRUE(log.HasLine("do not fit"));
  EXPECT_EQ(surface->texture().version(), before);
  EXPECT_TRUE(surface->LoadTexture(bytes));
  EXPECT_GT(surface->texture().version(), before);
  EXPECT_EQ(surface->CompareWith(pattern), 1.f);
}

// --- Texture ------------------------------------------------------------------------------------

TEST(Texture, EveryChangeBumpsTheVersionAndReadsDoNot) {
  Texture t(4, 4, {1, 2, 3, 4});
  uint64_t v = t.version();
  // Moves the baseline along on each call, so every check covers only what happened since the
  // previous one.
  auto changed = [&] {
    const bool bumped = t.version() > v;
    v = t.version();
    return bumped;
  };
  (void)t.GetPixel(1, 1);
  (void)t.Words();
  EXPECT_FALSE(changed());
  t.SetPixel(1, 1, {9, 9, 9, 9});
  EXPECT_TRUE(changed());
  t.Fill({0, 0, 0, 0});
  EXPECT_TRUE(changed());
  t.MutableWords()[0] = 7;
  EXPECT_TRUE(changed());
  // A source with a far lower version still leaves this one above its old value.
  t = Texture(2, 2);
  EXPECT_TRUE(changed());
  Texture big(3, 3);
  // Raises the source's version with ten fills, so CopyFrom is tried with a busier source than the
  // assignment above.
  for (int i = 0; i < 10; ++i) big.Fill({});
  t.CopyFrom(big);
  EXPECT_TRUE(changed());
  EXPECT_EQ(t.width(), 3);
}

TEST(Texture, OutsideReadsTransparentAndDropsWrites) {
  Texture t(2, 2, {5, 5, 5, 5});
  const uint64_t v = t.version();
  // The writes try one step before the first column and one past the last row; the read below
  // tries one past the last column.
  t.SetPixel(-1, 0, {1, 1, 1, 1});
  t.SetPixel(0, 2, {1, 1, 1, 1});
  EXPECT_EQ(t.version(), v);
  EXPECT_EQ(t.GetPixel(2, 0), Rgba8{});
  EXPECT_EQ(Texture(-3, 5).PixelCount(), 0u);
}

TEST(Texture, FromBytesKeepsTheOrderAndRefusesAShortBuffer) {
  // There is no engine fixture here, so the echo is silenced and restored by hand. The checks are
  // EXPECTs, which continue after a failure, so the restoring line is still reached.
  engine::Log::SetEchoToStderr(false);
  engine::LogCapture log;
  const std::vector<uint8_t> bytes = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
  const Texture t = Texture::FromBytes(3, 1, bytes);
  EXPECT_EQ(t.GetPixel(2, 0), (Rgba8{9, 10, 11, 12}));
  // A 2x2 picture needs 16 bytes and only 12 are given; the result is an empty texture.
  EXPECT_TRUE(Texture::FromBytes(2, 2, bytes).empty());
  EXPECT_TRUE(log.HasLine("do not make a 2x2 picture"));
  engine::Log::SetEchoToStderr(true);
}

TEST(Texture, ResizedNearestKeepsEachQuarter) {
  const Texture small = Texture::FromPixels(2, 2, std::vector<Rgba8>{{1, 0, 0, 255}, {2, 0, 0, 255},
                                                                     {3, 0, 0, 255}, {4, 0, 0, 255}});
  // Each source pixel grows to a block 2 wide and 3 high. The pixels read below sit at block
  // corners, such as (1, 2), the last of the first block, where an index off by one would show.
  const Texture big = small.ResizedNearest(4, 6);
  EXPECT_EQ(big.GetPixel(1, 2).r, 1);
  EXPECT_EQ(big.GetPixel(2, 0).r, 2);
  EXPECT_EQ(big.GetPixel(0, 3).r, 3);
  EXPECT_EQ(big.GetPixel(3, 5).r, 4);
}

}  // namespace
