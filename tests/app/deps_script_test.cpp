// scripts/deps against stand-ins of dpkg-query, id, sudo and apt-get: the
// installer never stops at a question, through sudo too, and where it cannot
// install it says what is missing and how to install it.
#include <sys/stat.h>
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using testing_support::TempDir;

struct DepsCase {
  const char* name;
  int uid;
  // The stand-in sudo: "" none, "ok" runs the command, "password" wants one.
  std::string sudo;
  std::string group;
  int exit;
  std::string says;              // in the output
  std::string ran;               // in the commands run (sudo and apt-get log there)
  std::string neverRan = "\x01";  // not in them
};

void Script(const fs::path& path, const std::string& body) {
  std::ofstream(path) << "#!/bin/bash\n" << body;
  fs::permissions(path, fs::perms::owner_all);
}

const DepsCase kDepsCases[] = {
    {"RootInstallsWithoutQuestions", 0, "", "test", 0, "Installing: ",
     "apt-get -o Dpkg::Options::=--force-confdef -o Dpkg::Options::=--force-confold install -y -qq "
     "cmake"},
    {"SudoKeepsItNonInteractive", 1000, "ok", "test", 0, "Installing: ",
     "sudo env DEBIAN_FRONTEND=noninteractive apt-get"},
    {"PlayNeedsNoTestLibraries", 0, "", "play", 0, "Installing: ", "libsdl2-dev", "libgtest-dev"},
    {"NoSudo", 1000, "", "test", 1, "sudo is not installed here", "", "apt-get"},
    {"SudoWantsAPasswordWithoutATerminal", 1000, "password", "test", 1, "no terminal to ask on", "", "apt-get"},
    {"UnknownGroup", 0, "", "everything", 2, "unknown group", "", "apt-get"},
};

void PrintTo(const DepsCase& c, std::ostream* os) { *os << c.name; }

class DepsScript : public testing::TestWithParam<DepsCase> {};

TEST_P(DepsScript, InstallsWithoutQuestionsOrSaysHowTo) {
  const DepsCase& c = GetParam();
  TempDir dir;
  const fs::path bin = dir / "bin";
  fs::create_directory(bin);
  const std::string ran = (dir / "ran.txt").string();
  for (const char* tool : {"grep", "env"}) fs::create_symlink(std::string("/usr/bin/") + tool, bin / tool);
  // Nothing is installed; apt-get works and notes how it was called.
  Script(bin / "dpkg-query", "exit 1\n");
  Script(bin / "id", "echo " + std::to_string(c.uid) + "\n");
  Script(bin / "apt-get", "echo \"DEBIAN_FRONTEND=$DEBIAN_FRONTEND apt-get $*\" >> " + ran + "\n");
  // Like the real one, sudo starts the command with a clean environment.
  if (c.sudo == "ok")
    Script(bin / "sudo", "[ \"$1\" = -n ] && exit 0\necho \"sudo $*\" >> " + ran + "\nexec env -i PATH=\"$PATH\" \"$@\"\n");
  if (c.sudo == "password") Script(bin / "sudo", "exit 1\n");

  const std::string command = "PATH=" + bin.string() + " /bin/bash " AC_SOURCE_DIR "/scripts/deps " + c.group +
                              " < /dev/null 2>&1";
  FILE* pipe = ::popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::string output;
  std::array<char, 4096> buffer;
  while (size_t n = std::fread(buffer.data(), 1, buffer.size(), pipe)) output.append(buffer.data(), n);
  const int status = ::pclose(pipe);
  std::ifstream in(ran);
  const std::string commands((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());

  ASSERT_TRUE(WIFEXITED(status)) << output;
  EXPECT_EQ(WEXITSTATUS(status), c.exit) << output;
  EXPECT_NE(output.find(c.says), std::string::npos) << output;
  EXPECT_NE(commands.find(c.ran), std::string::npos) << commands;
  EXPECT_EQ(commands.find(c.neverRan), std::string::npos) << commands;
  // Every apt-get ran with the question-free front end, however it got there.
  EXPECT_EQ(commands.find("DEBIAN_FRONTEND= "), std::string::npos) << commands;
  if (c.exit == 1) {
    // Says what is missing and both ways to install it.
    EXPECT_NE(output.find("these packages are missing: cmake"), std::string::npos) << output;
    EXPECT_NE(output.find("As root:"), std::string::npos) << output;
    EXPECT_NE(output.find("sudo apt-get install"), std::string::npos) << output;
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, DepsScript, testing::ValuesIn(kDepsCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
