/*
 * Answers the game's device questions on a POSIX desktop: memory from a meminfo text file, time
 * from the system clock, links by launching xdg-open through the supplied spawner. OpenUrl first
 * collects finished launchers, then checks the address, starts a new launcher and remembers its
 * pid for a later ReapChildren. The memory figure is read once and cached. Vibration becomes a log
 * event, and the sleep timeout is stored and passed to a listener if one is set.
 */
#include "platform/device_services_desktop.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <climits>
#include <cstring>
#include <ctime>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/log.h"

extern char** environ;

namespace platform {
namespace {

// A refused address may hold anything; the log gets it escaped and short.
std::string Quoted(std::string_view text) {
  constexpr size_t kMaxShown = 200;
  // The cut counts bytes and may split a UTF-8 character; the replace handler substitutes invalid
  // bytes where the default would throw. Escaping comes after the cut, so the result can exceed
  // 200 characters.
  return nlohmann::json(std::string(text.substr(0, kMaxShown)))
      .dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// Only text is folded, so prefix must be given in lower case. The folding covers ASCII letters
// alone and does not depend on the locale.
bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    const char lower = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : text[i];
    if (lower != prefix[i]) return false;
  }
  return true;
}

}  // namespace

// Returns the child's pid, or -1 if nothing started. The caller has to wait on that pid, or the
// finished child stays a zombie. No shell is involved, so each argument arrives as written.
int SpawnProcess(const std::vector<std::string>& argv) {
  if (argv.empty()) return -1;
  std::vector<char*> args;
  args.reserve(argv.size() + 1);
  // These pointers borrow argv's strings, which outlive the spawn call; the list must end with a
  // null pointer.
  for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);

  // The launcher gets ordinary signal handling, whatever the game blocks or ignores.
  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  sigset_t none, defaults;
  sigemptyset(&none);
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGPIPE);
  sigaddset(&defaults, SIGCHLD);
  posix_spawnattr_setsigmask(&attr, &none);
  posix_spawnattr_setsigdefault(&attr, &defaults);
  // Without these flags the mask and the default set prepared above would be ignored.
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
  pid_t pid = -1;
  const int rc = posix_spawnp(&pid, args[0], nullptr, &attr, args.data(), environ);
  posix_spawnattr_destroy(&attr);
  // posix_spawnp returns the error number itself, so errno is not consulted.
  if (rc != 0) {
    engine::Log::Line("Cannot start " + argv[0] + " (" + std::strerror(rc) + ")");
    return -1;
  }
  return pid;
}

bool IsOpenableUrl(std::string_view address) {
  size_t schemeLength = 0;
  if (StartsWithNoCase(address, "http://")) schemeLength = 7;
  else if (StartsWithNoCase(address, "https://")) schemeLength = 8;
  else return false;
  if (address.size() == schemeLength) return false;
  return std::all_of(address.begin(), address.end(), [](char ch) {
    const auto c = static_cast<unsigned char>(ch);
    // Keeps printable ASCII without the space, so control characters and raw non-ASCII bytes are
    // refused; such characters must already be percent-encoded.
    return c > 0x20 && c < 0x7F;
  });
}

// Uses the first line starting with the label and gives nullopt if that line is malformed.
// "MemTotal: 16384256 kB" gives 16384256 / 1024 = 16000, the fraction dropped.
std::optional<int> ParseMemTotalMB(std::string_view meminfo) {
  constexpr std::string_view kLabel = "MemTotal:";
  while (!meminfo.empty()) {
    const size_t eol = meminfo.find('\n');
    std::string_view line = meminfo.substr(0, eol);
    // A last line without a newline is still parsed; emptying meminfo then ends the loop.
    meminfo = eol == std::string_view::npos ? std::string_view{} : meminfo.substr(eol + 1);
    if (line.substr(0, kLabel.size()) != kLabel) continue;

    line.remove_prefix(kLabel.size());
    const auto skipBlanks = [&] {
      while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
    };
    skipBlanks();
    unsigned long long kilobytes = 0;
    const auto [end, ec] = std::from_chars(line.data(), line.data() + line.size(), kilobytes);
    if (ec != std::errc{} || end == line.data()) return std::nullopt;
    line.remove_prefix(static_cast<size_t>(end - line.data()));
    skipBlanks();
    while (!line.empty() && (line.back() == ' ' || line.back() == '\t' || line.back() == '\r'))
      line.remove_suffix(1);
    if (line != "kB") return std::nullopt;
    // Clamped before the cast, so a huge figure becomes INT_MAX instead of a wrapped number.
    return static_cast<int>(std::min<unsigned long long>(kilobytes / 1024, INT_MAX));
  }
  return std::nullopt;
}

