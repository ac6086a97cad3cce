// Bad input on the command line or in a script, against the real game: one
// clear message, exit 2, and nothing made on disk.
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/app.h"
#include "app/default_scenes.h"
#include "engine/log.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using testing_support::TempDir;

// One command line that must be refused, with the files it needs and the message it must produce.
// The name becomes part of the test's name, so it must be unique and hold only letters, digits and
// underscores.
struct BadRun {
  const char* name;
  // "{dir}" is the test's folder, "{script}" a file holding `script`.
  std::vector<std::string> args;
  // Written to s.txt for every case, even when empty or when no argument names it.
  std::string script;
  // A piece of the expected message, matched anywhere in stderr.
  std::string says;
};

// Works on its own copy, so the table keeps its placeholders: with the folder /tmp/t, "{dir}/fifo"
// becomes "/tmp/t/fifo". The search starts again from the front after each replacement, so the
// folder's path must not contain a placeholder itself.
std::string Expand(std::string arg, const fs::path& dir) {
  for (const auto& [from, to] : {std::pair<std::string, std::string>{"{script}", (dir / "s.txt").string()},
                                 std::pair<std::string, std::string>{"{dir}", dir.string()}})
    for (size_t at; (at = arg.find(from)) != std::string::npos;) arg.replace(at, from.size(), to);
  return arg;
}

// Longer than the 400 characters a whole message may have, so quoting it in full fails the test.
// It must stay above kBadRuns, which copies it while being initialised.
const std::string kLongValue(600, '7');

// For the long inputs the expected text holds just the first few characters of the bad word, since
// the message is expected to cut the rest.
const BadRun kBadRuns[] = {
    {"ScriptIsAFolder", {"--headless", "--script", "{dir}"}, "", "is a folder"},
    {"ScriptIsAFifo", {"--headless", "--script", "{dir}/fifo"}, "", "not a regular file"},
    {"ScriptPastSixteenMegabytes", {"--headless", "--script", "{dir}/big.txt"}, "", "larger than 16 MB"},
    {"LevelOutOfRange", {"--headless", "--script", "{script}"}, "set selectedLevel 99\nwait 0.1\n",
     "line 1: selectedLevel goes from 0 to 2, not 99"},
    {"LevelAtTheTopOfInt", {"--headless", "--script", "{script}"}, "wait 0.1\nset selectedLevel 2147483647\n",
     "line 2: selectedLevel goes from 0 to 2, not 2147483647"},
    {"AmbulanceOutOfRange", {"--headless", "--script", "{script}"}, "set selAmbulance 2\n",
     "selAmbulance goes from 0 to 1, not 2"},
    {"SirenBelowZero", {"--headless", "--script", "{script}"}, "set selSiren -1\n", "selSiren goes from 0 to 3"},
    {"AmbulanceButtonOutOfRange", {"--headless", "--scene", "LevelSelection", "--script", "{script}"},
     "wait 0.5\ncall LevelSelection.OnClickAmbulanceBtn 2147483647\n",
     "LevelSelection.OnClickAmbulanceBtn takes 0 to 1, not 2147483647"},
    {"LevelButtonOutOfRange", {"--headless", "--scene", "LevelSelection", "--script", "{script}"},
     "call LevelSelection.OnClickLevelBtn 3\n", "LevelSelection.OnClickLevelBtn takes 0 to 2, not 3"},
    {"ListIndexOutOfRange", {"--headless", "--scene", "LevelSelection", "--script", "{script}"},
     "wait 0.5\ntap @LevelSelection.btns[3]\n",
     "index out of range: LevelSelection.btns has 3 entries (0 to 2), not [3]"},
    {"UnknownKey", {"--headless", "--script", "{script}"}, "key space\n", "key wants one of esc, back or f11"},
    {"ScreenshotFolderMissing", {"--screenshot", "{dir}/missing/deeper/x.png"}, "", "does not exist"},
    {"ShotFolderParentMissing", {"--headless", "--script", "{script}", "--shot-dir", "{dir}/missing/shots"},
     "shot a.png\n", "does not exist"},
    {"LogFolderMissing", {"--headless", "--for", "1", "--log", "{dir}/missing/run.jsonl"}, "", "does not exist"},
    {"UnknownOption", {"--bogus"}, "", "unknown option \"--bogus\""},
    {"LongValueIsCut", {"--seed", kLongValue}, "", "--seed wants a whole number"},
    {"LongScriptWordIsCut", {"--headless", "--script", "{script}"}, "frobnicate" + kLongValue + "\n",
     "unknown command \"frobnicate777"},
    // A line that parses but names what is not there is quoted short too.
    {"LongObjectNameIsCut", {"--headless", "--script", "{script}"}, "tap Play" + std::string(4 << 20, 'y') + "\n",
     "no object is named Playyyy"},
    {"LongPathIsCut", {"--headless", "--script", "{script}"}, "tap Canvas/" + kLongValue + "\n",
     "no object at the path Canvas/777"},
    {"LongClassIsCut", {"--headless", "--script", "{script}"}, "call Ui" + kLongValue + ".Open\n", "no Ui777"},
    {"LongOperationIsCut", {"--headless", "--scene", "LevelSelection", "--script", "{script}"},
     "call LevelSelection.Open" + kLongValue + "\n", "LevelSelection has no operation Open777"},
    {"LongFieldIsCut", {"--headless", "--scene", "LevelSelection", "--script", "{script}"},
     "tap @LevelSelection.b" + kLongValue + "\n", "b777"},
    {"LongSceneIsCut", {"--headless", "--for", "1", "--scene", "Menu" + kLongValue}, "", "there is no scene \"Menu777"},
};

