/*
 * Assembles interface objects under a parent. Picture is the base that PictureButton and AdMark
 * build on, while ScreenPanel makes its own object because CoverScreen decides its size.
 * PictureButton adds PressBounce, which remembers the scale on touch and puts it back on lift.
 */
#include "scenes/ui_parts.h"

#include "engine/ui_text.h"
#include "game/interaction/guide_hand.h"
#include "scenes/ui_layout.h"

namespace scenes {

void PressBounce::OnTouch(const engine::PointerEvent&) {
  // A second touch during a press must not reach the lines below: rest_ would take the shrunken
  // 0.9 and the lift would leave the button there.
  if (pressed_) return;
  pressed_ = true;
  rest_ = gameObject()->localScale;
  gameObject()->localScale = {rest_.x * pressedScale, rest_.y * pressedScale, rest_.z};
}

void PressBounce::OnLift(const engine::PointerEvent&) {
  if (!pressed_) return;
  pressed_ = false;
  gameObject()->localScale = rest_;
}

// Ends a press that gets no lift, so the button does not come back shrunk and its next touch
// counts.
void PressBounce::OnDisabled() {
  if (pressed_) gameObject()->localScale = rest_;
  pressed_ = false;
}

engine::GameObject* Picture(engine::GameObject* parent, const std::string& name, const std::string& sprite,
                            engine::Vec2 position, engine::Vec2 size, bool touchable) {
  engine::GameObject* o = parent->CreateChild(name);
  o->SetAnchoredPosition(position);
  o->size = size;
  auto* image = o->AddComponent<engine::Image>(sprite);
  image->raycastTarget = touchable;
  image->preserveAspect = true;
  return o;
}

engine::Button* PictureButton(engine::GameObject* parent, const std::string& name, const std::string& sprite,
                              engine::Vec2 position, float side, std::function<void()> onClick) {
  engine::GameObject* o = Picture(parent, name, sprite, position, {side, side}, true);
  auto* button = o->AddComponent<engine::Button>();
  if (onClick) button->AddListener(std::move(onClick));
  game::AnswerRefusedTaps(*button);
  o->AddComponent<PressBounce>();
  return button;
}

engine::GameObject* ScreenPanel(engine::GameObject* parent, const std::string& name, const std::string& sprite,
                                engine::Color color) {
  engine::GameObject* o = parent->CreateChild(name);
  o->AddComponent<engine::Image>(sprite, color);
  // Aspect 0 lets a plain colour take the canvas's own shape.
  o->AddComponent<CoverScreen>(sprite.empty() ? 0.f : kBackgroundAspect);
  return o;
}

engine::GameObject* AdMark(engine::GameObject* parent, engine::Vec2 position, float height) {
  // A height of 70 gives a tag 120 wide.
  engine::GameObject* tag = Picture(parent, "AdMark", "ad_mark.svg", position, {height * 12.f / 7.f, height});
  engine::GameObject* word = tag->CreateChild("Word");
  word->size = tag->size;
  word->AddComponent<engine::Text>("Ad", height * 0.62f)->color = engine::Color::Hex(0x263238);
  return tag;
}

}  // namespace scenes
