// scripts/play on a machine without a display, with the game already built:
// bad arguments say so once and exit 2, and pictures are claimed only when
// there are some.
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using testing_support::TempDir;

struct PlayCase {
  const char* name;
  std::string args;    // "{dir}" is the test's folder
  std::string script;  // written to {dir}/s.txt
  int exit;
  std::string says;
  std::string neverSays;
  int times = 1;  // how often `says` appears
};

// The game next to this test program, as the build puts them.
fs::path BuiltGame() { return fs::read_symlink("/proc/self/exe").parent_path() / "ambulance-crew"; }

size_t Count(const std::string& text, const std::string& part) {
  size_t n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

const PlayCase kPlayCases[] = {
    {"BogusOption", "--bogus", "", 2, "unknown option \"--bogus\"", "Saved"},
    {"BadScriptLine", "--script {dir}/s.txt", "frobnicate\n", 2, "unknown command", "Saved"},
    {"MissingObjectMidRun", "--script {dir}/s.txt", "wait 0.1\ntap Nothing\n", 2, "no object is named Nothing",
     "Saved"},
    {"PicturesTaken", "--script {dir}/s.txt", "wait 0.1\nshot a.png\nshot b.png\n", 0, "Saved 2 picture(s)",
     "No pictures"},
    {"NoPictures", "--script {dir}/s.txt", "wait 0.1\n", 0, "No pictures were taken", "Saved"},
};

void PrintTo(const PlayCase& c, std::ostream* os) { *os << c.name; }

class PlayScript : public testing::TestWithParam<PlayCase> {};

TEST_P(PlayScript, SaysWhatHappenedOnce) {
  const PlayCase& c = GetParam();
  ASSERT_TRUE(fs::exists(BuiltGame())) << BuiltGame();
  TempDir dir;
  std::ofstream(dir / "s.txt") << c.script;
  std::string args = c.args;
  for (size_t at; (at = args.find("{dir}")) != std::string::npos;) args.replace(at, 5, dir.path().string());
  const std::string command = "env -u DISPLAY -u WAYLAND_DISPLAY AC_GAME=" + BuiltGame().string() +
                              " AC_PLAY_OUT=" + (dir / "out").string() + " bash " AC_SOURCE_DIR "/scripts/play " +
                              args + " 2>&1";
  FILE* pipe = ::popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::string output;
  std::array<char, 4096> buffer;
  while (size_t n = std::fread(buffer.data(), 1, buffer.size(), pipe)) output.append(buffer.data(), n);
  const int status = ::pclose(pipe);
  ASSERT_TRUE(WIFEXITED(status)) << output;
  EXPECT_EQ(WEXITSTATUS(status), c.exit) << output;
  EXPECT_EQ(Count(output, c.says), static_cast<size_t>(c.times)) << output;
  EXPECT_EQ(output.find(c.neverSays), std::string::npos) << output;
  EXPECT_EQ(output.find("Usage:"), std::string::npos) << output;
  // Arguments the game refused leave no empty folder behind.
  if (c.exit == 2 && c.name == std::string("BogusOption")) {
    EXPECT_TRUE(!fs::exists(dir / "out") || fs::is_empty(dir / "out")) << output;
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, PlayScript, testing::ValuesIn(kPlayCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
