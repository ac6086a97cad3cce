/*
 * Keeps one app-open ad loaded and shows it when the app resumes. LoadOpenApp drops the stored ad
 * and requests another; its reply fills _ad, stamps _expireTime and installs the ad's callbacks.
 * OnAppResumed leads to ShowAppOpenAdIfAvailable, which checks that ad's state and the
 * AdsManager's pacing before Show. Closing the ad, or failing to show it, empties _ad and calls
 * LoadOpenApp again, so the cycle feeds itself.
 */
#include "game/ads/app_open_code.h"

#include <cstdio>

#include "engine/fields.h"
#include "engine/log.h"
#include "game/ads/ad_keys.h"
#include "game/ads/admob.h"
#include "game/ads/ads_manager.h"

namespace game {
namespace {

// Days since 1970-01-01 of a civil date (proleptic Gregorian).
long DaysFromCivil(int y, int m, int d) {
  // Counts the year from March, so that the leap day falls at its end. 1970-01-01 becomes year
  // 1969 with era 4, yoe 369, doy 306 and doe 135080; 4 * 146097 + 135080 - 719468 gives 0.
  y -= m <= 2;
  // Rounds down for negative years too: -1 gives era -1 and yoe 399, where plain division would
  // give era 0 and a negative yoe.
  const long era = (y >= 0 ? y : y - 399) / 400;
  const long yoe = y - era * 400;
  const long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

}  // namespace

double LocalSeconds() {
  platform::DateTime t;
  CallService(GameServices().device, "local time", [&](platform::DeviceServices& d) { t = d.LocalDateTime(); });
  return static_cast<double>(DaysFromCivil(t.year, t.month, t.day)) * 86400.0 + t.hour * 3600.0 + t.minute * 60.0 +
         t.second;
}

void AppOpen_Code::LoadAndCallFirstAd() {
  Invoke(0.5f, [this] { LoadOpenApp(); });
}

void AppOpen_Code::LoadOpenApp() {
  if (AdsStopped()) return;
  if (_ad) {
    // _ad is emptied before Destroy runs, while the local pointer keeps the object alive for the
    // call.
    auto old = std::move(_ad);
    _ad.reset();
    CallService(old.get(), "app-open destroy", [](platform::DirectAd& a) { a.Destroy(); });
  }
  // Numbers the request so that a late reply can be recognised. If load 2 starts before load 1 has
  // answered, the ad from load 1 is destroyed on arrival and cannot replace the newer one.
  const uint64_t load = ++load_;
  engine::Ref<AppOpen_Code> self(this);
  AdCall(DirectSdk(), "app-open load", [&](platform::DirectAdSdk& sdk) {
    sdk.LoadAppOpen(AppOpenId, screenOrientation,
                    [self, load](std::shared_ptr<platform::DirectAd> ad, const platform::AdError& e) {
                      AppOpen_Code* me = self.Get();
                      if (!me) return;
                      if (!ad) {
                        // A failed load is logged and not retried from here; the next attempt
                        // needs another call to LoadOpenApp.
                        engine::Log::Line("app open ad failed to load an ad with error : " + e.message);
                        return;
                      }
                      if (load != me->load_) {
                        CallService(ad.get(), "app-open destroy", [](platform::DirectAd& a) { a.Destroy(); });
                        return;
                      }
                      me->_ad = ad;
                      // TIMEOUT is 14400 seconds, so an ad loaded at 10:00 on the local clock can
                      // be shown until just before 14:00.
                      me->_expireTime = LocalSeconds() + TIMEOUT;
                      // The callbacks hold the component's handle and not the ad's shared pointer,
                      // so the ad does not keep itself alive through them.
                      ad->onOpened = [self] {
                        if (AppOpen_Code* m = self.Get()) m->isShowingAd = true;
                      };
                      ad->onClosed = [self] {
                        if (AppOpen_Code* m = self.Get()) {
                          // Clearing _ad first means LoadOpenApp finds nothing to destroy and goes
                          // straight to requesting the next ad.
                          m->_ad.reset();
                          m->isShowingAd = false;
                          m->LoadOpenApp();
                        }
                      };
                      ad->onFailedToShow = [self](const platform::AdError&) {
                        if (AppOpen_Code* m = self.Get()) {
                          m->_ad.reset();
                          m->isShowingAd = false;
                          m->LoadOpenApp();
                        }
                      };
                      ad->onPaid = [](const platform::AdValue& v) {
                        char line[96];
                        std::snprintf(line, sizeof line, "AppOpen view paid %lld %s.",
                                      static_cast<long long>(v.valueMicros), v.currencyCode.c_str());
                        engine::Log::Line(line);
                        paidEvent(v);
                      };
                    });
  });
}

bool AppOpen_Code::IsAppOpenAdTimedOut() const { return _ad && LocalSeconds() < _expireTime; }

void AppOpen_Code::ShowAppOpenAdIfAvailable() {
  AdMob* admob = AdMob::_instance.Get();
  // The flag is used up here: it cancels one return to the app, and the next return is judged by
  // the checks below.
  if (admob && admob->isPausedDuetoAd) {
    // Away because of the game's own full-screen ad: nothing to show.
    admob->isPausedDuetoAd = false;
    return;
  }
  if (!_ad || isShowingAd || !IsAppOpenAdTimedOut()) return;
  // Returning to the window is not asking for an ad: the app-open ad keeps
  // the same pause as the interstitials.
  AdsManager* manager = AdsManager::instance.Get();
  if (manager && !manager->UnaskedAdAllowed()) return;
  // Noted before Show, so an attempt that then fails to show still counts towards the pacing.
  // Without a manager there is no pacing.
  if (manager) manager->NoteUnaskedAd();
  // This copy keeps the ad alive through Show even if a callback resets _ad during the call.
  std::shared_ptr<platform::DirectAd> ad = _ad;
  CallService(ad.get(), "app-open show", [](platform::DirectAd& a) { a.Show(); });
}

void AppOpen_Code::OnAppResumed() {
  // When either condition holds, the resume ends here and isPausedDuetoAd is neither read nor
  // cleared.
  if (APPopendelay || AdsStopped()) return;
  ShowAppOpenAdIfAvailable();
}

void AppOpen_Code::DescribeFields(engine::Fields& f) {
  f.Add("APPopendelay", APPopendelay);
  f.Add("isShowingAd", isShowingAd);
  f.AddOperation("ShowAppOpenAdIfAvailable", [this] { ShowAppOpenAdIfAvailable(); });
}

}  // namespace game
