/*
 * Tests the desktop device services and the fake used in their place. Links are followed from the
 * address check through an injected launcher to the log, so no browser opens, while a few tests
 * start real child processes to check spawning and collecting. Memory size is tested both as pure
 * text parsing and through a file that is read once. The fake is driven through the base interface
 * and then asked what it recorded.
 */
#include <cerrno>
#include "platform/device_services.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/log.h"
#include "platform/device_services_desktop.h"
#include "platform/device_services_fake.h"

namespace platform {
namespace {

struct UrlCase {
  const char* name;
  // A std::string rather than a C string, because one case holds a zero byte in its middle; that
  // case passes its length, 24, explicitly, or the text would end after 19 characters.
  std::string address;
  bool allowed;
};

// The scheme is matched without regard to case and must be exactly http or https followed by two
// slashes and something more. Spaces, control characters and raw non-ASCII bytes are refused
// anywhere in the address, so the launcher receives a single plain argument.
const UrlCase kUrlCases[] = {
    {"Http", "http://example.com", true},
    {"HttpsWithPathAndQuery", "https://example.com/apps?id=com.example.game&hl=en#top", true},
    {"UpperCaseScheme", "HTTPS://EXAMPLE.COM/", true},
    {"MixedCaseScheme", "hTtP://example.com", true},
    {"Ftp", "ftp://example.com/file", false},
    {"File", "file:///etc/passwd", false},
    {"JavaScript", "javascript:alert(1)", false},
    {"StoreScheme", "market://details?id=com.example.game", false},
    {"Empty", "", false},
    {"SchemeOnly", "https://", false},
    {"OneSlash", "https:/example.com", false},
    {"LookAlikeScheme", "httpsx://example.com", false},
    {"LeadingSpace", " https://example.com", false},
    {"InnerSpace", "https://example.com/a b", false},
    {"TrailingNewline", "https://example.com\n", false},
    {"NewlineInside", "https://example.com\n--help", false},
    {"Tab", "https://example.com\t", false},
    {"Delete", "https://example.com\x7f", false},
    {"Nul", std::string("https://example.com\0evil", 24), false},
    {"RawNonAscii", "https://exämple.com", false},
};

// GoogleTest finds this by argument lookup and prints the short name instead of the raw bytes of
// the struct.
void PrintTo(const UrlCase& c, std::ostream* os) { *os << c.name; }

class DesktopDeviceServicesUrl : public testing::TestWithParam<UrlCase> {};

TEST_P(DesktopDeviceServicesUrl, OnlyWebAddressesReachTheLauncher) {
  const UrlCase& c = GetParam();
  std::vector<std::vector<std::string>> launched;
  // Replaces the real launcher and records its arguments. Returning 0 counts as a successful
  // start; the next test uses -1 for a failed one.
  DesktopDeviceServices device("com.example.game", [&](const std::vector<std::string>& argv) {
    launched.push_back(argv);
    return 0;
  });
  engine::LogCapture log;

  EXPECT_EQ(device.OpenUrl(c.address), c.allowed);
  if (c.allowed) {
    ASSERT_EQ(launched.size(), 1u);
    EXPECT_EQ(launched[0], (std::vector<std::string>{"xdg-open", c.address}));
    const auto links = log.Events("link");
    ASSERT_EQ(links.size(), 1u);
    EXPECT_EQ(links[0]["address"], c.address);
    // Structured events and plain lines are captured apart: an opened link leaves one event and no
    // line, a refused one a single line and no event.
    EXPECT_TRUE(log.lines.empty());
  } else {
    EXPECT_TRUE(launched.empty());
    EXPECT_TRUE(log.Events("link").empty());
    ASSERT_EQ(log.lines.size(), 1u);
    // The refused text is shown escaped, so it cannot forge further log lines.
    EXPECT_EQ(log.lines[0].find('\n'), std::string::npos);
  }
}

INSTANTIATE_TEST_SUITE_P(Addresses, DesktopDeviceServicesUrl, testing::ValuesIn(kUrlCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DesktopDeviceServices, LauncherThatCannotStartIsReportedNotThrown) {
  DesktopDeviceServices device("com.example.game",
                               [](const std::vector<std::string>&) { return -1; });
  engine::LogCapture log;
  EXPECT_FALSE(device.OpenUrl("https://example.com"));
  EXPECT_EQ(log.lines.size(), 1u);
  // A failed start has no process behind it, so nothing may be added to the children waiting to be
  // collected.
  EXPECT_EQ(device.RunningChildren(), 0u);
}

TEST(DesktopDeviceServices, RealSpawnerStartsProgramsWithoutAShell) {
  // Through a shell the "; exit 9" would run; as arguments they are plain text.
  const pid_t pid = SpawnProcess({"test", "a b; exit 9", "=", "a b; exit 9"});
  // The test program exits with 0 only if both strings arrive whole and equal, so the status
  // proves that spaces and the semicolon were passed through untouched.
  ASSERT_GT(pid, 0);
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  EXPECT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);

  engine::LogCapture log;
  // A missing program and an empty argument list both give -1 instead of a process number; between
  // them they leave one log line.
  EXPECT_EQ(SpawnProcess({"ac-no-such-program-here"}), -1);
  EXPECT_EQ(SpawnProcess({}), -1);
  EXPECT_EQ(log.lines.size(), 1u);
}

TEST(DesktopDeviceServices, ExitedLaunchersAreReapedWithoutBlocking) {
  std::vector<pid_t> started;
  DesktopDeviceServices device("com.example.game", [&](const std::vector<std::string>&) {
    const int pid = SpawnProcess({"true"});
    started.push_back(pid);
    return pid;
  });
  ASSERT_TRUE(device.OpenUrl("https://example.com/one"));
  ASSERT_TRUE(device.OpenUrl("https://example.com/two"));
  ASSERT_EQ(started.size(), 2u);

  // Wait until both have exited but leave them for the device to collect. The
  // second OpenUrl may already have collected the first launcher (ECHILD).
  for (pid_t pid : started) {
    siginfo_t info{};
    // WNOWAIT blocks until the child has exited but leaves it to be collected, so the checks below
    // do not depend on how fast the children finish.
    const int r = ::waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOWAIT);
    ASSERT_TRUE(r == 0 || errno == ECHILD) << "waitid: " << errno;
  }
  // At least one, not exactly two: the second launch may have collected the first child, but
  // nothing has had a chance to collect the second.
  EXPECT_GE(device.RunningChildren(), 1u);
  device.ReapChildren();
  EXPECT_EQ(device.RunningChildren(), 0u);
  // With WNOHANG a running child would give 0 and an uncollected one its own number; -1 means it
  // is no longer ours to wait for.
  for (pid_t pid : started) EXPECT_EQ(::waitpid(pid, nullptr, WNOHANG), -1) << "left a zombie";
}

struct MeminfoCase {
  const char* name;
  std::string text;
  std::optional<int> megabytes;
};

// The kB figure is divided by 1024 and the remainder dropped: 16318480 gives 15936. A result too
// large for int is capped at INT_MAX, but digits that do not even fit 64 bits count as unreadable.
// The label must match in full and the unit must be kB, otherwise there is no answer.
const MeminfoCase kMeminfoCases[] = {
    {"Typical",
     "MemTotal:       16318480 kB\nMemFree:         1234567 kB\nMemAvailable:    9876543 kB\n",
     15936},
    {"NotFirstLine", "MemFree:  10 kB\nMemTotal: 2097152 kB\n", 2048},
    {"SmallPhone", "MemTotal: 1228800 kB", 1200},
    {"RoundsDown", "MemTotal: 2048 kB\n", 2},
    {"TabsAndCrLf", "MemTotal:\t\t3145728 kB \r\n", 3072},
    {"Huge", "MemTotal: 999999999999999 kB\n", INT_MAX},
    {"Missing", "MemFree: 1000 kB\nSwapTotal: 0 kB\n", std::nullopt},
    {"Empty", "", std::nullopt},
    {"LookAlikeLabel", "MemTotalish: 1000 kB\n", std::nullopt},
    {"NotANumber", "MemTotal: lots kB\n", std::nullopt},
    {"Negative", "MemTotal: -5 kB\n", std::nullopt},
    {"NoUnit", "MemTotal: 2097152\n", std::nullopt},
    {"OtherUnit", "MemTotal: 2048 MB\n", std::nullopt},
    {"Overflow", "MemTotal: 99999999999999999999999 kB\n", std::nullopt},
};

void PrintTo(const MeminfoCase& c, std::ostream* os) { *os << c.name; }

class DesktopDeviceServicesMeminfo : public testing::TestWithParam<MeminfoCase> {};

TEST_P(DesktopDeviceServicesMeminfo, ReadsMemTotal) {
  EXPECT_EQ(ParseMemTotalMB(GetParam().text), GetParam().megabytes);
}

INSTANTIATE_TEST_SUITE_P(Texts, DesktopDeviceServicesMeminfo, testing::ValuesIn(kMeminfoCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DesktopDeviceServices, MemoryComesFromTheFileOrAGenerousGuess) {
  // The process number in the name keeps test runs going on at the same time from sharing a file.
  const auto path = std::filesystem::temp_directory_path() /
                    ("ac_meminfo_" + std::to_string(::getpid()));
  // The temporary stream closes at the end of this statement, so the text is on disk before the
  // device reads it.
  std::ofstream(path) << "MemTotal:  1048576 kB\n";
  DesktopDeviceServices small("id", nullptr, path);
  EXPECT_EQ(small.TotalMemoryMB(), 1024);
  std::filesystem::remove(path);
  EXPECT_EQ(small.TotalMemoryMB(), 1024);  // read once, at the first ask

  engine::LogCapture log;
  DesktopDeviceServices unknown("id", nullptr, "/nonexistent/meminfo");
  EXPECT_EQ(unknown.TotalMemoryMB(), DesktopDeviceServices::kUnknownMemoryMB);
  // Asked twice with one log line expected: the fallback is remembered too, so a missing file is
  // not reported at every call.
  EXPECT_EQ(unknown.TotalMemoryMB(), DesktopDeviceServices::kUnknownMemoryMB);
  EXPECT_EQ(log.lines.size(), 1u);

  EXPECT_GT(DesktopDeviceServices("id").TotalMemoryMB(), 0);
}

TEST(DesktopDeviceServices, DesktopStandInsForPhoneHardware) {
  DesktopDeviceServices device("com.example.game", nullptr);
  engine::LogCapture log;
  EXPECT_EQ(device.ApplicationId(), "com.example.game");

  device.Vibrate();
  EXPECT_EQ(log.Events("vibrate").size(), 1u);

  device.SetScreenSize({2400, 1080});
  // A zero size is ignored and the last real one, 2400 by 1080, stays in force.
  device.SetScreenSize({0, 0});  // a minimised window
  EXPECT_EQ(device.ScreenSize(), (engine::Vec2{2400, 1080}));

  std::vector<int> told;
  device.SetScreenSleepListener([&](int timeout) { told.push_back(timeout); });
  EXPECT_FALSE(device.KeepsScreenOn());
  device.SetScreenSleepTimeout(DeviceServices::kNeverSleep);
  EXPECT_TRUE(device.KeepsScreenOn());
  EXPECT_EQ(told, std::vector<int>{DeviceServices::kNeverSleep});

  const DateTime now = device.LocalDateTime();
  EXPECT_GE(now.year, 2024);
  EXPECT_TRUE(now.month >= 1 && now.month <= 12 && now.day >= 1 && now.day <= 31);
  // 60 is allowed for seconds because the C library's clock fields leave room for a leap second.
  EXPECT_TRUE(now.hour < 24 && now.minute < 60 && now.second <= 60);
}

TEST(FakeDeviceServices, AnswersAsToldAndRecordsWhatWasAsked) {
  FakeDeviceServices fake;
  fake.memoryMB = 1100;
  fake.openUrlSucceeds = false;
  DeviceServices& device = fake;

  EXPECT_EQ(device.TotalMemoryMB(), 1100);
  device.Vibrate();
  device.Vibrate();
  // ApplicationId runs while the argument is being built, so it comes before OpenUrl in the
  // recorded calls. The address is recorded even though the fake was told to refuse.
  EXPECT_FALSE(device.OpenUrl("https://example.com/details?id=" + device.ApplicationId()));
  device.SetScreenSleepTimeout(DeviceServices::kNeverSleep);

  EXPECT_EQ(fake.vibrations, 2);
  EXPECT_EQ(fake.openedUrls,
            std::vector<std::string>{"https://example.com/details?id=com.example.ambulancecrew"});
  EXPECT_EQ(fake.screenSleepTimeouts, std::vector<int>{DeviceServices::kNeverSleep});
  EXPECT_EQ(fake.calls, (std::vector<std::string>{"TotalMemoryMB", "Vibrate", "Vibrate",
                                                  "ApplicationId", "OpenUrl",
                                                  "SetScreenSleepTimeout"}));
}

}  // namespace
}  // namespace platform
