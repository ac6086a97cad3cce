#include "app/viewport.h"

#include <gtest/gtest.h>

namespace {

using app::FitViewport;
using engine::Vec2;

TEST(AppViewport, AspectsInsideTheLimitsFillTheWindow) {
  for (Vec2 size : {Vec2{1280, 720}, Vec2{1024, 768}, Vec2{2160, 1000}, Vec2{2340, 1080}}) {
    const auto v = FitViewport(size, size);
    EXPECT_FALSE(v.HasBars()) << size.x << "x" << size.y;
    EXPECT_EQ(v.gameSize, size);
    EXPECT_EQ(v.gameOrigin, (Vec2{0, 0}));
  }
}

TEST(AppViewport, TooWideOrTooTallGetsBarsAtTheNearestLimit) {
  // 32:9 -> pillars either side of a 20:9 area.
  auto v = FitViewport({3200, 900}, {3200, 900});
  EXPECT_EQ(v.gameSize, (Vec2{2000, 900}));
  EXPECT_EQ(v.gameOrigin, (Vec2{600, 0}));
  // 21:9 gets thin ones.
  v = FitViewport({2520, 1080}, {2520, 1080});
  EXPECT_EQ(v.gameSize, (Vec2{2400, 1080}));
  // Portrait -> bars above and below a 4:3 area.
  v = FitViewport({600, 1000}, {600, 1000});
  EXPECT_EQ(v.gameSize, (Vec2{600, 450}));
  EXPECT_EQ(v.gameOrigin, (Vec2{0, 275}));
}

TEST(AppViewport, PointerMappingUnderHighDpiAndBars) {
  // A 2x screen: the window is 1000x500 points, drawn at 2000x1000 pixels, 2:1, no bars.
  auto v = FitViewport({1000, 500}, {2000, 1000});
  EXPECT_EQ(*app::WindowToGame(v, {500, 250}), (Vec2{1000, 500}));
  EXPECT_EQ(*app::WindowToGame(v, {0, 0}), (Vec2{0, 0}));

  // A 2x portrait window: points 400x800, pixels 800x1600; the game area is
  // 800x600 pixels starting 500 pixels down.
  v = FitViewport({400, 800}, {800, 1600});
  ASSERT_EQ(v.gameOrigin, (Vec2{0, 500}));
  const struct {
    Vec2 point;
    std::optional<Vec2> game;
  } cases[] = {
      {{200, 400}, Vec2{400, 300}},  // the centre
      {{0, 250}, Vec2{0, 0}},        // the area's top-left corner
      {{400, 550}, Vec2{800, 600}},  // its bottom-right corner
      {{200, 100}, std::nullopt},    // the top bar
      {{200, 700}, std::nullopt},    // the bottom bar
      {{-5, 400}, std::nullopt},     // off the window
  };
  for (const auto& c : cases) {
    const auto got = app::WindowToGame(v, c.point);
    EXPECT_EQ(got.has_value(), c.game.has_value()) << c.point.x << "," << c.point.y;
    if (got && c.game) {
      EXPECT_EQ(*got, *c.game) << c.point.x << "," << c.point.y;
    }
  }
  // A held finger that slides onto a bar stays on the area's edge.
  EXPECT_EQ(app::WindowToGameClamped(v, {200, 100}), (Vec2{400, 0}));
  EXPECT_EQ(app::WindowToGameClamped(v, {500, 700}), (Vec2{800, 600}));
}

TEST(AppViewport, MinimisedWindowHasNoGameArea) {
  const auto v = FitViewport({0, 0}, {0, 0});
  EXPECT_EQ(v.gameSize, (Vec2{0, 0}));
  EXPECT_FALSE(app::WindowToGame(v, {0, 0}));
}

}  // namespace
