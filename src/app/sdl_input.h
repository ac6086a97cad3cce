#pragma once
// Mouse and touch from SDL into the engine's pointer input, in game pixels.
// The mouse is pointer 0 and each finger gets its own id, so the pointer
// input's first-finger rule sees a second finger as one. SDL's copies of
// touches as mouse events are switched off and also ignored, so a touch never
// counts twice. A press on a bar is ignored, along with the rest of that
// press; a held pointer that slides onto a bar stays on the game area's edge.
#include <SDL.h>

#include <map>

#include "app/viewport.h"
#include "engine/pointer_input.h"

namespace app {

class SdlInput {
 public:
  // Before SDL_Init, so SDL never makes mouse events from touches.
  static void SetHints();

  // True when the event was a pointer event.
  bool Handle(const SDL_Event& event, const Viewport& viewport, engine::PointerInput& input);
  // Focus lost: whatever is held is let go without a click.
  void CancelAll(engine::PointerInput& input);
  bool AnyDown() const { return !down_.empty(); }
  // The game area moved or changed size under the held pointers (a resize, a
  // full-screen switch, another display): each is where its finger is in the
  // new area, so what it holds stays under the finger.
  void Remap(const Viewport& viewport, engine::PointerInput& input);

 private:
  int FingerId(SDL_FingerID finger);
  void Press(int id, engine::Vec2 point, const Viewport& v, engine::PointerInput& input);
  void Move(int id, engine::Vec2 point, const Viewport& v, engine::PointerInput& input);
  void Release(int id, engine::Vec2 point, const Viewport& v, engine::PointerInput& input);

  std::map<int, engine::Vec2> down_;  // held pointers, at their last window point
  std::map<SDL_FingerID, int> fingers_;
  int nextFinger_ = 1;
};

}  // namespace app
