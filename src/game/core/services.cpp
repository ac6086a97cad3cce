/*
 * Holds the process-wide table of service pointers and the accessors that cope with gaps in it.
 * GameServices gives out the table, Config falls back to defaults, and the stored-key functions go
 * through CallService, which logs a throwing service instead of letting it stop the caller.
 * ScopedServices points the table at its own members and restores the earlier pointers on
 * destruction.
 */
#include "game/core/services.h"

#include <string>

#include "engine/log.h"

namespace game {

// The table is built on first use and shared by its callers through a mutable reference. It holds
// plain pointers and frees nothing, so whoever installs a service must keep it alive while it is
// installed.
Services& GameServices() {
  static Services services;
  return services;
}

const GameConfig& Config() {
  static const GameConfig defaults = GameConfig::Default();
  const GameConfig* installed = GameServices().config;
  return installed ? *installed : defaults;
}

int32_t ReadStoredKey(std::string_view key, int32_t defaultValue) {
  // Starting from the default means a GetInt that throws still gives the caller the default, since
  // the assignment never happens.
  int32_t value = defaultValue;
  engine::PreferenceStore* prefs = GameServices().prefs;
  if (!prefs) {
    detail::LogServiceAbsent("reading stored key " + std::string(key));
    return value;
  }
  CallService(prefs, "reading a stored key",
              [&](engine::PreferenceStore& p) { value = p.GetInt(key, defaultValue); });
  return value;
}

void WriteStoredKey(std::string_view key, int32_t value) {
  engine::PreferenceStore* prefs = GameServices().prefs;
  if (!prefs) {
    detail::LogServiceAbsent("writing stored key " + std::string(key));
    return;
  }
  CallService(prefs, "writing a stored key",
              [&](engine::PreferenceStore& p) { p.SetInt(key, value); });
}

namespace detail {

void LogServiceAbsent(std::string_view what) {
  engine::Log::Line("No service for " + std::string(what) + "; skipped");
}

void LogServiceFailed(std::string_view what, std::string_view error) {
  engine::Log::Line(std::string(what) + " failed: " + std::string(error) + "; the game goes on");
}

}  // namespace detail

namespace {

GameConfig ExampleConfig() {
  GameConfig c = GameConfig::Default();
  c.applicationId = "com.example.ambulancecrew";
  c.links.rateBase = "https://store.example.com/apps/details?id=";
  c.links.privacyPolicy = "https://www.example.com/privacy-policy.html";
  c.links.moreGames = "https://store.example.com/apps/developer?id=Example+Kids+Studio";
  c.analytics.gameAnalytics = {"test-game-key", "test-secret-key"};
  c.analytics.eventAnalytics = {"test-event-app", "test-event-key"};
  c.analytics.attribution.appToken = "test-attribution-token";
  auto& m = c.ads.mediation;
  m.sdkKey = "test-mediation-sdk-key";
  m.interstitialUnitId = "test-mediation-interstitial";
  m.rewardedUnitId = "test-mediation-rewarded";
  m.bannerUnitId = "test-mediation-banner";
  m.mrecUnitId = "test-mediation-mrec";
  auto& d = c.ads.direct;
  d.appId = "test-direct-app";
  d.interstitialUnitId = "test-direct/interstitial";
  d.rewardedUnitId = "test-direct/rewarded";
  d.bannerUnitId = "test-direct/banner";
  d.appOpenUnitId = "test-direct/app-open";
  d.testInterstitialUnitId = "test-direct/test-interstitial";
  d.testRewardedUnitId = "test-direct/test-rewarded";
  d.testBannerUnitId = "test-direct/test-banner";
  // Every ad exactly where the game places it; the pacing tests set their own.
  c.ads.pacing = {0.0, 0.0};
  return c;
}

}  // namespace

ScopedServices::ScopedServices() : config(ExampleConfig()), previous_(GameServices()) {
  Services& s = GameServices();
  s.prefs = &prefs;
  s.device = &device;
  s.gameAnalytics = &gameAnalytics;
  s.eventAnalytics = &eventAnalytics;
  s.attribution = &attribution;
  s.mediationAds = &mediationAds;
  s.directAds = &directAds;
  s.consent = &consent;
  s.config = &config;
}

// The body runs before the members are destroyed, so the table stops pointing at them while they
// still exist.
ScopedServices::~ScopedServices() { GameServices() = previous_; }

}  // namespace game