// GoogleTest finds this by argument-dependent lookup when it prints a parameter; without it a
// failure would show the struct as raw bytes.
void PrintTo(const BadRun& c, std::ostream* os) { *os << c.name; }

// The echo setting is global, so it is turned back on for the tests that follow. While it is off,
// log lines stay out of the stderr text that the test measures.
class BadInput : public testing::TestWithParam<BadRun> {
 protected:
  BadInput() { engine::Log::SetEchoToStderr(false); }
  ~BadInput() override { engine::Log::SetEchoToStderr(true); }
  TempDir dir;
};

TEST_P(BadInput, SaysWhatIsWrongInShortAndExitsTwo) {
  const BadRun& c = GetParam();
  std::ofstream(dir / "s.txt") << c.script;
  // Nothing ever writes to this fifo, so a plain blocking open for reading would hang the test
  // rather than fail it.
  ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
  std::ofstream(dir / "big.txt").close();
  // One byte past the limit: 16 x 1,048,576 + 1 = 16,777,217. The file has to exist before it can
  // be resized, hence the empty one made just above.
  fs::resize_file(dir / "big.txt", (size_t{16} << 20) + 1);

  // The program's name comes first, as in a real argv, and the data folder lies inside the test's
  // own folder, so saved data elsewhere is left alone.
  std::vector<std::string> args = {"ambulance-crew", "--data-dir", (dir / "data").string()};
  for (const std::string& a : c.args) args.push_back(Expand(a, dir.path()));
  // These pointers lead into the strings of args, so args must be complete before this loop and
  // unchanged until Main returns.
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());

  testing::internal::CaptureStderr();
  const int code = app::Main(static_cast<int>(argv.size()), argv.data(), app::DefaultScenes(),
                             app::DefaultFirstScene(), app::DefaultHooks());
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_EQ(code, 2) << said;
  EXPECT_NE(said.find(c.says), std::string::npos) << said;
  // A short message: no usage dump, no bad input quoted at length.
  EXPECT_EQ(said.find("Usage:"), std::string::npos) << said;
  EXPECT_LT(said.size(), 400u) << said;
  // The cases that name a path below "missing" must be refused without its folders being created
  // on the way.
  EXPECT_FALSE(fs::exists(dir / "missing"));
  // Setting AC_SHOW_MESSAGES prints the message of passing cases too, for reading the wording.
  if (::testing::Test::HasFailure() || std::getenv("AC_SHOW_MESSAGES")) std::printf("%s", said.c_str());
}

INSTANTIATE_TEST_SUITE_P(Cases, BadInput, testing::ValuesIn(kBadRuns),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
