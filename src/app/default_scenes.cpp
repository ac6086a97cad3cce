#include "app/default_scenes.h"

#include <SDL.h>

#include <memory>

#include "game/core/game_config.h"
#include "game/core/game_manager.h"
#include "game/core/services.h"
#include "game/core/ui_manager.h"
#include "platform/ad_stand_in.h"
#include "platform/analytics_local.h"
#include "platform/device_services_desktop.h"
#include "game/progression/level_routes.h"
#include "scenes/ad_layer.h"
#include "scenes/scene_table.h"
#include "scenes/sprites_data.h"
#include "scenes/ambulance_prefab.h"

namespace app {
namespace {

platform::StandInAdSettings StandInSettings(const game::AdStandInSettings& c, const Options& o, uint32_t seed) {
  platform::StandInAdSettings s;
  const std::string mode = !o.adsMode.empty() ? o.adsMode : o.runsHeadless() ? "fail" : "config";
  s.mode = mode == "fill" ? platform::StandInMode::Fill
           : mode == "fail" ? platform::StandInMode::Fail
                            : platform::StandInMode::Config;
  s.fillRate = c.fillRate;
  s.loadDelaySeconds = c.loadDelaySeconds;
  s.failurePattern = c.failurePattern;
  s.revenuePerImpression = c.revenuePerImpression;
  s.closeDelaySeconds = c.closeDelaySeconds;
  s.rewardedSeconds = c.rewardedSeconds;
  s.consentRequired = c.consentRequired;
  s.seed = seed;
  return s;
}

// The outside services of a desktop run; they live from onStart to onStop.
struct DesktopServices {
  DesktopServices(game::GameConfig cfg, platform::Spawner spawner, const Options& options, uint32_t seed)
      : config(std::move(cfg)),
        device(config.applicationId, std::move(spawner)),
        adStandIns(std::make_shared<platform::StandInAdRuntime>(StandInSettings(config.ads.standIn, options, seed))),
        mediationAds(adStandIns),
        directAds(adStandIns),
        consent(adStandIns) {}
  game::GameConfig config;
  platform::DesktopDeviceServices device;
  platform::LocalGameAnalytics gameAnalytics;
  platform::LocalEventAnalytics eventAnalytics;
  platform::LocalAttribution attribution;
  std::shared_ptr<platform::StandInAdRuntime> adStandIns;
  platform::StandInMediationSdk mediationAds;
  platform::StandInDirectSdk directAds;
  platform::StandInConsentService consent;
};

std::unique_ptr<DesktopServices>& Installed() {
  static std::unique_ptr<DesktopServices> services;
  return services;
}

}  // namespace

engine::SceneTable DefaultScenes() { return scenes::MakeSceneTable(); }

std::string DefaultFirstScene() { return scenes::kFirstScene; }

AppHooks DefaultHooks(platform::Spawner openLinks) {
  AppHooks hooks;
  hooks.onStart = [openLinks](AppContext& context) {
    auto& owned = Installed();
    // Headless runs (tests, scripts, screenshots) log a link but never start a browser.
    platform::Spawner spawner = openLinks ? openLinks : platform::SpawnProcess;
    if (context.headless) spawner = [](const std::vector<std::string>&) { return 0; };
    owned = std::make_unique<DesktopServices>(game::GameConfig::Load(game::FindConfigPath()), std::move(spawner),
                                              context.options, context.options.seed.value_or(1));
    if (context.options.memoryMB) owned->device.SetMemoryMB(*context.options.memoryMB);
    if (context.options.adPacing == "exact") owned->config.ads.pacing = {0.0, 0.0};
    // The splash scene asks for a screen that never sleeps; a desktop window
    // does that by holding off the screen saver.
    if (!context.headless)
      owned->device.SetScreenSleepListener([](int timeout) {
        if (timeout == platform::DeviceServices::kNeverSleep)
          SDL_DisableScreenSaver();
        else
          SDL_EnableScreenSaver();
      });
    game::Services& s = game::GameServices();
    s.prefs = &context.prefs;
    s.config = &owned->config;
    s.device = &owned->device;
    s.gameAnalytics = &owned->gameAnalytics;
    s.eventAnalytics = &owned->eventAnalytics;
    s.attribution = &owned->attribution;
    s.mediationAds = &owned->mediationAds;
    s.directAds = &owned->directAds;
    s.consent = &owned->consent;
    scenes::BuildAdLayer(context.engine, owned->adStandIns);
  };
  hooks.onStop = [](AppContext&) {
    game::GameServices() = {};
    Installed().reset();
  };
  hooks.onScreenSize = [](engine::Vec2 size) {
    if (auto& owned = Installed()) owned->device.SetScreenSize(size);
  };
  // An ad on screen takes the key: it closes the ad once its close button
  // shows (the consent form waits for its answer). Otherwise the game's own
  // Back: it closes what is on top or opens the pause panel.
  hooks.onEscape = [](engine::Engine& engine) {
    if (auto& owned = Installed(); owned && owned->adStandIns->screen()) {
      owned->adStandIns->TapClose();
      return;
    }
    game::OnEscapePressed(engine);
  };
  auto gm = []() -> game::GameManager& { return game::GameManager::Instance(); };
  // The values the game has something for: a level, an ambulance of every
  // scene's list, a siren and tyre picture of the shared lists.
  hooks.setters = {
      {"selectedLevel", {[gm](int v) { gm().selectedLevel = v; }, 0, game::kLevelCount - 1}},
      {"selAmbulance", {[gm](int v) { gm().selAmbulance = v; }, 0, scenes::kAmbulanceCount - 1}},
      {"selSiren", {[gm](int v) { gm().selSiren = v; }, 0, static_cast<int>(scenes::SirenSpriteList().size()) - 1}},
      {"selTyres", {[gm](int v) { gm().selTyres = v; }, 0, static_cast<int>(scenes::TyreSpriteList().size()) - 1}},
      {"hasUsedCustomSirenNTyres", {[gm](int v) { gm().hasUsedCustomSirenNTyres = v != 0; }, 0, 1}},
      {"stickersOn", {[gm](int v) { gm().stickersOn = v != 0; }, 0, 1}},
  };
  return hooks;
}

}  // namespace app
