#pragma once
// The locks over content a rewarded ad opens: extra ambulances and levels,
// the siren, tyre and bandage packs, the new road and the new room. A lock is
// an overlay whose tap asks for a rewarded ad; the reward stores 1 under the
// lock's key, reports the unlock and removes the lock. A stored 1 is for
// good: a lock that finds its key at 1 removes itself at once.
//
// The seven kinds differ only in their key (their own object's name, or a
// fixed key named by GameManager), their event, when they look at the key
// again, and what a road or room lock continues after the reward.
#include <string>
#include <vector>

#include "engine/handle.h"
#include "engine/object.h"

namespace game {

class RewardedLock : public engine::Component {
 public:
  // The watch-video button.
  void WatchVideoAd();
  // What a tap on the lock does: the picture-only offer first, and
  // WatchVideoAd once the child confirms it. A lock already paid for opens.
  void OfferVideo();
  // The unlock step, run by the reward.
  void VideoWatches();
  // Removes the lock when its key is exactly 1.
  void CheckKey();
  // The key a whole pack shares; empty for a lock keyed by its own name.
  std::string PackKey() const { return FixedKey(); }

  void OnSceneStart() override {
    started_ = true;
    CheckKey();
  }
  void OnEnabled() override;
  bool WantsPointerEvents() const override { return false; }
  void DescribeFields(engine::Fields& f) override;

 protected:
  // Empty: the key is the object's own name.
  virtual std::string FixedKey() const { return {}; }
  virtual const char* EventName() const = 0;
  virtual bool ChecksWhenActivated() const { return true; }
  // The scene controller whose LoadTargetScene() continues after the reward.
  virtual const char* ContinuesScene() const { return nullptr; }

 private:
  std::string Key() const;
  bool started_ = false;
};

class RewAmbualnceLock : public RewardedLock {
  AC_COMPONENT(RewAmbualnceLock)

 public:
  // The ambulance gift stored the key: look again.
  void Recheck() { CheckKey(); }
  void DescribeFields(engine::Fields& f) override;

 protected:
  const char* EventName() const override { return "AmbulanceUnlocked"; }
  bool ChecksWhenActivated() const override { return false; }
};

class RewLevelsLock : public RewardedLock {
  AC_COMPONENT(RewLevelsLock)

 protected:
  const char* EventName() const override { return "LevelUnlocked"; }
  bool ChecksWhenActivated() const override { return false; }
};

class RewBandageLock : public RewardedLock {
  AC_COMPONENT(RewBandageLock)

 protected:
  std::string FixedKey() const override;
  const char* EventName() const override { return "BandageUnlocked"; }
};

class RewSirenLock : public RewardedLock {
  AC_COMPONENT(RewSirenLock)

 protected:
  std::string FixedKey() const override;
  const char* EventName() const override { return "SirenUnlocked"; }
};

class RewTyreLock : public RewardedLock {
  AC_COMPONENT(RewTyreLock)

 protected:
  std::string FixedKey() const override;
  const char* EventName() const override { return "TyreUnlocked"; }
};

class RewNewRoad : public RewardedLock {
  AC_COMPONENT(RewNewRoad)

 protected:
  std::string FixedKey() const override;
  const char* EventName() const override { return "RoadUnlocked"; }
  const char* ContinuesScene() const override { return "Garage"; }
};

class RewNewRoom : public RewardedLock {
  AC_COMPONENT(RewNewRoom)

 protected:
  std::string FixedKey() const override;
  const char* EventName() const override { return "RoomUnlocked"; }
  const char* ContinuesScene() const override { return "KidAccident"; }
};

// Names a scene's list of locks: object i becomes FirstNameOfRew + i, so
// locks keyed by their names get keys of their own. The order of the list is
// part of the stored keys and must never change.
class AdsUiManager : public engine::Component {
  AC_COMPONENT(AdsUiManager)

 public:
  std::vector<engine::Ref<engine::GameObject>> RewardedObjects;
  std::string FirstNameOfRew;

  void OnCreated() override;
  void DescribeFields(engine::Fields& f) override;
};

}  // namespace game
