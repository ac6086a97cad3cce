/*
 * Drains SDL's queue into the game: the pointer input sees each event first, and what it does not
 * take goes on to the keys, the closing flag or the lifecycle. Pauses and resumes reach the
 * session through the lifecycle's callbacks. Once SDL_QUIT clears the running flag, nothing sets
 * it again.
 */
#include "app/window_events.h"

namespace app {

WindowEvents::WindowEvents(AppSession& session) : session_(session) {
  // Both callbacks hold `this`, so the object must stay where it was built.
  life_.onPause = [this] { session_.Paused(); };
  life_.onResume = [this] { session_.Resumed(); };
}

bool WindowEvents::Pump() {
  SDL_Event e;
  while (SDL_PollEvent(&e)) Handle(e);
  return running_;
}

void WindowEvents::FollowScreen() {
  if (!session_.FollowScreen()) return;
  const Viewport& v = session_.viewport();
  // An empty area gives no place to map a held pointer to, so Remap is skipped.
  if (v.gameSize.x > 0 && v.gameSize.y > 0) input_.Remap(v, session_.pointer());
}

void WindowEvents::Handle(const SDL_Event& e) {
  // Each pointer event is read in the game area of its moment: one that
  // follows a resize in the queue is not mapped through the old area.
  if (e.type == SDL_WINDOWEVENT) FollowScreen();
  if (input_.Handle(e, session_.viewport(), session_.pointer())) return;
  switch (e.type) {
    case SDL_QUIT:
      running_ = false;
      break;
    case SDL_KEYDOWN:
      // Holding a key down counts as one press.
      if (e.key.repeat) break;
      if (e.key.keysym.sym == SDLK_F11) {
        session_.PressKey("f11");
      } else if (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK) {
        session_.PressKey("esc");
      }
      break;
    case SDL_WINDOWEVENT:
      switch (e.window.event) {
        case SDL_WINDOWEVENT_MINIMIZED: life_.Minimised(); break;
        case SDL_WINDOWEVENT_FOCUS_LOST: life_.FocusLost(); break;
        case SDL_WINDOWEVENT_RESTORED: life_.Restored(); break;
        case SDL_WINDOWEVENT_FOCUS_GAINED: life_.FocusGained(); break;
        default: break;
      }
      // Runs after any window event that leaves the game paused, so one pause may cancel pointers
      // several times.
      if (life_.paused()) CancelPointers();
      break;
    case SDL_APP_WILLENTERBACKGROUND:
      life_.Background();
      CancelPointers();
      break;
    case SDL_APP_DIDENTERFOREGROUND:
      life_.Foreground();
      break;
    default:
      break;
  }
}

}  // namespace app
