// A tool held in a real window (SDL's dummy video driver) while the window
// changes shape: resized past the screen shapes the game fills (bars at the
// sides, bars above and below), switched to full screen and back, and shown
// The tool stays under the finger through each, and after the next move.
// (Another display's pixel density is in sdl_input_test.cpp: the dummy
// driver has one display.)
#include <SDL.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "app/app_session.h"
#include "app/window_events.h"
#include "app_test_support.h"
#include "engine/log.h"

namespace {

using engine::Vec2;

// Window points -> game pixels, as the area in force maps them.
Vec2 GamePixel(const app::Viewport& v, Vec2 point) {
  return app::WindowToDrawable(v, point) - v.gameOrigin;
}

class HeldThroughResize : public ::testing::Test {
 protected:
  HeldThroughResize() : session(Options(), {}, "", {}) { engine::Log::SetEchoToStderr(false); }
  ~HeldThroughResize() override {
    events.reset();
    session.Close(0);
    engine::Log::SetEchoToStderr(true);
  }
  const app::Options& Options() {
    options.width = 1280;
    options.height = 720;
    options.dataDir = (dir / "data").string();
    return options;
  }
  void Frame() {
    events->Pump();
    events->FollowScreen();
    session.engine().Tick(app_testing::kFrame);
  }
  void Mouse(Uint32 type, Vec2 p) {
    SDL_Event e{};
    e.type = type;
    e.button.windowID = SDL_GetWindowID(session.display().window());
    if (type == SDL_MOUSEMOTION) {
      e.motion.x = static_cast<int>(p.x);
      e.motion.y = static_cast<int>(p.y);
      e.motion.state = SDL_BUTTON_LMASK;
    } else {
      e.button.button = SDL_BUTTON_LEFT;
      e.button.x = static_cast<int>(p.x);
      e.button.y = static_cast<int>(p.y);
    }
    SDL_PushEvent(&e);
  }
  // Where the finger holds the tool, in game pixels: the tool's centre plus
  // the grip, which a drag keeps in pixels.
  Vec2 HeldAt() { return engine::ScreenPointOf(tool) + grip; }

  app_testing::TempDir dir;
  app::Options options;
  app::AppSession session;
  std::unique_ptr<app::WindowEvents> events;
  engine::GameObject* tool = nullptr;
  Vec2 grip{12, 8};  // game pixels from the tool's centre
};

TEST_F(HeldThroughResize, TheHeldToolStaysUnderTheFinger) {
  ASSERT_EQ(session.Open(), 0);
  SDL_Window* window = session.display().window();
  ASSERT_NE(window, nullptr);
  events = std::make_unique<app::WindowEvents>(session);
  Frame();
  tool = session.engine().currentScene()->Find("Canvas/Injection");
  ASSERT_NE(tool, nullptr);

  // Pick the tool up and carry it up and to the left, where every shape below still shows it.
  Vec2 finger = engine::ScreenPointOf(tool) + grip;  // window points = game pixels at 1280 x 720
  Mouse(SDL_MOUSEBUTTONDOWN, finger);
  Frame();
  for (int i = 0; i < 10; ++i) {
    finger = finger + Vec2{-50, -25};
    Mouse(SDL_MOUSEMOTION, finger);
    Frame();
  }
  ASSERT_TRUE(session.pointer().IsDragging());

  struct Change {
    const char* name;
    std::function<void()> make;
    bool moveAfter;  // the window system also reports the finger after the change
  };
  const Change changes[] = {
      {"wider than the backgrounds: bars at the sides", [&] { SDL_SetWindowSize(window, 1920, 720); }, false},
      {"and a move reported after the resize", [&] { SDL_SetWindowSize(window, 2000, 700); }, true},
      {"narrower than a tablet: bars above and below", [&] { SDL_SetWindowSize(window, 900, 900); }, true},
      {"full screen", [&] { session.PressKey("f11"); }, false},
      {"back from full screen", [&] { session.PressKey("f11"); }, true},
      {"back to where it began", [&] { SDL_SetWindowSize(window, 1280, 720); }, false},
  };
  for (const Change& c : changes) {
    SCOPED_TRACE(c.name);
    c.make();
    if (c.moveAfter) Mouse(SDL_MOUSEMOTION, finger);
    Frame();
    ASSERT_TRUE(session.pointer().IsDragging());
    const app::Viewport& v = session.viewport();
    Vec2 want = GamePixel(v, finger);
    Vec2 got = HeldAt();
    EXPECT_NEAR(got.x, want.x, 1.5f) << "window " << v.windowPoints.x << "x" << v.windowPoints.y;
    EXPECT_NEAR(got.y, want.y, 1.5f) << "window " << v.windowPoints.x << "x" << v.windowPoints.y;
    // And it goes on following the finger.
    finger = finger + Vec2{20, 10};
    Mouse(SDL_MOUSEMOTION, finger);
    Frame();
    want = GamePixel(v, finger);
    got = HeldAt();
    EXPECT_NEAR(got.x, want.x, 1.5f);
    EXPECT_NEAR(got.y, want.y, 1.5f);
  }
  Mouse(SDL_MOUSEBUTTONUP, finger);
  Frame();
  EXPECT_FALSE(session.pointer().IsHeld());
}

}  // namespace
