/*
 * Checks the canvas match value computed from a screen size, first as a bare formula and then
 * through a component that must follow a resize.
 */
#include "game/core/multi_rez.h"

#include <gtest/gtest.h>

#include "engine/ui_screen.h"
#include "support/engine_fixture.h"

namespace game {
namespace {

struct Fit {
  float width, height;
  float match;
};

// The worked values of the fitting formula, including the unclamped ones.
const Fit kFits[] = {
    {1920, 1080, 0.6045f}, {2160, 1080, 0.8039f}, {2340, 1080, 0.9260f}, {1280, 800, 0.4019f},
    {2560, 1080, 1.0547f}, {1024, 768, 0.0f},     {1000, 439, 1.0f},     {1080, 1080, 0.8039f},
    {1080, 1920, 3.3055f},
};

TEST(MultiRezMatch, WorkedValues) {
  // Height over width, rounded to three places, goes through |(r - 0.439) / -0.311 + 1|. For 2160
  // x 1080, r is 0.5 and the result 0.8039; a square gives -0.8039, which the absolute value turns
  // into the same number.
  for (const Fit& f : kFits)
    EXPECT_NEAR(MultiRez::MatchFor(f.width, f.height), f.match, 5e-4f) << f.width << " x " << f.height;
}

TEST(MultiRezMatch, RoundsTheRatioHalfToEven) {
  // 1080 / 1920 = 0.5625 keeps 0.562, not 0.563.
  EXPECT_FLOAT_EQ(MultiRez::MatchFor(1920, 1080), std::fabs((0.562f - 0.439f) / -0.311f + 1.f));
}

class MultiRezTest : public testing_support::EngineFixture {};

TEST_F(MultiRezTest, FitsAtCreationAndAgainAfterAResize) {
  engine.System<engine::Screen>().SetSize(2340, 1080);
  engine::GameObject* o = Make("Canvas");
  auto* canvas = o->AddComponent<engine::Canvas>();
  o->AddComponent<MultiRez>()->canvasObj = canvas;
  Frames(1);
  EXPECT_NEAR(canvas->matchWidthOrHeight(), 0.926f, 5e-4f);

  // Only the screen changes here, so the existing component has to notice it within one frame.
  engine.System<engine::Screen>().SetSize(1280, 800);
  Frames(1);
  EXPECT_NEAR(canvas->matchWidthOrHeight(), 0.4019f, 5e-4f);
}

}  // namespace
}  // namespace game
