/*
 * Turns SDL mouse and finger events into presses, moves and releases on the engine's pointer
 * input. Handle picks the pointer id and the window point, and Press, Move and Release convert
 * that point through the viewport. They are tied together by down_: only a press that lands on the
 * game area enters it, and later events for an id it lacks are dropped.
 */
#include "app/sdl_input.h"

namespace app {

void SdlInput::SetHints() {
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
}

// Ids start at 1 because the mouse is 0, and after 1,000,000 they start at 1 again.
int SdlInput::FingerId(SDL_FingerID finger) {
  auto it = fingers_.find(finger);
  if (it != fingers_.end()) return it->second;
  const int id = nextFinger_++;
  if (nextFinger_ > 1'000'000) nextFinger_ = 1;
  fingers_[finger] = id;
  return id;
}

void SdlInput::Press(int id, engine::Vec2 point, const Viewport& v, engine::PointerInput& input) {
  const auto game = WindowToGame(v, point);
  if (!game) return;  // on a bar
  down_[id] = point;
  input.Press(id, game->x, game->y);
}

void SdlInput::Move(int id, engine::Vec2 point, const Viewport& v, engine::PointerInput& input) {
  auto held = down_.find(id);
  // Also drops mouse motion with no button held.
  if (held == down_.end()) return;
  held->second = point;
  const engine::Vec2 game = WindowToGameClamped(v, point);
  input.Move(id, game.x, game.y);
}

void SdlInput::Release(int id, engine::Vec2 point, const Viewport& v, engine::PointerInput& input) {
  if (!down_.erase(id)) return;
  const engine::Vec2 game = WindowToGameClamped(v, point);
  input.Release(id, game.x, game.y);
}

// Works because down_ keeps window points, which stay true when the game area changes.
void SdlInput::Remap(const Viewport& v, engine::PointerInput& input) {
  for (const auto& [id, point] : down_) {
    const engine::Vec2 game = WindowToGameClamped(v, point);
    input.Move(id, game.x, game.y);
  }
}

void SdlInput::CancelAll(engine::PointerInput& input) {
  if (down_.empty()) return;
  // Emptied first-hand here, so the button or finger events that still follow find nothing held
  // and send no release.
  down_.clear();
  fingers_.clear();
  input.Cancel();
}

bool SdlInput::Handle(const SDL_Event& e, const Viewport& v, engine::PointerInput& input) {
  const engine::Vec2 window = v.windowPoints;
  switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
      // Ignored events still return true, since they are pointer events.
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return true;
      Press(0, {static_cast<float>(e.button.x), static_cast<float>(e.button.y)}, v, input);
      return true;
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID) return true;
      Move(0, {static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)}, v, input);
      return true;
    case SDL_MOUSEBUTTONUP:
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return true;
      Release(0, {static_cast<float>(e.button.x), static_cast<float>(e.button.y)}, v, input);
      return true;
    // Finger positions come normalised to the window.
    case SDL_FINGERDOWN:
      Press(FingerId(e.tfinger.fingerId), {e.tfinger.x * window.x, e.tfinger.y * window.y}, v, input);
      return true;
    case SDL_FINGERMOTION:
      Move(FingerId(e.tfinger.fingerId), {e.tfinger.x * window.x, e.tfinger.y * window.y}, v, input);
      return true;
    case SDL_FINGERUP: {
      const int id = FingerId(e.tfinger.fingerId);
      Release(id, {e.tfinger.x * window.x, e.tfinger.y * window.y}, v, input);
      // Forgotten after the release, so the next touch gets a new id even if SDL reuses its finger
      // id.
      fingers_.erase(e.tfinger.fingerId);
      return true;
    }
    default:
      return false;
  }
}

}  // namespace app
