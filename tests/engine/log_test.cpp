#include "engine/log.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

// The console shows notices always and the other lines only when asked; every
// sink hears both.
TEST(Log, AQuietConsoleStillShowsNoticesAndTheSinksHearEverything) {
  struct Case {
    bool diagnostics;
    const char* console;
  };
  for (const Case& c : {Case{true, "chatter\nnotice\n"}, Case{false, "notice\n"}}) {
    LogCapture capture;
    Log::SetEchoToStderr(true);
    Log::SetEchoDiagnostics(c.diagnostics);
    testing::internal::CaptureStderr();
    Log::Line("chatter");
    Log::Notice("notice");
    const std::string console = testing::internal::GetCapturedStderr();
    Log::SetEchoDiagnostics(true);
    EXPECT_EQ(console, c.console);
    EXPECT_EQ(capture.lines, (std::vector<std::string>{"chatter", "notice"}));
  }
}

}  // namespace
}  // namespace engine
