/*
 * Holds the action behind a rewarded video until the player accepts or declines. The hooks
 * installed in OnCreated bring offers in, and watch_ doubles as the state: an offer is open
 * exactly while it holds a callable. An empty callable therefore shows the panel without counting
 * as an offer, and both buttons ignore it.
 */
#include "game/ads/rewarded_offer.h"

#include <utility>

#include "engine/engine.h"
#include "engine/fields.h"
#include "engine/log.h"
#include "game/core/ad_hooks.h"
#include "game/core/sfx_vfx_manager.h"

namespace game {

void RewardedOffer::OnCreated() {
  if (!engine::RegisterInstance(instance, this)) return;
  GameAdHooks().offerRewarded = [](std::function<void()> watch) {
    if (RewardedOffer* o = instance.Get()) o->Offer(std::move(watch));
  };
  GameAdHooks().declineOffer = [] {
    RewardedOffer* o = instance.Get();
    // Returns false when no offer is open, so the caller can tell whether the decline was used.
    if (!o || !o->isOffering()) return false;
    o->OnClickDecline();
    return true;
  };
  Hide();
}

void RewardedOffer::OnDestroyed() {
  // A copy that lost the registration must not clear the hooks of the registered one.
  if (instance.Get() == this || !instance) {
    GameAdHooks().offerRewarded = nullptr;
    GameAdHooks().declineOffer = nullptr;
  }
}

void RewardedOffer::Offer(std::function<void()> watch) {
  watch_ = std::move(watch);
  if (engine::GameObject* p = panel.Get()) p->SetActive(true);
  engine::Log::Event({{"kind", "rewarded-offer"}, {"action", "shown"}});
}

bool RewardedOffer::isOffering() const { return static_cast<bool>(watch_); }

void RewardedOffer::Hide() {
  watch_ = nullptr;
  if (engine::GameObject* p = panel.Get()) p->SetActive(false);
}

void RewardedOffer::OnClickWatch() {
  if (!isOffering()) return;
  // Taken out before Hide, which clears watch_. Running it last also lets it open a new offer
  // without that offer being hidden again.
  std::function<void()> watch = std::exchange(watch_, nullptr);
  Hide();
  PlayClickSound();
  engine::Log::Event({{"kind", "rewarded-offer"}, {"action", "confirmed"}});
  watch();
}

void RewardedOffer::OnClickDecline() {
  if (!isOffering()) return;
  Hide();
  PlayClickSound();
  engine::Log::Event({{"kind", "rewarded-offer"}, {"action", "declined"}});
}

void RewardedOffer::DescribeFields(engine::Fields& f) {
  f.Add("panel", panel);
  f.AddOperation("OnClickWatch", [this] { OnClickWatch(); });
  f.AddOperation("OnClickDecline", [this] { OnClickDecline(); });
}

}  // namespace game
