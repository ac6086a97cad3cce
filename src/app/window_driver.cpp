/*
 * Runs the window's loop until the window closes, a stop signal arrives or a frame ends the run.
 * Each turn handles events, measures the time since the last turn and steps one frame.
 */
#include <SDL.h>

#include <algorithm>

#include "app/drivers.h"
#include "app/frame_step.h"
#include "app/stop_signals.h"
#include "app/window_events.h"

namespace app {

int RunWindow(AppSession& session) {
  WindowEvents events(session);
  const double ticksPerSecond = static_cast<double>(SDL_GetPerformanceFrequency());
  Uint64 last = SDL_GetPerformanceCounter();
  for (;;) {
    // A minimised window sleeps on its events instead of drawing.
    if (events.lifecycle().minimised()) SDL_WaitEventTimeout(nullptr, 200);
    const bool open = events.Pump();
    if (StopSignals::Received() || !open) return 0;
    const Uint64 now = SDL_GetPerformanceCounter();
    const float dt = static_cast<float>(std::min<double>((now - last) / ticksPerSecond, kLongestFrame));
    // Set before the minimised check, so time spent minimised does not pile up in the first frame
    // afterwards.
    last = now;
    if (events.lifecycle().minimised()) continue;
    events.FollowScreen();
    const FrameResult r = StepFrame(session, dt);
    if (!r.running) return r.exitCode;
    if (!session.display().vsync()) {
      // Without vsync, about 60 frames a second.
      const double spent = (SDL_GetPerformanceCounter() - now) / ticksPerSecond;
      // After 5 ms of work 11.67 ms remain; the cast makes that 11.
      if (spent < 1.0 / 60) SDL_Delay(static_cast<Uint32>((1.0 / 60 - spent) * 1000));
    }
  }
}

}  // namespace app
