/*
 * Plays the mediation network, the direct network and the consent service offline on top of one
 * shared StandInAdRuntime. The runtime owns a clock with a timer queue, the decision whether a
 * load fills, and a single slot for a full-screen ad or form. A load sets a timer, and when that
 * falls due DecideFill settles the outcome; a show goes through Present, which reports shown at
 * once, and Close later reports closed. Delayed answers and rewards come from inside Advance, so
 * time stands still until it is called.
 */
#include "platform/ad_stand_in.h"

#include <algorithm>
#include <cmath>

namespace platform {
namespace {

// Delay on the runtime clock before either SDK reports that it has started and before a consent
// update is answered.
constexpr double kStartSeconds = 0.2;
const AdError kNoFill{204, "No fill (stand-in)"};
const AdError kShowFailed{-1, "The stand-in does not show ads"};

// A direct-network ad: shown at most once.
class StandInDirectAd : public DirectAd {
 public:
  // Ads hold the runtime weakly, so one kept after the runtime is gone merely answers that it
  // cannot show.
  StandInDirectAd(std::weak_ptr<StandInAdRuntime> rt, StandInScreen::Kind kind) : rt_(std::move(rt)), kind_(kind) {}

  bool CanShowAd() const override { return !used_ && !destroyed_ && !rt_.expired(); }

  void Show(std::function<void()> earned) override {
    auto rt = rt_.lock();
    if (!rt || used_ || destroyed_) {
      if (onFailedToShow) onFailedToShow(kShowFailed);
      return;
    }
    // Spent before Present is tried: an ad refused because another screen is up cannot be shown
    // later, and a new one must be loaded.
    used_ = true;
    StandInScreen screen;
    screen.kind = kind_;
    screen.network = "direct";
    const double revenue = rt->settings().revenuePerImpression;
    StandInAdRuntime::Callbacks cb;
    // The callbacks may outlive this object's owner: they read it through a
    // weak pointer and do nothing once it is gone.
    std::weak_ptr<StandInDirectAd> self = weakSelf;
    cb.shown = [self, revenue] {
      auto me = self.lock();
      if (!me || me->destroyed_) return;
      if (me->onOpened) me->onOpened();
      // Revenue is converted to micro-units: 0.0125 * 1e6 gives 12500. Rounding matters because a
      // plain cast would cut a product that lands just under a whole number.
      if (me->onPaid) me->onPaid({static_cast<int64_t>(std::llround(revenue * 1e6)), "USD"});
    };
    // Passed on without the weak check of the other two, so the reward still arrives if the ad
    // object has been dropped meanwhile.
    cb.earned = std::move(earned);
    cb.closed = [self] {
      auto me = self.lock();
      if (me && !me->destroyed_ && me->onClosed) me->onClosed();
    };
    // A refused screen runs none of the callbacks in cb, which leaves onFailedToShow as the one
    // report.
    if (!rt->Present(screen, std::move(cb)) && onFailedToShow) onFailedToShow(kShowFailed);
  }

  void Destroy() override {
    // This silences the ad's own listeners but does not take down a screen already up; that stays
    // until it is closed.
    destroyed_ = true;
    onPaid = nullptr;
    onOpened = nullptr;
    onClosed = nullptr;
    onFailedToShow = nullptr;
  }

  // Set by the SDK right after construction.
  std::weak_ptr<StandInDirectAd> weakSelf;

 private:
  std::weak_ptr<StandInAdRuntime> rt_;
  StandInScreen::Kind kind_;
  bool used_ = false;
  bool destroyed_ = false;
};

class StandInDirectBanner : public DirectBanner {
 public:
  explicit StandInDirectBanner(std::weak_ptr<StandInAdRuntime> rt) : rt_(std::move(rt)) {}

