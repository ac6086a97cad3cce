// The workshop's ramp stands on the floor of the background on the screen the
// scene was started on; when the window changes shape mid-scene (a desktop
// window resized, a tablet turned) the background follows the new screen, and
// so must the ramp: it ends where a fresh start on that screen puts it,
// instead of floating above the floor or sinking into it.
#include <gtest/gtest.h>

#include "engine/object.h"
#include "engine/scene.h"
#include "play/workshop_finger.h"

namespace scenes {
namespace {

struct Size {
  int width, height;
};

// Where the ramp's plate and the bottom of its scissor legs lie, in world
// units, `seconds` after the workshop starts (the ambulance has parked and the
// ramp has risen by then), with the screen changed to `to` at `resizeAt`.
engine::Vec2 RampAt(Size from, Size to, double resizeAt, double seconds) {
  play::WorkshopFinger f(from.width, from.height);
  EXPECT_TRUE(f.engine.LoadSceneNow("Assembling"));
  f.For(resizeAt);
  f.input().SetScreenSize(static_cast<float>(to.width), static_cast<float>(to.height));
  f.For(seconds - resizeAt);
  engine::Scene& scene = *f.engine.currentScene();
  const engine::GameObject* plate = scene.Find("Canvas/ParentOfRamp/Ramp/RampPlate");
  const engine::GameObject* legs = scene.Find("Canvas/ParentOfRamp/RampScissor");
  EXPECT_TRUE(plate && legs);
  if (!plate || !legs) return {};
  return {plate->TransformPoint({0, 0}).y, legs->TransformPoint({0, -legs->size.y / 2}).y};
}

TEST(AssemblingResize, TheRampStandsWhereAFreshStartOnTheNewScreenPutsIt) {
  struct Case {
    Size from, to;
    double resizeAt;  // before the drive-in ends, and once the ramp stands
  };
  const Case cases[] = {
      {{1920, 1080}, {1024, 768}, 1.0},
      {{1920, 1080}, {1024, 768}, 5.0},
      {{1024, 768}, {2400, 1080}, 5.0},
      {{2400, 1080}, {1920, 1080}, 5.0},
  };
  constexpr double kSeconds = 7.0;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.from.width) + "x" + std::to_string(c.from.height) + " to " +
                 std::to_string(c.to.width) + "x" + std::to_string(c.to.height) + " at " + std::to_string(c.resizeAt));
    const engine::Vec2 fresh = RampAt(c.to, c.to, 0, kSeconds);
    const engine::Vec2 resized = RampAt(c.from, c.to, c.resizeAt, kSeconds);
    EXPECT_NEAR(resized.x, fresh.x, 0.01f) << "the ramp's plate";
    EXPECT_NEAR(resized.y, fresh.y, 0.01f) << "the foot of the scissor legs";
  }
}

}  // namespace
}  // namespace scenes
