#pragma once
// One frame of the game, the same for every platform's driver: the script's
// next moves, the engine's tick, the stops a run asks for (a screenshot's
// moment, --for), and the picture on the screen.
#include "app/app_session.h"

namespace app {

// Game time only, or the frame drawn too (when there is a window).
enum class FrameDraw { Skip, Draw };

struct FrameResult {
  bool running = true;
  // Set when the frame ended the run with an error (a screenshot not saved).
  int exitCode = 0;
};

// A frame of `dt` seconds. Headless pacing uses kFixedFrame.
FrameResult StepFrame(AppSession& session, float dt, FrameDraw draw = FrameDraw::Draw);

inline constexpr float kFixedFrame = 1.f / 60.f;
// A frame longer than this (a stall, a debugger) is played as this long.
inline constexpr float kLongestFrame = 0.1f;

}  // namespace app
