#pragma once
// The small pieces every scene's interface is made of: pictures, picture
// buttons that answer a touch at once, full-screen panels.
#include <functional>
#include <string>

#include "engine/math.h"
#include "engine/object.h"
#include "engine/ui_button.h"
#include "engine/ui_image.h"

namespace scenes {

// Units of the canvas, 1920 x 1080 at the reference resolution.
inline constexpr float kMinTapSize = 120.f;
// The aspect of every scene background (2400 x 1080).
inline constexpr float kBackgroundAspect = 2400.f / 1080.f;

// A button sinks a little under the finger and comes back on lift, so a touch
// shows at once even with the sound off. Instant, so it also answers while the
// pause panel holds the game clock.
class PressBounce : public engine::Component {
  AC_COMPONENT(PressBounce)

 public:
  float pressedScale = 0.9f;
  bool WantsPointerEvents() const override { return true; }
  void OnTouch(const engine::PointerEvent&) override;
  void OnLift(const engine::PointerEvent&) override;
  void OnDisabled() override;

 private:
  bool pressed_ = false;
  engine::Vec3 rest_;
};

// A picture of `size` canvas units at `position` under `parent`. Pictures
// take no touches unless `touchable`.
engine::GameObject* Picture(engine::GameObject* parent, const std::string& name, const std::string& sprite,
                            engine::Vec2 position, engine::Vec2 size, bool touchable = false);

// A picture that is a button: it bounces under the finger and runs `onClick`
// when the finger lifts on it.
engine::Button* PictureButton(engine::GameObject* parent, const std::string& name, const std::string& sprite,
                              engine::Vec2 position, float side, std::function<void()> onClick);

// A full-screen panel: a background picture that covers the screen (or, with
// no sprite, a plain colour), swallowing the touches behind it.
engine::GameObject* ScreenPanel(engine::GameObject* parent, const std::string& name, const std::string& sprite,
                                engine::Color color = {});

// The mark every stand-in ad carries: the word "Ad" on a yellow tag, `height`
// canvas units high, a look no game button has.
engine::GameObject* AdMark(engine::GameObject* parent, engine::Vec2 position, float height);

}  // namespace scenes
