#pragma once
// The ad layer on the test fakes: the services first, so the engine (and the
// ad objects in it) go before the fakes they talk to.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/engine.h"
#include "engine/log.h"
#include "game/ads/admob.h"
#include "game/ads/ads_manager.h"
#include "game/ads/app_open_code.h"
#include "game/ads/user_inactivity_checker.h"
#include "game/core/services.h"
#include "scenes/ad_layer.h"

namespace ads_test {

constexpr float kFrame = 1.f / 60.f;

class AdLayerTest : public ::testing::Test {
 protected:
  AdLayerTest() {
    engine::Log::SetEchoToStderr(false);
    engine.sceneTable().Add("Test", [](engine::Scene&) {});
    engine.LoadSceneNow("Test");
  }
  ~AdLayerTest() override { engine::Log::SetEchoToStderr(true); }

  // Builds the layer on a device with this much memory and lets it start.
  void Start(int memoryMB = 4096) {
    services.device.memoryMB = memoryMB;
    scenes::BuildAdLayer(engine);
    Frames(2);
  }
  // Both SDKs report that they are up, as they do a moment after start.
  void NetworksUp() {
    mediation().FinishInitialize();
    direct().FinishInitialize();
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.Tick(kFrame);
  }
  void Seconds(double s) { Frames(static_cast<int>(std::ceil(s / kFrame - 1e-6))); }

  game::AdsManager& manager() { return *game::AdsManager::instance.Get(); }
  game::AdMob& admob() { return *game::AdMob::_instance.Get(); }
  game::AppOpen_Code& appOpen() { return *admob()._appOpen.Get(); }
  platform::FakeMediationSdk& mediation() { return services.mediationAds; }
  platform::FakeDirectSdk& direct() { return services.directAds; }
  int Pref(const std::string& key) { return services.prefs.GetInt(key, 0); }

  // Game-analytics ad events, "network/type" each.
  std::vector<std::string> AdEvents() {
    std::vector<std::string> out;
    for (const auto& e : services.gameAnalytics.events)
      if (e.value("kind", "") == "ad-event")
        out.push_back(e.value("network", "") + "/" + e.value("type", ""));
    return out;
  }

  game::ScopedServices services;
  engine::LogCapture log;
  engine::Engine engine;
};

}  // namespace ads_test