  void Load() override {
    auto rt = rt_.lock();
    if (!rt) return;
    std::weak_ptr<StandInDirectBanner> self = weakSelf;
    // The timer captures weak pointers only. A shared one to the runtime would sit in the
    // runtime's own queue and keep it alive.
    rt->After(rt->settings().loadDelaySeconds, [self, rt = rt_] {
      auto me = self.lock();
      auto runtime = rt.lock();
      if (!me || !runtime || me->destroyed_) return;
      // A load that does not fill leaves loaded_ as it was, so a banner filled earlier stays
      // visible.
      if (runtime->DecideFill()) {
        me->loaded_ = true;
        if (me->onPaid) me->onPaid({static_cast<int64_t>(std::llround(runtime->settings().revenuePerImpression * 1e6)), "USD"});
        me->Sync();
      } else if (me->onLoadFailed) {
        me->onLoadFailed(kNoFill);
      }
    });
  }
  void Show() override {
    wanted_ = true;
    Sync();
  }
  void Hide() override {
    wanted_ = false;
    Sync();
  }
  void Destroy() override {
    destroyed_ = true;
    wanted_ = false;
    Sync();
    onLoadFailed = nullptr;
    onPaid = nullptr;
  }

  std::weak_ptr<StandInDirectBanner> weakSelf;

