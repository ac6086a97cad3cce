#pragma once
// The window's events into the game: pointers, keys, focus and minimising.
// Shared by the desktop window's loop and the browser's.
#include "app/app_lifecycle.h"
#include "app/app_session.h"
#include "app/sdl_input.h"

namespace app {

class WindowEvents {
 public:
  explicit WindowEvents(AppSession& session);

  // Handles every waiting event; false once the window was closed.
  bool Pump();
  // Takes the display's current game area, and moves each held pointer to
  // where its finger is in it.
  void FollowScreen();
  // For pause and resume from outside SDL's events (a hidden page).
  AppLifecycle& lifecycle() { return life_; }
  void CancelPointers() { input_.CancelAll(session_.pointer()); }

 private:
  void Handle(const SDL_Event& e);

  AppSession& session_;
  SdlInput input_;
  AppLifecycle life_;
  bool running_ = true;
};

}  // namespace app
