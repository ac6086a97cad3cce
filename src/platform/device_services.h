#pragma once
// What the game asks of the device it runs on. The desktop build answers from
// the operating system; game tests use FakeDeviceServices.
#include <string>
#include <string_view>

#include "engine/math.h"

namespace platform {

struct DateTime {
  int year = 2000;
  int month = 1;  // 1..12
  int day = 1;    // 1..31
  int hour = 0;
  int minute = 0;
  int second = 0;
  constexpr bool operator==(const DateTime&) const = default;
};

class DeviceServices {
 public:
  // Screen sleep timeouts in seconds, or one of these.
  static constexpr int kNeverSleep = -1;
  static constexpr int kSystemSleepSetting = -2;

  virtual ~DeviceServices() = default;

  virtual int TotalMemoryMB() const = 0;
  virtual void Vibrate() = 0;
  virtual engine::Vec2 ScreenSize() const = 0;
  virtual void SetScreenSleepTimeout(int timeout) = 0;
  virtual DateTime LocalDateTime() const = 0;
  // Opens a web or store address; false when it was refused or could not start.
  virtual bool OpenUrl(std::string_view address) = 0;
  virtual std::string ApplicationId() const = 0;
};

}  // namespace platform
