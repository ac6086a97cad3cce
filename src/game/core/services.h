#pragma once
// The one place game code reaches the outside world from. Game components are
// built by scenes, so they cannot be handed their services; they read them
// here. The app installs the real ones at start, tests install ScopedServices.
//
// A null service is absent: every call goes through CallService, which skips
// it, and a service that throws is logged and the game goes on.
#include <cstdint>
#include <exception>
#include <string_view>

#include "engine/prefs.h"
#include "platform/ad_fakes.h"
#include "platform/ad_services.h"
#include "game/core/game_config.h"
#include "platform/analytics_local.h"
#include "platform/analytics_services.h"
#include "platform/device_services.h"
#include "platform/device_services_fake.h"

namespace game {

struct Services {
  engine::PreferenceStore* prefs = nullptr;
  platform::DeviceServices* device = nullptr;
  platform::GameAnalyticsService* gameAnalytics = nullptr;
  platform::EventAnalyticsService* eventAnalytics = nullptr;
  platform::AttributionService* attribution = nullptr;
  const GameConfig* config = nullptr;
  platform::MediationAdSdk* mediationAds = nullptr;
  platform::DirectAdSdk* directAds = nullptr;
  platform::ConsentService* consent = nullptr;
};

Services& GameServices();

// The installed config, or the defaults when none is installed.
const GameConfig& Config();

// Stored keys through the installed store; an absent store reads the default
// and drops writes.
int32_t ReadStoredKey(std::string_view key, int32_t defaultValue = 0);
void WriteStoredKey(std::string_view key, int32_t value);

namespace detail {
void LogServiceAbsent(std::string_view what);
void LogServiceFailed(std::string_view what, std::string_view error);
}  // namespace detail

// Runs call(*service); `what` names the call in the log. Returns false when
// the service was absent or threw.
template <class Service, class Call>
bool CallService(Service* service, std::string_view what, Call&& call) {
  if (!service) {
    detail::LogServiceAbsent(what);
    return false;
  }
  try {
    call(*service);
    return true;
  } catch (const std::exception& e) {
    detail::LogServiceFailed(what, e.what());
  } catch (...) {
    detail::LogServiceFailed(what, "unknown error");
  }
  return false;
}

// Installs in-memory stand-ins for a test and puts back what was there before
// when it ends. The members are the stand-ins themselves, for the test to set
// up and inspect.
class ScopedServices {
 public:
  ScopedServices();
  ~ScopedServices();
  ScopedServices(const ScopedServices&) = delete;
  ScopedServices& operator=(const ScopedServices&) = delete;

  engine::MemoryPreferenceStore prefs;
  platform::FakeDeviceServices device;
  platform::LocalGameAnalytics gameAnalytics;
  platform::LocalEventAnalytics eventAnalytics;
  platform::LocalAttribution attribution;
  platform::FakeMediationSdk mediationAds;
  platform::FakeDirectSdk directAds;
  platform::FakeConsentService consent;
  // Example addresses and ids, so link and ad code has something to use.
  GameConfig config;

 private:
  Services previous_;
};

}  // namespace game
