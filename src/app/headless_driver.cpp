/*
 * Steps the game by fixed frames, undrawn, until a frame ends the run or a stop signal makes it
 * return 0.
 */
#include "app/drivers.h"
#include "app/frame_step.h"
#include "app/stop_signals.h"

namespace app {

int RunHeadless(AppSession& session) {
  while (!StopSignals::Received()) {
    const FrameResult r = StepFrame(session, kFixedFrame, FrameDraw::Skip);
    if (!r.running) return r.exitCode;
  }
  return 0;
}

}  // namespace app
