#pragma once
// Device services of a desktop session. There is no vibration motor or screen
// sleep to drive, so those are logged and remembered; links open in the
// user's browser through xdg-open.
#include <sys/types.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/device_services.h"

namespace platform {

// Starts a program with these arguments without a shell and without waiting.
// Returns the child's pid, 0 when there is nothing to reap, or -1 on failure.
using Spawner = std::function<int(const std::vector<std::string>& argv)>;

// The real spawner: posix_spawnp, searched on PATH.
int SpawnProcess(const std::vector<std::string>& argv);

// Only plain web addresses: http:// or https:// (any case) followed by at
// least one printable ASCII character, no spaces or control characters.
bool IsOpenableUrl(std::string_view address);

// "MemTotal:  16318480 kB" in the text of /proc/meminfo, in whole MB.
std::optional<int> ParseMemTotalMB(std::string_view meminfo);

class DesktopDeviceServices : public DeviceServices {
 public:
  // When the memory cannot be read the gates that switch ads off on small
  // devices must stay open, so a desktop reports a comfortable size.
  static constexpr int kUnknownMemoryMB = 4096;

  explicit DesktopDeviceServices(std::string applicationId, Spawner spawner = SpawnProcess,
                                 std::filesystem::path meminfoPath = "/proc/meminfo");
  ~DesktopDeviceServices() override;
  DesktopDeviceServices(const DesktopDeviceServices&) = delete;
  DesktopDeviceServices& operator=(const DesktopDeviceServices&) = delete;

  int TotalMemoryMB() const override;
  // What TotalMemoryMB answers from now on (`--memory-mb`, to try the ad gates).
  void SetMemoryMB(int mb) { memoryMB_ = mb; }
  void Vibrate() override;
  engine::Vec2 ScreenSize() const override { return screenSize_; }
  void SetScreenSleepTimeout(int timeout) override;
  DateTime LocalDateTime() const override;
  bool OpenUrl(std::string_view address) override;
  std::string ApplicationId() const override { return applicationId_; }

  // The app reports its window size in pixels; empty sizes (a minimised
  // window) are ignored so the camera never divides by zero.
  void SetScreenSize(engine::Vec2 pixels);
  int ScreenSleepTimeout() const { return screenSleepTimeout_; }
  bool KeepsScreenOn() const { return screenSleepTimeout_ == kNeverSleep; }
  // The app passes keep-screen-on to its window system from here.
  void SetScreenSleepListener(std::function<void(int timeout)> listener) {
    screenSleepListener_ = std::move(listener);
  }

  // Collects browser launchers that have exited, without blocking. Also done
  // on every OpenUrl, so a session never gathers zombies.
  void ReapChildren();
  size_t RunningChildren() const { return children_.size(); }

 private:
  std::string applicationId_;
  Spawner spawner_;
  std::filesystem::path meminfoPath_;
  mutable std::optional<int> memoryMB_;
  engine::Vec2 screenSize_{1280, 720};
  int screenSleepTimeout_ = kSystemSleepSetting;
  std::function<void(int)> screenSleepListener_;
  std::vector<pid_t> children_;
};

}  // namespace platform
