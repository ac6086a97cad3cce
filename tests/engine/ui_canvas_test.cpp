/*
 * Checks how a canvas fits itself to the screen and how positions on it map to pixels and world
 * units. The reference size is 1920 x 1080 and the screen's height is always 10 world units, so
 * both the canvas's scale and its size follow from the scale factor. The screen size is held by
 * the engine's screen system, which the pointer input and the canvas can both set and which
 * canvases made later read.
 */
#include "engine/ui_canvas.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/pointer_input.h"
#include "engine/ui_screen.h"
#include "engine/ui_test_support.h"

using engine::GameObject;
using engine::Vec2;
using ui_test::UiFixture;

namespace {

class CanvasTest : public UiFixture {};

TEST_F(CanvasTest, TheScalerBlendsWidthAndHeightOnALogScale) {
  struct Case {
    float w, h, match, factor;
  };
  // The factor is (w/1920)^(1-match) * (h/1080)^match. For 2400 x 1080 the ratios are 1.25 and 1,
  // so a match of 0.5 gives sqrt(1.25), about 1.118, where a linear blend would give 1.125.
  const Case cases[] = {
      {1920, 1080, 0.f, 1.f},
      {1920, 1080, 1.f, 1.f},
      {3840, 2160, 0.f, 2.f},
      {3840, 2160, 0.7f, 2.f},
      {1280, 720, 0.5f, 0.66667f},
      {2400, 1080, 0.f, 1.25f},
      {2400, 1080, 1.f, 1.f},
      {2400, 1080, 0.5f, std::sqrt(1.25f)},
      {1280, 800, 0.4019f, 0.69550f},  // a 16:10 tablet as screen fitting sets it
      // Past 1 the blend holds at the height instead of running beyond it.
      {2560, 1080, 1.0547f, 1.f},
      {1080, 1920, 3.3f, 1920.f / 1080.f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.w << " x " << c.h << " match " << c.match);
    // No frame runs before the checks, so both setters have to take effect at once.
    canvas->SetScreenSize(c.w, c.h);
    canvas->SetMatch(c.match);
    EXPECT_NEAR(canvas->scaleFactor(), c.factor, 1e-4f);
    EXPECT_FLOAT_EQ(canvas->matchWidthOrHeight(), c.match);  // stored as given
    // One canvas unit is scaleFactor pixels; a pixel is 10/H world units.
    EXPECT_NEAR(canvasObject->localScale.x, c.factor * 10.f / c.h, 1e-6f);
    EXPECT_NEAR(canvasObject->localScale.y, c.factor * 10.f / c.h, 1e-6f);
    // The size is the screen measured in canvas units: 2400 x 1080 at match 0 has factor 1.25 and
    // gives 1920 x 864.
    EXPECT_NEAR(canvasObject->size.x, c.w / c.factor, 1e-2f);
    EXPECT_NEAR(canvasObject->size.y, c.h / c.factor, 1e-2f);
  }
}

TEST_F(CanvasTest, MatchingTheWidthPutsTheReferenceEdgeOnTheScreenEdge) {
  canvas->SetScreenSize(2400, 1080);
  canvas->SetMatch(0);
  GameObject* edge = canvasObject->CreateChild("Edge");
  // Half the reference width: 960 * 1.25 = 1200 pixels right of the centre at 1200, which is the
  // screen's right edge.
  edge->SetAnchoredPosition({960, 0});
  const Vec2 p = engine::ScreenPointOf(edge);
  EXPECT_NEAR(p.x, 2400, 1e-2);
  EXPECT_NEAR(p.y, 540, 1e-2);
}

TEST_F(CanvasTest, ScreenPointsFollowAnchoredPositionsAtEveryScale) {
  GameObject* o = canvasObject->CreateChild("O");
  o->SetAnchoredPosition({480, 270});
  Vec2 p = engine::ScreenPointOf(o);
  // Canvas y points up and pixel y down: 960 + 480 = 1440 and 540 - 270 = 270.
  EXPECT_NEAR(p.x, 1440, 1e-2);
  EXPECT_NEAR(p.y, 270, 1e-2);
  input().SetScreenSize(3840, 2160);  // the app's one call reaches the canvas too
  p = engine::ScreenPointOf(o);
  // At factor 2 the offsets double around the new centre: 1920 + 960 = 2880 and 1080 - 540 = 540.
  EXPECT_NEAR(p.x, 2880, 1e-2);
  EXPECT_NEAR(p.y, 540, 1e-2);
}

TEST_F(CanvasTest, ACanvasMadeAfterTheScreenChangedFitsTheNewScreen) {
  input().SetScreenSize(3840, 2160);
  GameObject* late = Make("LateCanvas");
  late->localScale = {1, 1, 1};
  late->AddComponent<engine::Canvas>();
  // Refresh is not called here, so the fit has to be done by the end of one frame.
  Frames(1);
  EXPECT_NEAR(late->localScale.x, 2.f * 10.f / 2160.f, 1e-7f);
  EXPECT_EQ(late->Position(), (engine::Vec3{0, 0, 0}));
}

TEST_F(CanvasTest, ACanvasUnderAScaledParentStillGetsItsWorldScale) {
  GameObject* root = Make("Root");
  root->localScale = {2, 2, 1};
  root->localPosition = {3, 1, 0};
  GameObject* inner = root->CreateChild("Inner");
  // The parent's scale of 2 and its offset must be cancelled out: the inner canvas needs a local
  // scale of half 10/1080 and ends at world x = 0.
  inner->AddComponent<engine::Canvas>()->Refresh();
  EXPECT_NEAR(inner->LossyScale().x, 10.f / 1080.f, 1e-7f);
  EXPECT_NEAR(inner->Position().x, 0.f, 1e-6f);
}

TEST_F(CanvasTest, ScreenSizesAndMatchesThatAreNotUsableAreIgnored) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // A valid state whose factor is not 1, so a bad value that got through, or a reset to the
  // defaults, would show below.
  canvas->SetScreenSize(2400, 1080);
  canvas->SetMatch(0);
  canvas->SetScreenSize(0, 1080);
  canvas->SetScreenSize(2400, nan);
  canvas->SetMatch(nan);
  EXPECT_TRUE(log.HasLine("Screen: ignoring"));
  EXPECT_TRUE(log.HasLine("Canvas: ignoring"));
  EXPECT_EQ(engine.System<engine::Screen>().size(), (Vec2{2400, 1080}));
  EXPECT_FLOAT_EQ(canvas->scaleFactor(), 1.25f);
}

TEST_F(CanvasTest, PixelsAndWorldUnitsMapBothWays) {
  const engine::Screen& screen = engine.System<engine::Screen>();
  EXPECT_EQ(screen.PixelToWorld({960, 540}), (Vec2{0, 0}));
  const Vec2 corner = screen.PixelToWorld({1920, 0});
  // Half the width times 10/1080 is about 8.89 world units; pixel y = 0 is the top, hence world y
  // = +5.
  EXPECT_NEAR(corner.x, 960.f * 10.f / 1080.f, 1e-5f);
  EXPECT_NEAR(corner.y, 5.f, 1e-6f);
  const Vec2 back = screen.WorldToPixel(corner);
  EXPECT_NEAR(back.x, 1920, 1e-3);
  EXPECT_NEAR(back.y, 0, 1e-3);
}

TEST_F(CanvasTest, OfFindsTheNearestCanvasAbove) {
  GameObject* deep = canvasObject->CreateChild("A")->CreateChild("B");
  EXPECT_EQ(engine::Canvas::Of(deep), canvas);
  EXPECT_EQ(engine::Canvas::Of(Make("Loose")), nullptr);
}

}  // namespace
