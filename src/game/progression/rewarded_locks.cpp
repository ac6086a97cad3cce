#include "game/progression/rewarded_locks.h"

#include <exception>
#include <vector>

#include "engine/engine.h"
#include "engine/fields.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "game/ads/ad_keys.h"
#include "game/ads/admob.h"
#include "game/ads/ads_manager.h"
#include "game/analytics/ga_aanalytics.h"
#include "game/core/ad_hooks.h"
#include "game/core/game_manager.h"
#include "game/core/operations.h"

namespace game {
namespace {

// A pack is bought whole: every other lock of its key, shown or not, goes
// now, so none of its items keeps a padlock or needs a first tap to uncover.
void OpenPack(engine::Engine* e, const std::string& key) {
  if (!e) return;
  std::vector<engine::Ref<RewardedLock>> locks;
  for (engine::Scene* s : {e->currentScene(), &e->persistentScene()}) {
    if (!s) continue;
    s->ForEachObject([&](engine::GameObject& o) {
      for (RewardedLock* l : o.GetComponents<RewardedLock>())
        if (l->PackKey() == key) locks.emplace_back(l);
    });
  }
  for (const auto& ref : locks)
    if (RewardedLock* l = ref.Get()) l->CheckKey();
}

// The unlock step. It may run after the lock is gone (another path stored
// the key, the scene changed): a lock named by its object then stores
// nothing, a fixed key is stored anyway; the event goes out either way. Any
// failure ends the step quietly, keeping what is done.
void Unlock(const engine::Ref<RewardedLock>& lock, const std::string& fixedKey, const std::string& event,
            const char* continues, engine::Engine* engineOfLock) {
  try {
    GA_Aanalytics::CustomEvent(event);
    RewardedLock* live = lock.Get();
    const std::string key = !fixedKey.empty() ? fixedKey : live ? live->gameObject()->name : std::string();
    if (key.empty()) return;
    WriteStoredKey(key, 1);
    if (!fixedKey.empty()) OpenPack(live ? &live->engine() : engineOfLock, fixedKey);
    if (continues) {
      engine::Engine* e = live ? &live->engine() : engineOfLock;
      if (e) CallOperationOf(e->currentScene(), continues, "LoadTargetScene");
    }
    if ((live = lock.Get())) live->gameObject()->Destroy();
  } catch (const std::exception& ex) {
    engine::Log::Line(std::string("Unlock failed: ") + ex.what() + "; the game goes on");
  } catch (...) {
    engine::Log::Line("Unlock failed; the game goes on");
  }
}

}  // namespace

std::string RewardedLock::Key() const {
  const std::string fixed = FixedKey();
  return fixed.empty() ? gameObject()->name : fixed;
}

void RewardedLock::CheckKey() {
  if (IsDestroyed() || gameObject()->IsDestroyed()) return;
  if (ReadStoredKey(Key()) == 1) gameObject()->Destroy();
}

void RewardedLock::OnEnabled() {
  // The first look is at scene start, after the scene's names are given.
  if (ChecksWhenActivated() && started_) CheckKey();
}

void RewardedLock::WatchVideoAd() {
  // Another lock of the same pack may have been paid for since this one last
  // looked: then it opens without a second video.
  if (ReadStoredKey(Key()) == 1) {
    gameObject()->Destroy();
    return;
  }
  const engine::Ref<RewardedLock> self(this);
  AdsManager::Rewarded reward = [self, key = FixedKey(), event = std::string(EventName()), continues = ContinuesScene(),
                                 e = &engine()] { Unlock(self, key, event, continues, e); };
  if (ReadStoredKey(kMaxAdStopKey) != 0) {
    AdMob* admob = AdMob::_instance.Get();
    if (!admob) return;
    if (AdsManager* manager = AdsManager::instance.Get()) manager->_rewarded = std::move(reward);
    admob->ShowRewardAd();
    return;
  }
  if (AdsManager* manager = AdsManager::instance.Get()) manager->ShowRewardedAd(std::move(reward));
}

void RewardedLock::OfferVideo() {
  if (ReadStoredKey(Key()) == 1) {
    WatchVideoAd();
    return;
  }
  const engine::Ref<RewardedLock> self(this);
  OfferRewardedVideo([self] {
    if (RewardedLock* lock = self.Get()) lock->WatchVideoAd();
  });
}

void RewardedLock::VideoWatches() { Unlock(engine::Ref<RewardedLock>(this), FixedKey(), EventName(), ContinuesScene(), &engine()); }

void RewardedLock::DescribeFields(engine::Fields& f) {
  f.AddOperation("WatchVideoAd", [this] { WatchVideoAd(); });
  f.AddOperation("OfferVideo", [this] { OfferVideo(); });
  f.AddOperation("VideoWatches", [this] { VideoWatches(); });
}

void RewAmbualnceLock::DescribeFields(engine::Fields& f) {
  RewardedLock::DescribeFields(f);
  f.AddOperation("Recheck", [this] { Recheck(); });
}

std::string RewBandageLock::FixedKey() const { return GameManager::Instance().hasUnlockedBandagePack; }
std::string RewSirenLock::FixedKey() const { return GameManager::Instance().hasUnlockedSirenPack; }
std::string RewTyreLock::FixedKey() const { return GameManager::Instance().hasUnlockedTyresPack; }
std::string RewNewRoad::FixedKey() const { return GameManager::Instance().hasUnlockedNewRoad; }
std::string RewNewRoom::FixedKey() const { return GameManager::Instance().hasUnlockedNewRoom; }

void AdsUiManager::OnCreated() {
  for (size_t i = 0; i < RewardedObjects.size(); ++i)
    if (engine::GameObject* o = RewardedObjects[i].Get()) o->name = FirstNameOfRew + std::to_string(i);
}

void AdsUiManager::DescribeFields(engine::Fields& f) { f.Add("RewardedObjects", RewardedObjects); }

}  // namespace game
