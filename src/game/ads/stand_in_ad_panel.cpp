#include "game/ads/stand_in_ad_panel.h"

#include <algorithm>
#include <string>
#include <utility>

#include "engine/audio_system.h"
#include "engine/engine.h"
#include "engine/fields.h"
#include "engine/log.h"
#include "game/core/ui_manager.h"

namespace game {

void StandInAdPanel::Attach(std::shared_ptr<platform::StandInAdRuntime> runtime) {
  // Held weakly, so the panel does not extend the runtime's life; once it has gone, Sync hides the
  // panels.
  runtime_ = runtime;
  if (!runtime) return;
  engine::Ref<StandInAdPanel> self(this);
  runtime->SetScreenListener([self](bool up) {
    if (StandInAdPanel* p = self.Get()) p->OnScreen(up);
  });
}

void StandInAdPanel::OnCreated() { Sync(); }

void StandInAdPanel::OnScreen(bool up) {
  engine::Engine& e = engine();
  auto& audio = e.System<engine::AudioSystem>();
  const platform::StandInAdRuntime* rt = runtime();
  const bool fullScreenAd = rt && rt->screen() && rt->screen()->kind != platform::StandInScreen::Kind::ConsentForm;
  // frozen_ makes this run once per freeze. A second "up" would otherwise save the zero time scale
  // and volume set below, and closing would restore silence and a stopped clock.
  if (up && !frozen_) {
    savedTimeScale_ = e.clock().timeScale();
    savedVolume_ = audio.masterVolume();
    e.clock().SetTimeScale(0.f);
    audio.SetMasterVolume(0.f);
    frozen_ = true;
    engine::Log::Event({{"kind", "ad"}, {"action", "on-screen"}});
    // The consent form freezes the game as well but sends no pause, so this remembers whether a
    // resume is owed.
    pausedApp_ = fullScreenAd;
    if (pausedApp_) e.NotifyAppPaused();
    if (rt && rt->screen() && !fullScreenAd) AskForAGrownUp();
  } else if (!up && frozen_) {
    frozen_ = false;
    // With a saved volume of 0.8 and a sound setting of 0.5, the volume comes back at 0.5; with
    // the setting at 0 it stays silent.
    e.clock().SetTimeScale(savedTimeScale_);
    // Never louder than the sound setting, whatever was playing before.
    audio.SetMasterVolume(std::min(savedVolume_, SoundSettingVolume()));
    engine::Log::Event({{"kind", "ad"}, {"action", "closed"}});
    // Sent after clock and volume are restored, so resume handlers see the game running. The flag
    // is cleared before the call.
    if (std::exchange(pausedApp_, false)) e.NotifyAppResumed();
  }
  Sync();
}

void StandInAdPanel::AskForAGrownUp() {
  ParentalGate* gate = consentGate.Get();
  if (!gate) return;
  const engine::Ref<StandInAdPanel> self(this);
  auto refuse = [self] {
    if (StandInAdPanel* p = self.Get()) p->OnClickConsent(false);
  };
  // Passing the check does nothing by itself: the consent dialog then waits for its own buttons.
  // If Ask returns false, the form is refused at once.
  if (!gate->Ask([] {}, refuse)) refuse();
}

void StandInAdPanel::OnUpdate(float) {
  // Needs the unscaled delta: the time scale is 0 while a screen is up, and a scaled one would
  // never move the countdown.
  if (auto rt = runtime_.lock()) rt->Advance(engine().clock().unscaledDeltaTime());
  Sync();
}

void StandInAdPanel::Sync() {
  auto rt = runtime_.lock();
  const platform::StandInScreen* screen = rt ? rt->screen() : nullptr;
  using Kind = platform::StandInScreen::Kind;
  const bool consent = screen && screen->kind == Kind::ConsentForm;
  const bool ad = screen && !consent;
  if (auto* p = screenPanel.Get()) p->SetActive(ad);
  if (auto* c = consentDialog.Get()) c->SetActive(consent);
  if (auto* a = interstitialArt.Get()) a->SetActive(ad && screen->kind != Kind::Rewarded);
  if (auto* a = rewardedArt.Get()) a->SetActive(ad && screen->kind == Kind::Rewarded);
  // Close button and countdown exclude each other: an ad shows the countdown until the runtime
  // allows closing, then the button.
  const bool closable = rt && rt->CloseButtonShown();
  if (auto* b = closeBtn.Get()) b->SetActive(ad && closable);
  if (auto* t = countdown.Get()) {
    t->gameObject()->SetActive(ad && !closable);
    t->text = rt ? std::to_string(rt->SecondsUntilClose()) : "";
  }
  if (auto* s = bannerStrip.Get()) s->SetActive(rt && (rt->mediationBannerShown || rt->directBannerShown));
  // The big banner stands in the place each scene's chrome keeps for it.
  if (engine::Scene* scene = engine().currentScene())
    if (engine::GameObject* place = scene->Find("UiChrome/BigBannerPlace"))
      place->SetActive(rt && rt->mrecShown);
}

void StandInAdPanel::OnClickClose() {
  if (auto rt = runtime_.lock()) rt->TapClose();
  Sync();
}

// The refusal from AskForAGrownUp also comes through here, so it takes effect only when the gate
// is no longer asking.
void StandInAdPanel::OnClickConsent(bool agree) {
  // The answers are for the grown-up who passed the check.
  if (ParentalGate* gate = consentGate.Get(); gate && gate->isAsking()) return;
  if (auto rt = runtime_.lock()) rt->AnswerConsent(agree);
  Sync();
}

void StandInAdPanel::DescribeFields(engine::Fields& f) {
  f.Add("screenPanel", screenPanel);
  f.Add("interstitialArt", interstitialArt);
  f.Add("rewardedArt", rewardedArt);
  f.Add("closeBtn", closeBtn);
  f.Add("countdown", countdown);
  f.Add("consentDialog", consentDialog);
  f.Add("bannerStrip", bannerStrip);
  f.Add("consentGate", consentGate, /*optional=*/true);
  f.AddOperation("OnClickClose", [this] { OnClickClose(); });
}

}  // namespace game
