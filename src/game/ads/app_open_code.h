#pragma once
// Loads an app-open ad and shows it when the app comes back to the
// foreground, unless the game was away because of its own full-screen ad.
#include <memory>
#include <string>

#include "engine/object.h"
#include "platform/ad_services.h"

namespace game {

class AppOpen_Code : public engine::Component {
  AC_COMPONENT(AppOpen_Code)

 public:
  // True: never show an app-open ad on return.
  bool APPopendelay = false;
  std::shared_ptr<platform::DirectAd> _ad;
  bool isShowingAd = false;
  std::string AppOpenId;
  std::string screenOrientation = "landscape";
  static constexpr double TIMEOUT = 4 * 60 * 60;  // seconds a loaded ad may be shown
  // Load time + TIMEOUT, in seconds of the device's local clock.
  double _expireTime = 0;

  void LoadAndCallFirstAd();
  void LoadOpenApp();
  void ShowAppOpenAdIfAvailable();
  // True while a stored ad is still valid (the name is the game's own).
  bool IsAppOpenAdTimedOut() const;

  void OnAppResumed() override;
  void DescribeFields(engine::Fields& f) override;

 private:
  uint64_t load_ = 0;
};

// The device's local time as seconds on one line (for the 4-hour expiry).
double LocalSeconds();

}  // namespace game
