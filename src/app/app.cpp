/*
 * Turns the command line into one run and the run's outcome into the process's exit code. Main
 * answers bad options and --help itself and hands everything else to RunApp. That opens an
 * AppSession, lets the headless or window driver run the frames, and passes the driver's code
 * through Close, which may replace it.
 */
#include "app/app.h"

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <cstdio>
#include <utility>

#include "app/app_session.h"
#include "app/drivers.h"
#include "app/start_marks.h"

namespace app {

std::filesystem::path ShotPath(const Options& options, const std::string& file) {
  // An absolute file ignores shotDir, since path's operator/ then keeps only its right side.
  return options.shotDir.empty() ? std::filesystem::path(file) : std::filesystem::path(options.shotDir) / file;
}

int RunApp(const Options& options, engine::SceneTable scenes, std::string firstScene, AppHooks hooks) {
#ifdef __GLIBC__
  // Pictures (rasters, frames) come and go by the megabyte; mapped on their
  // own, their memory goes back when they do instead of staying in the heap.
  mallopt(M_MMAP_THRESHOLD, 256 * 1024);
#endif
  // Declared outside the block so it outlives the session, whose teardown is over before the
  // "gone" mark.
  int code = 0;
  {
    AppSession session(options, std::move(scenes), std::move(firstScene), std::move(hooks));
    code = session.Open();
    // A failed Open skips the frames and Close; the session's destructor alone releases what was
    // opened.
    if (code == 0) code = session.Close(session.headless() ? RunHeadless(session) : RunWindow(session));
  }
  StartMark("gone");
  return code;
}

int Main(int argc, char** argv, engine::SceneTable scenes, std::string firstScene, AppHooks hooks) {
  StartMark("main");
  // With argc 0 there is no program name to skip, and the range stays empty.
  std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
  const ParseResult parsed = ParseCommandLine(args);
  const std::string program = argc > 0 ? std::filesystem::path(argv[0]).filename().string() : "ambulance-crew";
  if (!parsed.ok()) {
    std::fprintf(stderr, "%s: %s\nRun %s --help for the options.\n", program.c_str(), parsed.error.c_str(),
                 program.c_str());
    return 2;
  }
  if (parsed.options.help) {
    std::fputs(UsageText(program).c_str(), stdout);
    return 0;
  }
  return RunApp(parsed.options, std::move(scenes), std::move(firstScene), std::move(hooks));
}

}  // namespace app