DesktopDeviceServices::DesktopDeviceServices(std::string applicationId, Spawner spawner,
                                             std::filesystem::path meminfoPath)
    : applicationId_(std::move(applicationId)),
      spawner_(std::move(spawner)),
      meminfoPath_(std::move(meminfoPath)) {}

// Collects launchers that have finished; one still running does not hold up destruction.
DesktopDeviceServices::~DesktopDeviceServices() { ReapChildren(); }

int DesktopDeviceServices::TotalMemoryMB() const {
  if (memoryMB_) return *memoryMB_;
  std::ifstream in(meminfoPath_);
  std::ostringstream text;
  // An unreadable file leaves the text empty, which parses to nullopt and takes the fallback
  // below. That is cached too, so the message is logged once.
  if (in) text << in.rdbuf();
  memoryMB_ = ParseMemTotalMB(text.str());
  if (!memoryMB_) {
    engine::Log::Line("Device memory unknown (no MemTotal in " + meminfoPath_.string() +
                      "); assuming " + std::to_string(kUnknownMemoryMB) + " MB");
    memoryMB_ = kUnknownMemoryMB;
  }
  return *memoryMB_;
}

void DesktopDeviceServices::Vibrate() { engine::Log::Event({{"kind", "vibrate"}}); }

void DesktopDeviceServices::SetScreenSize(engine::Vec2 pixels) {
  // Written as a negation so that NaN, which fails every comparison, is rejected too.
  if (!(pixels.x >= 1 && pixels.y >= 1)) {
    engine::Log::Line("Screen size " + std::to_string(pixels.x) + "x" + std::to_string(pixels.y) +
                      " ignored");
    return;
  }
  screenSize_ = pixels;
}

void DesktopDeviceServices::SetScreenSleepTimeout(int timeout) {
  screenSleepTimeout_ = timeout;
  if (screenSleepListener_) screenSleepListener_(timeout);
}

DateTime DesktopDeviceServices::LocalDateTime() const {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  // On failure the result is DateTime's defaults, midnight on 1 January 2000.
  if (!localtime_r(&now, &local)) return {};
  // tm counts years from 1900 and months from 0, so 124 and 0 become 2024 and 1.
  return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
          local.tm_hour,        local.tm_min,     local.tm_sec};
}

bool DesktopDeviceServices::OpenUrl(std::string_view address) {
  ReapChildren();
  if (!IsOpenableUrl(address)) {
    engine::Log::Line("Link refused, not a web address: " + Quoted(address));
    return false;
  }
  engine::Log::Event({{"kind", "link"}, {"address", std::string(address)}});
  const int pid = spawner_ ? spawner_({"xdg-open", std::string(address)}) : -1;
  if (pid < 0) {
    engine::Log::Line("Link not opened: the browser launcher did not start");
    return false;
  }
  // A spawner may return 0 for success without a child to track. It must stay out of the list,
  // since waitpid(0) would wait on any child in the process group.
  if (pid > 0) children_.push_back(static_cast<pid_t>(pid));
  return true;
}

void DesktopDeviceServices::ReapChildren() {
  // Only our own launchers: waiting on any child would steal other libraries' children.
  std::erase_if(children_, [](pid_t pid) {
    int status = 0;
    const pid_t r = ::waitpid(pid, &status, WNOHANG);
    // Zero means still running, so the pid stays. An error other than an interruption, such as no
    // such child, drops it, because later waits could not succeed.
    return r == pid || (r < 0 && errno != EINTR);
  });
}

}  // namespace platform
