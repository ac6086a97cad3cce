#include "app/frame_step.h"

#include <cstdio>
#include <string>

#include "app/start_marks.h"

namespace app {
namespace {

// Float frames of 1/60 s add up a hair past whole seconds.
constexpr double kTimeSlack = 1e-6;

}  // namespace

FrameResult StepFrame(AppSession& session, float dt, FrameDraw draw) {
  const Options& options = session.options();
  Display& display = session.display();
  engine::Engine& engine = session.engine();
  session.OpenSoundOnceShown();
  // The pictures of a switch are still being made under the last frame
  // shown: the game waits for them, so the child sees the scene from its
  // start, and the script with it.
  const bool waiting = draw == FrameDraw::Draw && display.window() && display.renderer().catchingUp();
  if (!waiting) {
    // The script starts once the first frame has run, so the scene's own
    // start-up (fitting the canvas, placing things) is done before it looks.
    if (ScriptRunner* runner = session.runner(); runner && session.FramesStarted()) {
      runner->Update(dt);
      if (runner->finished()) return {false};
    }
    engine.Tick(dt);
  }
  const double t = engine.clock().unscaledTime();
  if (!waiting && !options.screenshotFile.empty() && t + kTimeSlack >= options.screenshotAt) {
    std::string error;
    if (session.Shoot(options.screenshotFile, &error)) return {false};
    std::fprintf(stderr, "%s\n", error.c_str());
    return {false, 1};
  }
  if (draw == FrameDraw::Draw && display.window() && display.renderer().Draw(engine, session.viewport())) {
    StartMark("drawn");
    display.Present();
    StartMark("presented");
    session.FrameShown();
    // The first frame is on the screen: its pictures go to disk for the next start.
    display.renderer().sprites().SaveStore();
  }
  // The frame that reaches --for is shown before the run ends, so `--for 0`
  // puts one frame on the screen.
  const bool shown = !display.window() || !display.renderer().catchingUp();
  if (options.forSeconds && t + kTimeSlack >= *options.forSeconds && shown) return {false};
  return {};
}

}  // namespace app
