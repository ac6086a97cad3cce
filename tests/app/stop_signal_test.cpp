// Ctrl-C and SIGTERM end a run that would otherwise go on for ever, in the
// window and headless, with the stored keys and the log complete.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "app/app.h"
#include "engine/log.h"
#include "engine/object.h"
#include "frame_beacon.h"
#include "support/temp_dir.h"

namespace {

using testing_support::TempDir;

struct SignalCase {
  const char* name;
  bool headless;
  int signal;
};

void PrintTo(const SignalCase& c, std::ostream* os) { *os << c.name; }

class StopSignal : public testing::TestWithParam<SignalCase> {};

TEST_P(StopSignal, EndsTheRunWithTheKeysAndTheLogComplete) {
  const SignalCase& c = GetParam();
  TempDir dir;
  // A script that would wait for ever, after a stored key.
  std::ofstream(dir / "s.txt") << "pref sounds 1\nwait 1e9\n";
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::close(fds[0]);
    ::alarm(60);  // a run that ignores the signal dies of this instead
    engine::Log::SetEchoToStderr(false);
    app::Options o;
    o.headless = c.headless;
    o.width = 320;
    o.height = 240;
    o.dataDir = (dir / "data").string();
    o.logFile = (dir / "run.jsonl").string();
    o.scriptFile = (dir / "s.txt").string();
    engine::SceneTable scenes;
    const int fd = fds[1];
    scenes.Add("Spin", [fd](engine::Scene& s) { s.CreateObject("Beacon")->AddComponent<app_testing::FrameBeacon>()->fd = fd; });
    ::_exit(app::RunApp(o, std::move(scenes), "Spin"));
  }
  ::close(fds[1]);
  // Frames run, so the loop is under way and the key was written.
  char byte = 0;
  ASSERT_EQ(::read(fds[0], &byte, 1), 1);
  ::close(fds[0]);
  ::kill(child, c.signal);
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status)) << "killed by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
  EXPECT_EQ(WEXITSTATUS(status), 128 + c.signal);

  std::ifstream log(dir / "run.jsonl");
  std::string line, last;
  while (std::getline(log, line)) last = line;
  const auto stop = nlohmann::json::parse(last);
  EXPECT_EQ(stop["kind"], "app");
  EXPECT_EQ(stop["action"], "stop");
  EXPECT_EQ(stop["exit"], 128 + c.signal);
  std::ifstream keys(dir / "data/prefs.json");
  EXPECT_EQ(nlohmann::json::parse(keys)["sounds"], 1);
}

INSTANTIATE_TEST_SUITE_P(Loops, StopSignal,
                         testing::Values(SignalCase{"HeadlessTerm", true, SIGTERM},
                                         SignalCase{"HeadlessInt", true, SIGINT},
                                         SignalCase{"WindowInt", false, SIGINT},
                                         SignalCase{"WindowTerm", false, SIGTERM}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
