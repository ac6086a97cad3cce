#pragma once
// Each platform's frame pacing around the shared frame step. Each returns the
// exit code of its loop (0, or 1 when a frame failed); the session adds the
// script's and a stop signal's.
#include "app/app_session.h"

namespace app {

// Fixed frames of 1/60 s as fast as the machine goes, no window.
int RunHeadless(AppSession& session);
// The desktop window: real time, vsync or about 60 frames a second.
int RunWindow(AppSession& session);

}  // namespace app
