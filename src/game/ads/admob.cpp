/*
 * Takes the direct network's ads through request, load, show and reload. OnSceneStart initializes
 * the SDK, and only its callback makes the first requests. The answer to a full-screen load fills
 * a member, which the show methods read; closing that ad requests its successor. A stopped network
 * or a missing ad ends a method early, and failures inside SDK calls come back as false from
 * CallService.
 */
#include "game/ads/admob.h"

#include "engine/fields.h"
#include "engine/log.h"
#include "game/ads/ad_keys.h"
#include "game/ads/ads_manager.h"
#include "game/ads/app_open_code.h"
#include "game/analytics/analytics_reports.h"
#include "game/analytics/ga_aanalytics.h"

namespace game {
namespace {

// The SDK may answer after the component is gone, so the callback holds a handle and does nothing
// once it is empty. Arguments are passed on as lvalues, so a shared_ptr taken by value is a copy.
template <class Fn>
auto Bound(AdMob* self, Fn fn) {
  return [ref = engine::Ref<AdMob>(self), fn](auto&&... args) {
    if (AdMob* m = ref.Get()) fn(*m, args...);
  };
}

// The member is emptied before Destroy runs, so code reached from inside that call no longer finds
// the old ad. The local pointer keeps the object alive until the call returns.
void DestroyAd(std::shared_ptr<platform::DirectAd>& ad, const char* what) {
  if (!ad) return;
  auto old = std::move(ad);
  ad.reset();
  CallService(old.get(), what, [](platform::DirectAd& a) { a.Destroy(); });
}

}  // namespace

void paidEvent(const platform::AdValue& adValue) {
  // 1,500,000 micro-units give 1.5. Widening to double afterwards does not bring back digits lost
  // in the float.
  const float revenue = static_cast<float>(adValue.valueMicros) / 1000000.f;
  ReportAdRevenue({"admob_sdk", static_cast<double>(revenue), "USD", "", ""});
}

void AdMob::OnCreated() {
  if (!_instance) _instance = this;
  _appOpen = gameObject()->GetComponent<AppOpen_Code>();
}

void AdMob::OnDestroyed() {
  DestroyAd(interstitial, "direct interstitial destroy");
  DestroyAd(rewardedAd, "direct rewarded destroy");
  if (bannerView) CallService(bannerView.get(), "direct banner destroy", [](platform::DirectBanner& b) { b.Destroy(); });
  bannerView.reset();
}

void AdMob::OnSceneStart() {
  if (AdsStopped()) return;
  AdCall(DirectSdk(), "direct network start", [&](platform::DirectAdSdk& sdk) {
    // Requests wait for this callback, so none reaches the SDK before it has initialized. The
    // component may have gone by then, which Bound checks.
    sdk.Initialize(Bound(this, [](AdMob& m) {
      m.RequestBanner();
      m.RequestInterstitial();
      if (AppOpen_Code* open = m._appOpen.Get()) open->LoadAndCallFirstAd();
      m.RequesRewardAd();
    }));
  });
}

std::string AdMob::Unit(const std::string& real, const std::string& test) const { return isTestIdOn ? test : real; }

// --- Banner ----------------------------------------------------------------------

void AdMob::RequestBanner() {
  if (AdsStopped()) return;
  if (bannerView) CallService(bannerView.get(), "direct banner destroy", [](platform::DirectBanner& b) { b.Destroy(); });
  bannerView.reset();
  AdCall(DirectSdk(), "direct banner request", [&](platform::DirectAdSdk& sdk) {
    std::shared_ptr<platform::DirectBanner> banner = sdk.CreateBanner(Unit(bannerID, test_bannerID), adPosition);
    if (!banner) return;
    // The handler is stored in the banner itself; a shared_ptr captured there would make the
    // banner own itself and never be freed.
    std::weak_ptr<platform::DirectBanner> weak = banner;
    banner->onLoadFailed = [weak](const platform::AdError&) {
      if (auto b = weak.lock()) CallService(b.get(), "direct banner hide", [](platform::DirectBanner& x) { x.Hide(); });
    };
    banner->onPaid = [](const platform::AdValue& v) { paidEvent(v); };
    bannerView = banner;
    // Loading comes last, so an answer given at once finds the handlers set and bannerView filled.
    banner->Load();
  });
}

void AdMob::bannerShow() {
  if (AdsStopped()) return;
  AdsManager* manager = AdsManager::instance.Get();
  // While the mediation banner is up, a request to show this one hides it instead. Callers that
  // want it shown must clear isBannerShowing first.
  if (manager && manager->isBannerShowing) {
    bannerHide();
    return;
  }
  if (!bannerView) {
    RequestBanner();
    return;
  }
  CallService(bannerView.get(), "direct banner show", [](platform::DirectBanner& b) { b.Show(); });
}

void AdMob::bannerHide() {
  if (AdsStopped() || !bannerView) return;
  CallService(bannerView.get(), "direct banner hide", [](platform::DirectBanner& b) { b.Hide(); });
}

// --- Interstitial ---------------------------------------------------------------------

void AdMob::RequestInterstitial() {
  if (AdsStopped()) return;
  DestroyAd(interstitial, "direct interstitial destroy");
  // Each request takes the next number and its answer carries it. If request 2 is made while 1 is
  // pending, the counter is 2: answer 1 is destroyed on arrival and answer 2 is kept.
  const uint64_t load = ++interstitialLoad_;
  AdCall(DirectSdk(), "direct interstitial request", [&](platform::DirectAdSdk& sdk) {
    sdk.LoadInterstitial(Unit(interstitialID, test_interstitialID),
                         Bound(this, [load](AdMob& m, std::shared_ptr<platform::DirectAd> ad, const platform::AdError& e) {
                           // A failed load is not retried here; the member stays empty until
                           // HasAdmobInterstialAvaible or another caller requests again.
                           if (!ad) {
                             engine::Log::Line("Direct interstitial failed to load: " + e.message);
                             return;
                           }
                           if (load != m.interstitialLoad_) {
                             // A newer request is on its way; this one is not kept.
                             CallService(ad.get(), "direct interstitial destroy", [](platform::DirectAd& a) { a.Destroy(); });
                             return;
                           }
                           ad->onPaid = [](const platform::AdValue& v) { paidEvent(v); };
                           ad->onClosed = Bound(&m, [](AdMob& self) { self.RequestInterstitial(); });
                           m.interstitial = std::move(ad);
                         }));
  });
}

// A failed check leaves `can` false and counts as no ad. Every such miss starts a new request, so
// asking again during a pending load makes the earlier answer outdated.
bool AdMob::HasAdmobInterstialAvaible() {
  if (AdsStopped()) return false;
  bool can = false;
  if (interstitial)
    CallService(interstitial.get(), "direct interstitial check", [&](platform::DirectAd& a) { can = a.CanShowAd(); });
  if (can) return true;
  RequestInterstitial();
  return false;
}

void AdMob::ShowInterstialAd() {
  if (AdsStopped() || !interstitial) return;
  // Shown once: the closed notification requests the next one.
  std::shared_ptr<platform::DirectAd> ad = interstitial;
  // The local copy keeps the ad alive if the closed handler replaces the member during Show. The
  // flag is set only when the call went through.
  if (CallService(ad.get(), "direct interstitial show", [](platform::DirectAd& a) { a.Show(); }))
    isPausedDuetoAd = true;
}

// --- Rewarded -------------------------------------------------------------------------

void AdMob::RequesRewardAd() {
  if (AdsStopped()) return;
  DestroyAd(rewardedAd, "direct rewarded destroy");
  const uint64_t load = ++rewardedLoad_;
  AdCall(DirectSdk(), "direct rewarded request", [&](platform::DirectAdSdk& sdk) {
    sdk.LoadRewarded(Unit(rewardID, test_rewardID),
                     Bound(this, [load](AdMob& m, std::shared_ptr<platform::DirectAd> ad, const platform::AdError& e) {
                       if (!ad) {
                         engine::Log::Line("Direct rewarded ad failed to load: " + e.message);
                         return;
                       }
                       if (load != m.rewardedLoad_) {
                         CallService(ad.get(), "direct rewarded destroy", [](platform::DirectAd& a) { a.Destroy(); });
                         return;
                       }
                       ad->onPaid = [](const platform::AdValue& v) { paidEvent(v); };
                       // DelayRequest reloads at once; the wait is in OnRewardEarned. When both
                       // closing and earning request an ad, rewardedLoad_ lets only the newer
                       // answer stay.
                       ad->onClosed = Bound(&m, [](AdMob& self) { self.DelayRequest(); });
                       m.rewardedAd = std::move(ad);
                     }));
  });
}

bool AdMob::ShowRewardAd() {
  if (AdsStopped()) return false;
  bool can = false;
  if (rewardedAd)
    CallService(rewardedAd.get(), "direct rewarded check", [&](platform::DirectAd& a) { can = a.CanShowAd(); });
  if (!can) {
    RequesRewardAd();
    return false;
  }
  std::shared_ptr<platform::DirectAd> ad = rewardedAd;
  // The reward belongs to this showing only: a second call from the SDK
  // finds it spent.
  auto spent = std::make_shared<bool>(false);
  const bool shown = CallService(ad.get(), "direct rewarded show", [&](platform::DirectAd& a) {
    a.Show(Bound(this, [spent](AdMob& m) {
      // The exchange returns the old value: false the first time, true afterwards. The flag is
      // shared, so copies of the handler see the same one.
      if (std::exchange(*spent, true)) return;
      m.OnRewardEarned();
    }));
  });
  if (!shown) return false;
  isPausedDuetoAd = true;
  GA_Aanalytics::GA_RewardedEventADMOB();
  return true;
}

void AdMob::OnRewardEarned() {
  if (AdsManager* manager = AdsManager::instance.Get()) manager->RunPendingReward();
  // Requesting inside the reward callback would destroy the ad that is still reporting, so the
  // reload comes 0.3 s later.
  Invoke(0.3f, [this] { DelayRequest(); });
}

void AdMob::DelayRequest() { RequesRewardAd(); }

void AdMob::DescribeFields(engine::Fields& f) {
  f.Add("isPausedDuetoAd", isPausedDuetoAd);
  f.Add("isTestIdOn", isTestIdOn);
  f.Add("_appOpen", _appOpen, /*optional=*/true);
  f.AddOperation("RequestInterstitial", [this] { RequestInterstitial(); });
  f.AddOperation("RequesRewardAd", [this] { RequesRewardAd(); });
  f.AddOperation("ShowRewardAd", [this] { ShowRewardAd(); });
}

}  // namespace game
