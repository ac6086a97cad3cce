// The X server going away under a running window: the game's last words
// (the stored keys on disk, the log's stop line) come before Xlib ends it
// with exit status 1. Played against a real Xvfb that the test kills; where
// Xvfb is not installed the test says so and skips.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "app/app.h"
#include "app/lost_display.h"
#include "engine/log.h"
#include "engine/object.h"
#include "frame_beacon.h"
#include "support/temp_dir.h"

namespace {

using testing_support::TempDir;

bool HasXvfb() {
  const char* path = std::getenv("PATH");
  std::string dirs = path ? path : "/usr/bin";
  for (size_t start = 0; start <= dirs.size();) {
    const size_t end = dirs.find(':', start);
    const std::string dir = dirs.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (!dir.empty() && ::access((dir + "/Xvfb").c_str(), X_OK) == 0) return true;
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return false;
}

TEST(LostDisplay, LastWordsRunOnceAndOnlyWhenWatched) {
  int said = 0;
  app::RunLostDisplayLastWords();  // nothing to say yet
  // Under the tests' dummy video driver there is no X to watch.
  app::WatchForLostDisplay([&] { ++said; });
  app::RunLostDisplayLastWords();
  EXPECT_EQ(said, 0);
  app::StopWatchingForLostDisplay();
}

TEST(LostDisplay, AKilledXServerStillLeavesTheKeysAndTheLogComplete) {
  if (!HasXvfb()) GTEST_SKIP() << "Xvfb is not installed";
  TempDir dir;
  std::ofstream(dir / "s.txt") << "pref sounds 1\nwait 1e9\n";

  // An X server of our own, on whatever display number is free.
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  const pid_t server = ::fork();
  ASSERT_GE(server, 0);
  if (server == 0) {
    ::close(ready[0]);
    const int null = ::open("/dev/null", O_WRONLY);
    ::dup2(null, 1);
    ::dup2(null, 2);
    const std::string fd = std::to_string(ready[1]);
    ::execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-nolisten", "tcp", "-screen", "0", "640x480x24",
             static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ::close(ready[1]);
  std::string display;
  for (char c; ::read(ready[0], &c, 1) == 1 && c != '\n';) display += c;
  ::close(ready[0]);
  ASSERT_FALSE(display.empty()) << "Xvfb did not start";

  int beacon[2];
  ASSERT_EQ(::pipe(beacon), 0);
  const pid_t game = ::fork();
  ASSERT_GE(game, 0);
  if (game == 0) {
    ::close(beacon[0]);
    ::alarm(60);  // a run that never notices dies of this instead
    ::setenv("DISPLAY", (":" + display).c_str(), 1);
    ::setenv("SDL_VIDEODRIVER", "x11", 1);
    engine::Log::SetEchoToStderr(false);
    app::Options o;
    o.width = 320;
    o.height = 240;
    o.dataDir = (dir / "data").string();
    o.logFile = (dir / "run.jsonl").string();
    o.scriptFile = (dir / "s.txt").string();
    engine::SceneTable scenes;
    const int fd = beacon[1];
    scenes.Add("Spin", [fd](engine::Scene& s) { s.CreateObject("Beacon")->AddComponent<app_testing::FrameBeacon>()->fd = fd; });
    ::_exit(50 + app::RunApp(o, std::move(scenes), "Spin"));
  }
  ::close(beacon[1]);
  char byte = 0;
  const bool running = ::read(beacon[0], &byte, 1) == 1;
  ::close(beacon[0]);
  ::kill(server, SIGKILL);
  ::waitpid(server, nullptr, 0);
  int status = 0;
  ASSERT_EQ(::waitpid(game, &status, 0), game);
  ASSERT_TRUE(running) << "the window never ran";
  ASSERT_TRUE(WIFEXITED(status)) << "killed by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
  EXPECT_EQ(WEXITSTATUS(status), 1) << "Xlib ends the run as it always did";

  std::ifstream log(dir / "run.jsonl");
  std::string line, last;
  bool said = false;
  while (std::getline(log, line)) {
    said = said || line.find("display went away") != std::string::npos;
    last = line;
  }
  EXPECT_TRUE(said);
  const auto stop = nlohmann::json::parse(last);
  EXPECT_EQ(stop["kind"], "app");
  EXPECT_EQ(stop["action"], "stop");
  EXPECT_EQ(stop["exit"], 1);
  std::ifstream keys(dir / "data/prefs.json");
  ASSERT_TRUE(keys.good());
  EXPECT_EQ(nlohmann::json::parse(keys)["sounds"], 1);
}

}  // namespace
