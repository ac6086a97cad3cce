// Mouse and touch events, as SDL reports them, reaching the game's buttons
// through a letterboxed high-DPI window.
#include "app/sdl_input.h"

#include <gtest/gtest.h>

#include "app_test_support.h"

namespace {

using engine::Vec2;

class AppInput : public app_testing::DemoFixture {
 protected:
  AppInput() {
    // 800 x 300 points drawn at 2x: wider than 2.4:1, so bars left and right.
    viewport = app::FitViewport({800, 300}, {1600, 600});
    engine.System<engine::PointerInput>().SetScreenSize(viewport.gameSize.x, viewport.gameSize.y);
    engine.Tick(app_testing::kFrame);
  }

  // Where an object's centre is, in window points.
  Vec2 WindowPointOf(const std::string& path) {
    const Vec2 game = engine::ScreenPointOf(Find(path));
    const Vec2 drawable = game + viewport.gameOrigin;
    return {drawable.x / 2, drawable.y / 2};
  }

  Vec2 WindowToGame(Vec2 point) const { return app::WindowToDrawable(viewport, point) - viewport.gameOrigin; }

  void Send(SDL_Event e) {
    EXPECT_TRUE(input.Handle(e, viewport, engine.System<engine::PointerInput>()));
    engine.Tick(app_testing::kFrame);
  }
  static SDL_Event Mouse(Uint32 type, Vec2 p, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
      e.motion.which = which;
      e.motion.x = static_cast<int>(p.x);
      e.motion.y = static_cast<int>(p.y);
    } else {
      e.button.which = which;
      e.button.button = SDL_BUTTON_LEFT;
      e.button.x = static_cast<int>(p.x);
      e.button.y = static_cast<int>(p.y);
    }
    return e;
  }
  SDL_Event Finger(Uint32 type, SDL_FingerID id, Vec2 p) const {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = p.x / viewport.windowPoints.x;
    e.tfinger.y = p.y / viewport.windowPoints.y;
    return e;
  }
  int Plays() const { return prefs.GetInt("demoPlays", 0); }

  app::Viewport viewport;
  app::SdlInput input;
};

TEST_F(AppInput, MouseClickHitsTheButtonThroughBarsAndScaling) {
  ASSERT_TRUE(viewport.HasBars());
  const Vec2 play = WindowPointOf("Canvas/PlayButton");
  Send(Mouse(SDL_MOUSEBUTTONDOWN, play));
  Send(Mouse(SDL_MOUSEBUTTONUP, play));
  EXPECT_EQ(Plays(), 1);
}

TEST_F(AppInput, TouchCountsOnceEvenWithSdlsMouseCopies) {
  const Vec2 play = WindowPointOf("Canvas/PlayButton");
  Send(Finger(SDL_FINGERDOWN, 7, play));
  Send(Finger(SDL_FINGERUP, 7, play));
  Send(Mouse(SDL_MOUSEBUTTONDOWN, play, SDL_TOUCH_MOUSEID));
  Send(Mouse(SDL_MOUSEBUTTONUP, play, SDL_TOUCH_MOUSEID));
  EXPECT_EQ(Plays(), 1);
}

TEST_F(AppInput, ASecondFingerIsIgnored) {
  const Vec2 play = WindowPointOf("Canvas/PlayButton");
  const Vec2 tool = WindowPointOf("Canvas/Injection");
  Send(Finger(SDL_FINGERDOWN, 1, tool));
  Send(Finger(SDL_FINGERDOWN, 2, play));
  Send(Finger(SDL_FINGERUP, 2, play));
  Send(Finger(SDL_FINGERUP, 1, tool));
  EXPECT_EQ(Plays(), 0);
}

TEST_F(AppInput, APressOnABarIsIgnoredToItsEnd) {
  const Vec2 play = WindowPointOf("Canvas/PlayButton");
  Send(Mouse(SDL_MOUSEBUTTONDOWN, {10, 150}));  // the left bar
  Send(Mouse(SDL_MOUSEMOTION, play));
  Send(Mouse(SDL_MOUSEBUTTONUP, play));
  EXPECT_EQ(Plays(), 0);
  EXPECT_FALSE(engine.System<engine::PointerInput>().IsHeld());
}

TEST_F(AppInput, DragThatSlidesOntoABarKeepsGoingAndFocusLossLetsGo) {
  engine::GameObject* tool = Find("Canvas/Injection");
  const Vec2 from = WindowPointOf("Canvas/Injection");
  Send(Mouse(SDL_MOUSEBUTTONDOWN, from));
  Send(Mouse(SDL_MOUSEMOTION, {from.x - 100, from.y}));
  const float x = tool->Position().x;
  Send(Mouse(SDL_MOUSEMOTION, {795, from.y}));  // onto the right bar: held at the edge
  EXPECT_GT(tool->Position().x, x);
  EXPECT_TRUE(engine.System<engine::PointerInput>().IsDragging());
  input.CancelAll(engine.System<engine::PointerInput>());
  engine.Tick(app_testing::kFrame);
  EXPECT_FALSE(engine.System<engine::PointerInput>().IsHeld());
  EXPECT_FALSE(input.AnyDown());
}

TEST_F(AppInput, AToolHeldOntoADisplayOfAnotherDensityStaysUnderTheFinger) {
  // The window moves to a display of half the density: the same window
  // points, half the drawable pixels, so the game area is half as many
  // pixels. Told of the new area, the held pointer is where the finger is in it.
  auto& pointer = engine.System<engine::PointerInput>();
  engine::GameObject* tool = Find("Canvas/Injection");
  const Vec2 grip{6, 4};  // window points from the tool's centre
  Vec2 finger = WindowPointOf("Canvas/Injection") + grip;
  Send(Mouse(SDL_MOUSEBUTTONDOWN, finger));
  finger = finger + Vec2{-120, -40};
  Send(Mouse(SDL_MOUSEMOTION, finger));
  ASSERT_TRUE(pointer.IsDragging());
  const Vec2 held = engine::ScreenPointOf(tool) - WindowToGame(finger);

  viewport = app::FitViewport({800, 300}, {800, 300});
  pointer.SetScreenSize(viewport.gameSize.x, viewport.gameSize.y);
  input.Remap(viewport, pointer);
  engine.Tick(app_testing::kFrame);
  Vec2 off = engine::ScreenPointOf(tool) - WindowToGame(finger);
  EXPECT_NEAR(off.x, held.x, 1.f);
  EXPECT_NEAR(off.y, held.y, 1.f);
  finger = finger + Vec2{30, 20};
  Send(Mouse(SDL_MOUSEMOTION, finger));
  off = engine::ScreenPointOf(tool) - WindowToGame(finger);
  EXPECT_NEAR(off.x, held.x, 1.f);
  EXPECT_NEAR(off.y, held.y, 1.f);
  Send(Mouse(SDL_MOUSEBUTTONUP, finger));
  EXPECT_FALSE(pointer.IsHeld());
}

}  // namespace
