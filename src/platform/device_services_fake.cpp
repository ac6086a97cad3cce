/*
 * Each override appends its own name to one shared log before it answers or records, so a test can
 * check the order of questions and actions together.
 */
#include "platform/device_services_fake.h"

namespace platform {

int FakeDeviceServices::TotalMemoryMB() const {
  // Even a const query grows the log, which is possible because calls is mutable.
  calls.emplace_back("TotalMemoryMB");
  return memoryMB;
}

void FakeDeviceServices::Vibrate() {
  calls.emplace_back("Vibrate");
  ++vibrations;
}

engine::Vec2 FakeDeviceServices::ScreenSize() const {
  calls.emplace_back("ScreenSize");
  return screenSize;
}

void FakeDeviceServices::SetScreenSleepTimeout(int timeout) {
  calls.emplace_back("SetScreenSleepTimeout");
  screenSleepTimeouts.push_back(timeout);
}

DateTime FakeDeviceServices::LocalDateTime() const {
  calls.emplace_back("LocalDateTime");
  return dateTime;
}

bool FakeDeviceServices::OpenUrl(std::string_view address) {
  calls.emplace_back("OpenUrl");
  // Copies the viewed text, so the entry outlives the caller's buffer, and keeps it even when
  // openUrlSucceeds is false.
  openedUrls.emplace_back(address);
  return openUrlSucceeds;
}

std::string FakeDeviceServices::ApplicationId() const {
  calls.emplace_back("ApplicationId");
  return applicationId;
}

}  // namespace platform
