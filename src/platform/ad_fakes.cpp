/*
 * Records calls as text in the order they come, keeps the callbacks it is handed, and leaves their
 * delivery to whoever drives the fake. In the mediation part the loads note a unit and the Close
 * calls report on that unit. In the direct part loads wait in pending until CompleteLoad answers
 * one, and the ad it makes writes back into the call list and showing flag of its SDK. The consent
 * part differs: it answers inside the request itself.
 */
#include "platform/ad_fakes.h"

#include <stdexcept>

namespace platform {
namespace {

// Searching backwards from position 0 can match only at the start. For "ShowBanner a" and
// "ShowMRec a", the prefix "Show" counts 2 and "ShowBanner" counts 1; an empty prefix counts every
// call.
int CountPrefix(const std::vector<std::string>& calls, const std::string& prefix) {
  int n = 0;
  for (const std::string& c : calls)
    if (c.rfind(prefix, 0) == 0) ++n;
  return n;
}

}  // namespace

// --- Mediation ------------------------------------------------------------------

void FakeMediationSdk::SetSdkKey(const std::string& key) {
  calls.push_back("SetSdkKey");
  lastSdkKey = key;
}
void FakeMediationSdk::Initialize(std::function<void()> done) {
  calls.push_back("Initialize");
  initialized = std::move(done);
}
void FakeMediationSdk::SubscribeInterstitial(InterstitialEvents events) {
  calls.emplace_back("SubscribeInterstitial");
  interstitial = std::move(events);
}
void FakeMediationSdk::LoadInterstitial(const std::string& unit) {
  calls.push_back("LoadInterstitial " + unit);
  // The unit is noted here and not in ShowInterstitial, so CloseInterstitial names the unit loaded
  // last. Loading leaves interstitialReady alone; that answer is set by hand.
  interstitialUnit = unit;
}
bool FakeMediationSdk::IsInterstitialReady(const std::string&) { return interstitialReady; }
void FakeMediationSdk::ShowInterstitial(const std::string& unit) {
  calls.push_back("ShowInterstitial " + unit);
  // Thrown after the call is recorded but before any state changes: the attempt can be counted,
  // while interstitialReady and showing keep their values.
  if (throwOnShow) throw std::runtime_error("show failed inside the SDK");
  interstitialReady = false;
  showing = true;
}
void FakeMediationSdk::SubscribeRewarded(RewardedEvents events) {
  calls.emplace_back("SubscribeRewarded");
  rewarded = std::move(events);
}
void FakeMediationSdk::LoadRewarded(const std::string& unit) {
  calls.push_back("LoadRewarded " + unit);
  rewardedUnit = unit;
}
bool FakeMediationSdk::IsRewardedReady(const std::string&) { return rewardedReady; }
void FakeMediationSdk::ShowRewarded(const std::string& unit) {
  calls.push_back("ShowRewarded " + unit);
  if (throwOnShow) throw std::runtime_error("show failed inside the SDK");
  rewardedReady = false;
  showing = true;
}
void FakeMediationSdk::SubscribeBanner(BannerEvents events) {
  calls.push_back("SubscribeBanner");
  banner = std::move(events);
}
void FakeMediationSdk::CreateBanner(const std::string& unit, const std::string& position) {
  calls.push_back("CreateBanner " + unit + " " + position);
}
void FakeMediationSdk::SetBannerBackgroundColor(const std::string&, uint32_t rgba) {
  // The colour is written in decimal, so 0x000000FF is recorded as 255.
  calls.push_back("SetBannerBackgroundColor " + std::to_string(rgba));
}
void FakeMediationSdk::ShowBanner(const std::string& unit) { calls.push_back("ShowBanner " + unit); }
void FakeMediationSdk::HideBanner(const std::string& unit) { calls.push_back("HideBanner " + unit); }
void FakeMediationSdk::SubscribeMRec(MRecEvents events) {
  calls.push_back("SubscribeMRec");
  mrec = std::move(events);
}
void FakeMediationSdk::CreateMRec(const std::string& unit, const std::string& position) {
  calls.push_back("CreateMRec " + unit + " " + position);
}
void FakeMediationSdk::ShowMRec(const std::string& unit) { calls.push_back("ShowMRec " + unit); }
void FakeMediationSdk::HideMRec(const std::string& unit) { calls.push_back("HideMRec " + unit); }
void FakeMediationSdk::SetMuted(bool muted) { calls.push_back(std::string("SetMuted ") + (muted ? "1" : "0")); }

void FakeMediationSdk::FinishInitialize() {
  // Moved out of the field before it runs, so the callback may call Initialize again without
  // replacing the function being executed.
  if (auto done = std::move(initialized)) done();
}

void FakeMediationSdk::CloseInterstitial() {
  // Lowered before the notification, so a listener that asks IsShowingFullScreenAd from inside
  // hidden gets false.
  showing = false;
  if (interstitial.hidden) interstitial.hidden(interstitialUnit);
}

void FakeMediationSdk::CloseRewarded(bool earned) {
  showing = false;
  if (earned && rewarded.rewardReceived) rewarded.rewardReceived(rewardedUnit);
  if (rewarded.hidden) rewarded.hidden(rewardedUnit);
}

int FakeMediationSdk::Count(const std::string& prefix) const { return CountPrefix(calls, prefix); }

// --- Direct network -------------------------------------------------------------------

void FakeDirectAd::Show(std::function<void()> earned) {
  // The ad reaches its SDK through a plain pointer, so the FakeDirectSdk must outlive every use of
  // Show, Close and Destroy.
  sdk_->calls.push_back("Show " + kind);
  ++shows;
  earnedCallback = std::move(earned);
  sdk_->showing = true;
  // Comes last, so the listener already finds showing set and this show counted.
  if (onOpened) onOpened();
}

void FakeDirectAd::Destroy() {
  sdk_->calls.push_back("Destroy " + kind);
  destroyed = true;
  // Dropping the listeners is what keeps them silent afterwards: a later Close still lowers
  // showing but finds no onClosed to call.
  onPaid = nullptr;
  onOpened = nullptr;
  onClosed = nullptr;
  onFailedToShow = nullptr;
}

void FakeDirectAd::Close(bool earned) {
  sdk_->showing = false;
  if (earned && earnedCallback) earnedCallback();
  if (onClosed) onClosed();
}

void FakeDirectSdk::Initialize(std::function<void()> done) {
  calls.push_back("Initialize");
  initialized = std::move(done);
}

std::shared_ptr<DirectBanner> FakeDirectSdk::CreateBanner(const std::string& unit, const std::string& position) {
  calls.push_back("CreateBanner " + unit + " " + position);
  // The list shares ownership, so a banner can still be inspected after the caller has let go of
  // it.
  banners.push_back(std::make_shared<FakeDirectBanner>());
  return banners.back();
}

void FakeDirectSdk::LoadInterstitial(const std::string& unit, Loaded done) {
  calls.push_back("LoadInterstitial " + unit);
  pending.push_back({"interstitial", unit, std::move(done)});
}

void FakeDirectSdk::LoadRewarded(const std::string& unit, Loaded done) {
  calls.push_back("LoadRewarded " + unit);
  pending.push_back({"rewarded", unit, std::move(done)});
}

void FakeDirectSdk::LoadAppOpen(const std::string& unit, const std::string& orientation, Loaded done) {
  calls.push_back("LoadAppOpen " + unit + " " + orientation);
  pending.push_back({"app-open", unit, std::move(done)});
}

void FakeDirectSdk::FinishInitialize() {
  if (auto done = std::move(initialized)) done();
}

std::shared_ptr<FakeDirectAd> FakeDirectSdk::CompleteLoad(const std::string& kind, bool fills) {
  for (auto it = pending.begin(); it != pending.end(); ++it) {
    if (it->kind != kind) continue;
    // The callback is taken out and its entry erased before it runs, because it may ask for
    // another load, and a push_back into pending could invalidate the iterator.
    Loaded done = std::move(it->done);
    pending.erase(it);
    std::shared_ptr<FakeDirectAd> ad;
    if (fills) ad = std::make_shared<FakeDirectAd>(*this, kind);
    // Exactly one outcome is reported: an ad with a default error, or a null ad with code 3.
    if (done) done(ad, fills ? AdError{} : AdError{3, "No fill."});
    return ad;
  }
  return nullptr;
}

int FakeDirectSdk::Pending(const std::string& kind) const {
  int n = 0;
  for (const PendingLoad& p : pending)
    if (p.kind == kind) ++n;
  return n;
}

int FakeDirectSdk::Count(const std::string& prefix) const { return CountPrefix(calls, prefix); }

// --- Consent ------------------------------------------------------------------------

void FakeConsentService::RequestConsentInfoUpdate(const ConsentRequest& request, ConsentDone done) {
  requests.push_back(request);
  // Answered before the request returns; an empty updateError means success.
  if (done) done(updateError);
}

void FakeConsentService::LoadForm(FormLoaded done) {
  // Counted even when there is no callback. Successful loads hand out the same form object, so its
  // shows add up across them.
  ++formLoads;
  if (!done) return;
  if (loadError)
    done(nullptr, loadError);
  else
    done(form, std::nullopt);
}

}  // namespace platform
