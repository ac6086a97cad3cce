/*
 * Runs the mediation network by its events and falls back on the direct one when it cannot serve.
 * OnCreated installs the hooks and schedules LoadAds; the SDK's answer reaches OnInitialized,
 * which subscribes the handlers and starts the first loads. From then on the handlers reload,
 * retry and report revenue. ShowInterstitial applies the pacing before choosing a network, while
 * ShowRewardedAd stores an action that a reward from either network runs through RunPendingReward.
 * Failures in SDK calls and dispatch steps are logged and do not reach the game.
 */
#include "game/ads/ads_manager.h"

#include <algorithm>
#include <cctype>
#include <exception>

#include "engine/engine.h"
#include "engine/fields.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "game/ads/ad_keys.h"
#include "game/ads/admob.h"
#include "game/analytics/analytics_reports.h"
#include "game/analytics/ga_aanalytics.h"
#include "game/core/ad_hooks.h"
#include "game/core/services.h"
#include "game/core/ui_manager.h"

namespace game {
namespace {

// std::tolower is undefined for negative values other than EOF, and a plain char can be negative
// for bytes above 127; hence the unsigned char.
std::string Lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

// A step of the dispatcher: whatever throws inside is logged and dropped.
template <class Fn>
void Guarded(const char* what, Fn&& fn) {
  try {
    fn();
  } catch (const std::exception& e) {
    engine::Log::Line(std::string(what) + " failed: " + e.what() + "; the game goes on");
  } catch (...) {
    engine::Log::Line(std::string(what) + " failed; the game goes on");
  }
}

// Notifications capture a handle, so one that arrives after the manager is
// gone finds nothing.
template <class Fn>
auto Bound(AdsManager* self, Fn fn) {
  return [ref = engine::Ref<AdsManager>(self), fn](auto&&... args) {
    if (AdsManager* m = ref.Get()) fn(*m, args...);
  };
}

}  // namespace

void ReportMediationRevenue(const platform::ImpressionData& impression) {
  Guarded("Mediation revenue report", [&] {
    const double revenue = impression.revenue;
    // Both names are lowered, so "GOOGLE ADMOB" matches too. A match skips only this event; the
    // attribution report below is sent for every impression.
    if (Lower(impression.networkName) != Lower("Google AdMob")) {
      LogAnalyticsEvent("ad_impression", {{"ad_platform", std::string("AppLovin")},
                                          {"ad_source", impression.networkName},
                                          {"ad_unit_name", impression.adUnitIdentifier},
                                          {"ad_format", impression.adFormat},
                                          {"value", revenue},
                                          {"currency", std::string("USD")}});
    }
    // The last field joins format and unit: "BANNER" and "abc" become "BANNER_abc".
    ReportAdRevenue({"applovin_max_sdk", revenue, "USD", impression.networkName,
                     impression.adFormat + "_" + impression.adUnitIdentifier});
  });
}

void AdsManager::OnCreated() {
  // A later copy stops here, so it neither replaces the hooks nor starts the SDK a second time.
  if (!engine::RegisterInstance(instance, this)) return;
  engine().DontDestroyOnLoad(gameObject());
  // The hook looks the manager up on each call instead of capturing `this`, so it does nothing
  // once the handle is empty.
  GameAdHooks().showInterstitial = [] {
    if (AdsManager* m = instance.Get()) m->ShowInterstitial();
  };
  // True if either network reports a full-screen ad. A check that fails leaves the value as it
  // was, so an SDK that cannot answer counts as showing nothing.
  GameAdHooks().adShowing = [] {
    bool showing = false;
    AdCall(MediationSdk(), "mediation screen check",
           [&](platform::MediationAdSdk& sdk) { showing = showing || sdk.IsShowingFullScreenAd(); });
    AdCall(DirectSdk(), "direct screen check",
           [&](platform::DirectAdSdk& sdk) { showing = showing || sdk.IsShowingFullScreenAd(); });
    return showing;
  };
  // LoadAds reads the "MaxAdStop" gate when it runs, not here, so a gate that AdsIds stores in the
  // meantime still takes effect.
  Invoke(0.01f, [this] { LoadAds(); });
}

void AdsManager::OnDestroyed() {
  // A rejected copy that is destroyed while the first manager lives must leave the hooks alone.
  // They are cleared only by the registered manager or when the handle is already empty.
  if (instance.Get() == this || !instance) {
    GameAdHooks().showInterstitial = nullptr;
    GameAdHooks().adShowing = nullptr;
  }
}

void AdsManager::LoadAds() {
  if (MaxAdsStopped()) return;
  // The static units must be filled before Initialize, because the loads started from
  // OnInitialized read them.
  InterstitialAdUnitId = InterstitialAdUnitId_Android;
  RewardedAdUnitId = RewardedAdUnitId_Android;
  AdCall(MediationSdk(), "mediation start", [&](platform::MediationAdSdk& sdk) {
    sdk.SetSdkKey(maxSdkKey);
    sdk.Initialize(Bound(this, [](AdsManager& m) { m.OnInitialized(); }));
  });
}

void AdsManager::OnInitialized() {
  // Set before the set-up calls: SetupInterstitials and SetupRewarded return at once while it is
  // false, and nothing would be subscribed or loaded.
  isMaxInitialized = true;
  SetupInterstitials();
  SetupBanner();
  SetupMRec();
  SetupRewarded();
  SubscribeGameAnalyticsToImpressions();
}

void AdsManager::SetupInterstitials() {
  if (MaxAdsStopped() || !isMaxInitialized) return;
  platform::MediationAdSdk::InterstitialEvents ev;
  ev.loaded = Bound(this, [](AdsManager& m, const std::string&) {
    engine::Log::Line("Max Interstitial ad loaded");
    m.interRequestTime = 0;
  });
  ev.loadFailed = Bound(this, [](AdsManager& m, const std::string&, const platform::AdError&) {
    engine::Log::Line("Max Interstitial ad failed to load");
    m.OnInterstitialFailed();
  });
  // A display failure takes the same path as a load failure, so both draw on the same three
  // retries.
  ev.displayFailed = Bound(this, [](AdsManager& m, const std::string&, const platform::AdError&) {
    engine::Log::Line("Max Interstitial ad failed to display");
    m.OnInterstitialFailed();
  });
  ev.hidden = Bound(this, [](AdsManager& m, const std::string&) {
    // The next load is put off by half a second, while the game's time is set going at once if
    // ResumeTime allows it.
    m.Invoke(0.5f, [&m] { m.LoadInterstitial(); });
    m.ResumeTime();
  });
  ev.revenuePaid = Bound(this, [](AdsManager& m, const std::string&, const platform::ImpressionData& i) {
    m.OnRevenuePaid(i);
  });
  AdCall(MediationSdk(), "mediation interstitial set-up",
         [&](platform::MediationAdSdk& sdk) { sdk.SubscribeInterstitial(std::move(ev)); });
  // The first load follows the subscription, so its answer finds the handlers in place.
  LoadInterstitial();
}

void AdsManager::SetupRewarded() {
  if (MaxAdsStopped() || !isMaxInitialized) return;
  platform::MediationAdSdk::RewardedEvents ev;
  ev.loaded = Bound(this, [](AdsManager& m, const std::string&) { m.rewardRequestTime = 0; });
  ev.loadFailed = Bound(this, [](AdsManager& m, const std::string&, const platform::AdError&) {
    // The first failure makes the count 1 and reloads after 5 s; the second and third do the same.
    // A fourth finds 3 and stops. Only a successful load or an earned reward sets it back to 0, so
    // until then a later load that fails is not retried.
    if (m.rewardRequestTime < kRewardedRetries) {
      ++m.rewardRequestTime;
      m.Invoke(kRetryDelay, [&m] { m.LoadRewardedAd(); });
    }
  });
  ev.displayFailed = [](const std::string&, const platform::AdError&) {};
  ev.hidden = Bound(this, [](AdsManager& m, const std::string&) { m.LoadRewardedAd(); });
  ev.rewardReceived = Bound(this, [](AdsManager& m, const std::string&) {
    m.rewardRequestTime = 0;
    // The next ad is requested before the action runs, so the reload does not depend on what the
    // action does.
    m.LoadRewardedAd();
    m.RunPendingReward();
  });
  ev.revenuePaid = Bound(this, [](AdsManager& m, const std::string&, const platform::ImpressionData& i) {
    m.OnRevenuePaid(i);
  });
  AdCall(MediationSdk(), "mediation rewarded set-up",
         [&](platform::MediationAdSdk& sdk) { sdk.SubscribeRewarded(std::move(ev)); });
  LoadRewardedAd();
}

void AdsManager::SetupBanner() {
  if (MaxAdsStopped()) return;
  platform::MediationAdSdk::BannerEvents ev;
  ev.loaded = Bound(this, [](AdsManager& m, const std::string&) {
    // The flag goes up before the direct banner is hidden; from here on AdMob::bannerShow hides
    // its banner too, so the two do not compete for the screen.
    m.isBannerShowing = true;
    if (AdMob* admob = AdMob::_instance.Get()) admob->bannerHide();
    m.ShowBanner();
  });
  ev.loadFailed = Bound(this, [](AdsManager& m, const std::string&, const platform::AdError&) {
    // This must come before bannerShow, which hides the direct banner instead of showing it while
    // the flag is true.
    m.isBannerShowing = false;
    if (AdMob* admob = AdMob::_instance.Get()) admob->bannerShow();
    m.HideBanner();
  });
  ev.revenuePaid = Bound(this, [](AdsManager& m, const std::string&, const platform::ImpressionData& i) {
    m.OnRevenuePaid(i);
  });
  ev.collapsed = [](const std::string&) {};
  AdCall(MediationSdk(), "mediation banner set-up", [&](platform::MediationAdSdk& sdk) {
    // Subscribed before CreateBanner, so an answer to the creation is not missed.
    sdk.SubscribeBanner(std::move(ev));
    sdk.CreateBanner(BannerAdUnitId, bannerPosition);
    sdk.SetBannerBackgroundColor(BannerAdUnitId, 0x00000000u);
  });
}

// Only paid impressions are acted on; the other handlers are empty, so a failed load gets no retry
// from here.
void AdsManager::SetupMRec() {
  if (MaxAdsStopped()) return;
  platform::MediationAdSdk::MRecEvents ev;
  ev.loaded = [](const std::string&) {};
  ev.loadFailed = [](const std::string&, const platform::AdError&) {};
  ev.clicked = [](const std::string&) {};
  ev.revenuePaid = Bound(this, [](AdsManager& m, const std::string&, const platform::ImpressionData& i) {
    m.OnRevenuePaid(i);
  });
  AdCall(MediationSdk(), "mediation medium rectangle set-up", [&](platform::MediationAdSdk& sdk) {
    sdk.SubscribeMRec(std::move(ev));
    sdk.CreateMRec(MRecAdUnitId, mrecPosition);
  });
}

void AdsManager::LoadInterstitial() {
  if (MaxAdsStopped() || !isMaxInitialized) return;
  // The sound setting is read again for every load, so a change reaches the SDK with the next ad
  // requested. A key never stored reads as 1, which means not muted.
  const bool muted = ReadStoredKey(kAudioKey, 1) == 0;
  AdCall(MediationSdk(), "mediation interstitial load", [&](platform::MediationAdSdk& sdk) {
    sdk.SetMuted(muted);
    sdk.LoadInterstitial(InterstitialAdUnitId);
  });
}

// This does not test isMaxInitialized, unlike LoadInterstitial; ShowRewardedAd tests it before
// coming here.
void AdsManager::LoadRewardedAd() {
  if (MaxAdsStopped()) return;
  const bool muted = ReadStoredKey(kAudioKey, 1) == 0;
  AdCall(MediationSdk(), "mediation rewarded load", [&](platform::MediationAdSdk& sdk) {
    sdk.SetMuted(muted);
    sdk.LoadRewarded(RewardedAdUnitId);
  });
}

void AdsManager::OnInterstitialFailed() {
  // Failures at counts 0, 1 and 2 each schedule a reload; at 3 the chain ends. A load that
  // succeeds sets the count back to 0.
  if (interRequestTime >= kInterstitialRetries) return;  // until the next explicit load
  ++interRequestTime;
  Invoke(kRetryDelay, [this] { LoadInterstitial(); });
  ResumeTime();
}

// A negative last time means no such ad yet, so only the quiet start counts. With a pause of 90
// and the last ad at 100, second 189 is refused and 190 is allowed. Unscaled time keeps running
// while the game's time scale is 0.
bool AdsManager::UnaskedAdAllowed() const {
  const AdPacingSettings& pace = Config().ads.pacing;
  const double now = engine().clock().unscaledTime();
  if (now < pace.quietSecondsAfterLaunch) return false;
  return lastUnaskedAdAt_ < 0 || now - lastUnaskedAdAt_ >= pace.minSecondsBetween;
}

void AdsManager::NoteUnaskedAd() { lastUnaskedAdAt_ = engine().clock().unscaledTime(); }

void AdsManager::OnUpdate(float) {
  if (!heldForCelebration) return;
  const UiManager* ui = UiManager::instance.Get();
  if (ui && ui->celebrationShowing()) return;
  // Cleared first, because ShowInterstitial may set it again. The held request goes through the
  // whole pacing once more and can still be dropped. Since it is a single flag, several requests
  // during one celebration become one.
  heldForCelebration = false;
  ShowInterstitial();
}

void AdsManager::ShowInterstitial() {
  // The pacing keeps a child's play from being cut up by ads: an interstitial
  // never covers a celebration (it waits for its end), nor comes in the quiet
  // start or too soon after the last one (it is dropped).
  if (Config().ads.pacing.minSecondsBetween > 0) {
    // With minSecondsBetween at 0 this hold is skipped, though UnaskedAdAllowed still enforces the
    // quiet start.
    const UiManager* ui = UiManager::instance.Get();
    if (ui && ui->celebrationShowing()) {
      heldForCelebration = true;
      engine::Log::Event({{"kind", "ad-paced"}, {"held", "celebration"}});
      return;
    }
  }
  // Dropped requests return before AdmobCount is read, so they do not use up the direct network's
  // first two turns.
  if (!UnaskedAdAllowed()) {
    engine::Log::Event({{"kind", "ad-paced"}, {"held", "dropped"}});
    return;
  }
  Guarded("Interstitial dispatch", [&] {
    const int count = ReadStoredKey(kAdmobCountKey);
    // The first two interstitials of an install go to the direct network. A
    // stored count that is not 0, 1 or 2 counts as done, so a bad value can
    // never keep the mediation network out for good.
    if (count == 0 || count == 1) {
      // Counted before serving: 0 becomes 1, 1 becomes 2, and the third request goes to the
      // mediation network. A turn is used even if no direct ad was ready.
      WriteStoredKey(kAdmobCountKey, count + 1);
      ServeFromDirectNetwork();
      return;
    }
    bool ready = false;
    if (isMaxInitialized && !MaxAdsStopped())
      AdCall(MediationSdk(), "mediation interstitial check",
             [&](platform::MediationAdSdk& sdk) { ready = sdk.IsInterstitialReady(InterstitialAdUnitId); });
    if (ready) {
      bool shown = AdCall(MediationSdk(), "mediation interstitial show",
                          [&](platform::MediationAdSdk& sdk) { sdk.ShowInterstitial(InterstitialAdUnitId); });
      // Only a show call that went through starts the pause between ads. If it failed, control
      // falls through to the direct network.
      if (shown) {
        if (AdMob* admob = AdMob::_instance.Get()) admob->isPausedDuetoAd = true;
        NoteUnaskedAd();
        GA_Aanalytics::GA_IntEvent_MAX();
        return;
      }
    }
    // The mediation network loads for a later request while the direct network tries to serve this
    // one.
    LoadInterstitial();
    ServeFromDirectNetwork();
  });
}

void AdsManager::ServeFromDirectNetwork() {
  AdMob* admob = AdMob::_instance.Get();
  if (!admob) return;
  // Asking for availability also requests a new one when there is none, so a
  // later request can be served.
  if (admob->HasAdmobInterstialAvaible()) {
    // The flag and the time are set before the show call, so code that runs inside it already sees
    // them.
    admob->isPausedDuetoAd = true;
    NoteUnaskedAd();
    admob->ShowInterstialAd();
    GA_Aanalytics::GA_IntEvent_ADMOB();
  }
}

void AdsManager::ShowRewardedAd(Rewarded rewarded) {
  // Only one action is held, so a new request replaces one still pending. It is stored before the
  // ad is shown, as the reward may arrive during the show call.
  _rewarded = std::move(rewarded);
  if (!isMaxInitialized) return;
  Guarded("Rewarded dispatch", [&] {
    bool ready = false;
    if (!MaxAdsStopped())
      AdCall(MediationSdk(), "mediation rewarded check",
             [&](platform::MediationAdSdk& sdk) { ready = sdk.IsRewardedReady(RewardedAdUnitId); });
    if (ready) {
      bool shown = AdCall(MediationSdk(), "mediation rewarded show",
                          [&](platform::MediationAdSdk& sdk) { sdk.ShowRewarded(RewardedAdUnitId); });
      if (shown) {
        if (AdMob* admob = AdMob::_instance.Get()) admob->isPausedDuetoAd = true;
        GA_Aanalytics::GA_RewardedEventMAX();
        return;
      }
    }
    LoadRewardedAd();
    // Reached when the mediation ad is not ready or its show call failed. ShowRewardAd requests a
    // new ad itself if it has none, so a later request can be served.
    if (AdMob* admob = AdMob::_instance.Get()) {
      if (admob->ShowRewardAd()) admob->isPausedDuetoAd = true;
    }
  });
}

void AdsManager::RunPendingReward() {
  // Taken out before it runs: a second reward notification for the same ad,
  // or one arriving from the other network, finds nothing to grant.
  Rewarded action = std::move(_rewarded);
  // Moving from a std::function leaves it in an unspecified state, so it is emptied explicitly.
  _rewarded = nullptr;
  if (!action) return;
  // The action is already taken out, so one that throws is logged and not run again.
  Guarded("Reward", [&] { action(); });
}

void AdsManager::ShowMRECBanner() {
  if (MaxAdsStopped()) return;
  AdCall(MediationSdk(), "medium rectangle show", [&](platform::MediationAdSdk& sdk) { sdk.ShowMRec(MRecAdUnitId); });
}

void AdsManager::HideMRECBanner() {
  if (MaxAdsStopped()) return;
  AdCall(MediationSdk(), "medium rectangle hide", [&](platform::MediationAdSdk& sdk) { sdk.HideMRec(MRecAdUnitId); });
}

void AdsManager::ShowBanner() {
  if (MaxAdsStopped()) return;
  AdCall(MediationSdk(), "banner show", [&](platform::MediationAdSdk& sdk) { sdk.ShowBanner(BannerAdUnitId); });
}

// Unlike ShowBanner, this ignores the "MaxAdStop" gate, so a banner already up can be hidden after
// the key is set.
void AdsManager::HideBanner() {
  AdCall(MediationSdk(), "banner hide", [&](platform::MediationAdSdk& sdk) { sdk.HideBanner(BannerAdUnitId); });
}

void AdsManager::OnRevenuePaid(const platform::ImpressionData& impression) { ReportMediationRevenue(impression); }

void AdsManager::ResumeTime() {
  // An ad that fails or closes while the pause panel or another network's ad
  // is up must not start the game under it; the panel's continue button, or
  // the close of the ad on screen, sets the time going again.
  if (UiManager* ui = UiManager::instance.Get())
    if (ui->isPaused()) return;
  // OnDestroyed sets the hook to null, so it is tested before the call.
  if (GameAdHooks().adShowing && GameAdHooks().adShowing()) return;
  engine().clock().SetTimeScale(1.f);
}

void AdsManager::DescribeFields(engine::Fields& f) {
  f.Add("interRequestTime", interRequestTime);
  f.Add("rewardRequestTime", rewardRequestTime);
  f.Add("isBannerShowing", isBannerShowing);
  f.Add("isMaxInitialized", isMaxInitialized);
  // Started from here, an interstitial passes the same pacing and network choice as one asked for
  // by the game.
  f.AddOperation("ShowInterstitial", [this] { ShowInterstitial(); });
  f.AddOperation("LoadInterstitial", [this] { LoadInterstitial(); });
  f.AddOperation("LoadRewardedAd", [this] { LoadRewardedAd(); });
}

}  // namespace game
