#pragma once
// A device for game tests: every answer is a field to set, every action is
// recorded.
#include <string>
#include <vector>

#include "platform/device_services.h"

namespace platform {

class FakeDeviceServices : public DeviceServices {
 public:
  int TotalMemoryMB() const override;
  void Vibrate() override;
  engine::Vec2 ScreenSize() const override;
  void SetScreenSleepTimeout(int timeout) override;
  DateTime LocalDateTime() const override;
  bool OpenUrl(std::string_view address) override;
  std::string ApplicationId() const override;

  // What the device answers.
  int memoryMB = 4096;
  engine::Vec2 screenSize{1920, 1080};
  DateTime dateTime{2024, 6, 1, 12, 0, 0};
  std::string applicationId = "com.example.ambulancecrew";
  bool openUrlSucceeds = true;

  // What the game asked of it.
  int vibrations = 0;
  std::vector<std::string> openedUrls;  // every address asked for, in order
  std::vector<int> screenSleepTimeouts;
  // Every call by name ("Vibrate", "OpenUrl", "TotalMemoryMB", ...), in order.
  mutable std::vector<std::string> calls;
};

}  // namespace platform