 private:
  // Works the visible state out afresh from all three flags, so Show may come before the fill: the
  // banner then appears when the load completes.
  void Sync() {
    if (auto rt = rt_.lock()) rt->directBannerShown = loaded_ && wanted_ && !destroyed_;
  }
  std::weak_ptr<StandInAdRuntime> rt_;
  bool loaded_ = false, wanted_ = false, destroyed_ = false;
};

}  // namespace

// --- Runtime --------------------------------------------------------------------------

StandInAdRuntime::StandInAdRuntime(StandInAdSettings settings)
    : settings_(std::move(settings)), random_(settings_.seed) {
  // Durations outside their range are pulled to the nearest end, so a negative one becomes 0.
  settings_.rewardedSeconds = std::clamp(settings_.rewardedSeconds, 0.0, StandInAdSettings::kLongestRewarded);
  settings_.closeDelaySeconds = std::clamp(settings_.closeDelaySeconds, 0.0, StandInAdSettings::kLongestCloseDelay);
}

void StandInAdRuntime::After(double seconds, std::function<void()> fn) {
  // A negative delay counts as 0. The growing seq_ breaks ties, so timers due at the same moment
  // run in the order they were added.
  timers_.push_back({now_ + std::max(0.0, seconds), seq_++, std::move(fn)});
}

void StandInAdRuntime::Advance(double seconds) {
  // The clock jumps to the end of the step before any timer runs. In Advance(1) from 0, a timer
  // due at 0.2 that asks for After(0.5) gets a due time of 1.5, not 0.7.
  now_ += std::max(0.0, seconds);
  // Due timers in order; ones they add that are already due run too.
  while (true) {
    auto due = std::min_element(timers_.begin(), timers_.end(), [](const Timer& a, const Timer& b) {
      return a.due < b.due || (a.due == b.due && a.seq < b.seq);
    });
    if (due == timers_.end() || due->due > now_) break;
    // Taken out and erased before the call, because fn may add timers and so invalidate the
    // iterator.
    std::function<void()> fn = std::move(due->fn);
    timers_.erase(due);
    if (fn) fn();
  }
  if (!screen_) return;
  screen_->elapsed += std::max(0.0, seconds);
  if (screen_->kind == StandInScreen::Kind::Rewarded && !screen_->rewardEarned &&
      screen_->elapsed >= screen_->rewardAfter) {
    // Marked first, so a screen pays its reward once. The callback may close the screen, which is
    // why nothing below it touches screen_.
    screen_->rewardEarned = true;
    if (auto earned = std::move(callbacks_.earned)) earned();
  }
}

bool StandInAdRuntime::DecideFill() {
  // Counted in all modes, so the place in the failure pattern depends on every decision made
  // before.
  const uint64_t n = loads_++;
  switch (settings_.mode) {
    case StandInMode::Fill: return true;
    case StandInMode::Fail: return false;
    case StandInMode::Config: break;
  }
  // A true entry means failure, and the pattern repeats: with true, false, false the loads 0, 3
  // and 6 fail and those between them fill. A pattern that is not empty overrides fillRate.
  if (!settings_.failurePattern.empty()) return !settings_.failurePattern[n % settings_.failurePattern.size()];
  // The draw lies in [0, 1), so a rate of 0 fills nothing and a rate of 1 fills everything.
  return std::uniform_real_distribution<double>(0.0, 1.0)(random_) < settings_.fillRate;
}

bool StandInAdRuntime::Present(StandInScreen screen, Callbacks callbacks) {
  // One screen at a time: a second is refused, not queued, and its callbacks are dropped.
  if (screen_ || settings_.mode == StandInMode::Fail) return false;
  screen.elapsed = 0;
  screen.rewardEarned = false;
  screen.closableAfter = screen.kind == StandInScreen::Kind::ConsentForm ? 0 : settings_.closeDelaySeconds;
  screen.rewardAfter = screen.kind == StandInScreen::Kind::Rewarded ? settings_.rewardedSeconds : 0;
  screen_ = screen;
  callbacks_ = std::move(callbacks);
  if (listener_) listener_(true);
  // Called through a local copy, because shown may lead to Close, which empties callbacks_ while
  // the function is still running.
  if (auto shown = callbacks_.shown) shown();
  return true;
}

bool StandInAdRuntime::ShowingFor(const std::string& network) const { return screen_ && screen_->network == network; }

bool StandInAdRuntime::CloseButtonShown() const {
  return screen_ && screen_->kind != StandInScreen::Kind::ConsentForm && screen_->elapsed >= screen_->closableAfter;
}

int StandInAdRuntime::SecondsUntilClose() const {
  if (!screen_) return 0;
  // Rounded up so that the countdown reaches 0 only when the wait is over: with a delay of 5 and
  // 3.2 elapsed, 1.8 is shown as 2.
  return static_cast<int>(std::ceil(std::max(0.0, screen_->closableAfter - screen_->elapsed)));
}

void StandInAdRuntime::TapClose() {
  if (!CloseButtonShown()) return;
  Close();
}

void StandInAdRuntime::AnswerConsent(bool agree) {
  if (!screen_ || screen_->kind != StandInScreen::Kind::ConsentForm) return;
  // Stored before Close, because the closed callback may ask for the consent status, which reads
  // this answer.
  consentAnswer = agree;
  Close();
}

void StandInAdRuntime::Close() {
  // The slot and its callbacks are cleared before closed runs, so that callback can present the
  // next screen at once. The listener hears false first, which keeps its true and false in order.
  Callbacks cb = std::move(callbacks_);
  callbacks_ = {};
  screen_.reset();
  if (listener_) listener_(false);
  if (cb.closed) cb.closed();
}

// --- Mediation --------------------------------------------------------------------------

void StandInMediationSdk::Initialize(std::function<void()> initialized) {
  rt_->After(kStartSeconds, std::move(initialized));
}

ImpressionData StandInMediationSdk::Impression(const std::string& unit, const char* format) const {
  return {kNetworkName, unit, format, rt_->settings().revenuePerImpression};
}

void StandInMediationSdk::LoadInterstitial(const std::string& unit) {
  // These lambdas capture this, so the SDK object must stay alive while one of its timers or
  // screens can still call back.
  rt_->After(rt_->settings().loadDelaySeconds, [this, unit] {
    if (rt_->DecideFill()) {
      interReady_[unit] = true;
      if (inter_.loaded) inter_.loaded(unit);
    } else if (inter_.loadFailed) {
      inter_.loadFailed(unit, kNoFill);
    }
  });
}

void StandInMediationSdk::ShowInterstitial(const std::string& unit) {
  // A unit that was never loaded gets a false entry here and ends in displayFailed.
  if (!interReady_[unit]) {
    if (inter_.displayFailed) inter_.displayFailed(unit, kShowFailed);
    return;
  }
  // Used up even if Present refuses the screen, so each attempt needs a load of its own.
  interReady_[unit] = false;
  StandInScreen screen;
  screen.kind = StandInScreen::Kind::Interstitial;
  screen.network = "mediation";
  StandInAdRuntime::Callbacks cb;
  cb.shown = [this, unit] {
    if (inter_.revenuePaid) inter_.revenuePaid(unit, Impression(unit, "INTER"));
  };
  cb.closed = [this, unit] {
    if (inter_.hidden) inter_.hidden(unit);
  };
  if (!rt_->Present(screen, std::move(cb)) && inter_.displayFailed) inter_.displayFailed(unit, kShowFailed);
}

void StandInMediationSdk::LoadRewarded(const std::string& unit) {
  rt_->After(rt_->settings().loadDelaySeconds, [this, unit] {
    if (rt_->DecideFill()) {
      rewReady_[unit] = true;
      if (rew_.loaded) rew_.loaded(unit);
    } else if (rew_.loadFailed) {
      rew_.loadFailed(unit, kNoFill);
    }
  });
}

void StandInMediationSdk::ShowRewarded(const std::string& unit) {
  if (!rewReady_[unit]) {
    if (rew_.displayFailed) rew_.displayFailed(unit, kShowFailed);
    return;
  }
  rewReady_[unit] = false;
  StandInScreen screen;
  screen.kind = StandInScreen::Kind::Rewarded;
  screen.network = "mediation";
  StandInAdRuntime::Callbacks cb;
  cb.shown = [this, unit] {
    if (rew_.revenuePaid) rew_.revenuePaid(unit, Impression(unit, "REWARDED"));
  };
  // Fired by Advance while the screen is still up, so rewardReceived comes before hidden. Closing
  // before the reward is due gives hidden alone.
  cb.earned = [this, unit] {
    if (rew_.rewardReceived) rew_.rewardReceived(unit);
  };
  cb.closed = [this, unit] {
    if (rew_.hidden) rew_.hidden(unit);
  };
  if (!rt_->Present(screen, std::move(cb)) && rew_.displayFailed) rew_.displayFailed(unit, kShowFailed);
}

void StandInMediationSdk::CreateBanner(const std::string& unit, const std::string&) {
  rt_->After(rt_->settings().loadDelaySeconds, [this, unit] {
    if (rt_->DecideFill()) {
      bannerLoaded_ = true;
      if (banner_.loaded) banner_.loaded(unit);
      if (banner_.revenuePaid) banner_.revenuePaid(unit, Impression(unit, "BANNER"));
    } else if (banner_.loadFailed) {
      banner_.loadFailed(unit, kNoFill);
    }
    // Recomputed after either outcome, so a ShowBanner that came before the fill takes effect now,
    // while a HideBanner in between keeps the banner down.
    rt_->mediationBannerShown = bannerLoaded_ && bannerWanted_;
  });
}

void StandInMediationSdk::ShowBanner(const std::string&) {
  bannerWanted_ = true;
  rt_->mediationBannerShown = bannerLoaded_;
}

void StandInMediationSdk::HideBanner(const std::string&) {
  bannerWanted_ = false;
  rt_->mediationBannerShown = false;
}

void StandInMediationSdk::CreateMRec(const std::string& unit, const std::string&) {
  rt_->After(rt_->settings().loadDelaySeconds, [this, unit] {
    if (rt_->DecideFill()) {
      mrecLoaded_ = true;
      if (mrec_.loaded) mrec_.loaded(unit);
    } else if (mrec_.loadFailed) {
      mrec_.loadFailed(unit, kNoFill);
    }
  });
}

void StandInMediationSdk::ShowMRec(const std::string& unit) {
  // A call before the fill is not remembered, unlike with the banner, so it must be repeated after
  // loaded. The mrecShown test stops repeated calls from paying twice; after HideMRec the next
  // show pays again.
  if (!mrecLoaded_ || rt_->mrecShown) return;
  rt_->mrecShown = true;
  if (mrec_.revenuePaid) mrec_.revenuePaid(unit, Impression(unit, "MREC"));
}

void StandInMediationSdk::HideMRec(const std::string&) { rt_->mrecShown = false; }

// --- Direct network -------------------------------------------------------------------------

void StandInDirectSdk::Initialize(std::function<void()> done) { rt_->After(kStartSeconds, std::move(done)); }

std::shared_ptr<DirectBanner> StandInDirectSdk::CreateBanner(const std::string&, const std::string&) {
  auto banner = std::make_shared<StandInDirectBanner>(rt_);
  // Load's timer reaches the banner through this pointer; left unset, the lock would fail and no
  // load would ever be answered.
  banner->weakSelf = banner;
  return banner;
}

void StandInDirectSdk::Load(StandInScreen::Kind kind, Loaded done) {
  std::weak_ptr<StandInAdRuntime> weak = rt_;
  rt_->After(rt_->settings().loadDelaySeconds, [weak, kind, done = std::move(done)] {
    auto rt = weak.lock();
    if (!rt || !done) return;
    if (!rt->DecideFill()) {
      done(nullptr, kNoFill);
      return;
    }
    auto ad = std::make_shared<StandInDirectAd>(weak, kind);
    // Needed before the ad is handed out, as its shown and closed reports go through this pointer.
    ad->weakSelf = ad;
    // This scope's hold on the ad ends right after the call, so done must keep the pointer if the
    // ad is to be shown.
    done(ad, {});
  });
}

void StandInDirectSdk::LoadInterstitial(const std::string&, Loaded done) {
  Load(StandInScreen::Kind::Interstitial, std::move(done));
}
void StandInDirectSdk::LoadRewarded(const std::string&, Loaded done) {
  Load(StandInScreen::Kind::Rewarded, std::move(done));
}
void StandInDirectSdk::LoadAppOpen(const std::string&, const std::string&, Loaded done) {
  Load(StandInScreen::Kind::AppOpen, std::move(done));
}

// --- Consent --------------------------------------------------------------------------------

namespace {

class StandInConsentForm : public ConsentForm {
 public:
  explicit StandInConsentForm(std::weak_ptr<StandInAdRuntime> rt) : rt_(std::move(rt)) {}
  void Show(ConsentDone closed) override {
    auto rt = rt_.lock();
    if (!rt) return;
    StandInScreen screen;
    screen.kind = StandInScreen::Kind::ConsentForm;
    screen.network = "consent";
    StandInAdRuntime::Callbacks cb;
    cb.closed = [closed] {
      if (closed) closed(std::nullopt);
    };
    // A refused form still answers its caller, with an error, so a flow waiting on closed can go
    // on.
    if (!rt->Present(screen, cb) && closed) closed(AdError{1, "Another screen is up"});
  }

 private:
  std::weak_ptr<StandInAdRuntime> rt_;
};

}  // namespace

void StandInConsentService::RequestConsentInfoUpdate(const ConsentRequest&, ConsentDone done) {
  rt_->After(kStartSeconds, [this, done = std::move(done)] {
    // Set before done runs, so a Status call from inside the callback no longer gets Unknown.
    updated_ = true;
    if (done) done(std::nullopt);
  });
}

ConsentStatus StandInConsentService::Status() const {
  if (!updated_) return ConsentStatus::Unknown;
  if (!rt_->settings().consentRequired) return ConsentStatus::NotRequired;
  // Either answer is an answer: the form is not asked again.
  return rt_->consentAnswer ? ConsentStatus::Obtained : ConsentStatus::Required;
}

void StandInConsentService::LoadForm(FormLoaded done) {
  std::weak_ptr<StandInAdRuntime> weak = rt_;
  // Forms bypass DecideFill, so they always load while the runtime lives and take no step in the
  // failure pattern.
  rt_->After(0.1, [weak, done = std::move(done)] {
    if (!done) return;
    if (!weak.lock()) return;
    done(std::make_shared<StandInConsentForm>(weak), std::nullopt);
  });
}

}  // namespace platform
