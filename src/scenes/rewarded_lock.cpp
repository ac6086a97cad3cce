#include "scenes/rewarded_lock.h"

#include <algorithm>

#include "engine/hint_animation.h"
#include "engine/ui_button.h"
#include "engine/ui_image.h"
#include "scenes/ui_parts.h"

namespace scenes {

game::RewardedLock* AddLockBehaviour(engine::GameObject* object, LockKind kind) {
  switch (kind) {
    case LockKind::Ambulance: return object->AddComponent<game::RewAmbualnceLock>();
    case LockKind::Level: return object->AddComponent<game::RewLevelsLock>();
    case LockKind::Bandage: return object->AddComponent<game::RewBandageLock>();
    case LockKind::Siren: return object->AddComponent<game::RewSirenLock>();
    case LockKind::Tyre: return object->AddComponent<game::RewTyreLock>();
    case LockKind::NewRoad: return object->AddComponent<game::RewNewRoad>();
    case LockKind::NewRoom: return object->AddComponent<game::RewNewRoom>();
  }
  return nullptr;
}

engine::GameObject* AddRewardedLock(engine::GameObject* parent, LockKind kind, const std::string& name,
                                    engine::Vec2 size, engine::Vec2 at) {
  engine::GameObject* lock = Picture(parent, name, "lock_cover.svg", at, size, /*touchable=*/true);
  // The cover stretches over whatever shape it locks.
  lock->GetComponent<engine::Image>()->preserveAspect = false;
  const engine::Ref<game::RewardedLock> behaviour(AddLockBehaviour(lock, kind));
  lock->AddComponent<engine::Button>()->AddListener([behaviour] {
    if (game::RewardedLock* l = behaviour.Get()) l->OfferVideo();
  });
  lock->AddComponent<PressBounce>();
  // The video badge in the middle, the padlock on its corner; both at least
  // a finger's size, however small the cover.
  // The whole cover takes the tap, so the badges can stay small and let
  // what is locked show: the video badge low in the middle, the padlock at
  // the top corner.
  const float side = std::min(size.x, size.y);
  const float badge = side * 0.4f;
  engine::GameObject* video =
      Picture(lock, "WatchVideo", "watch_video.svg", {0, -size.y * 0.5f + badge * 0.6f}, {badge, badge});
  video->AddComponent<engine::HintAnimation>(engine::HintKind::Pulse);
  const float pad = side * 0.28f;
  Picture(lock, "Padlock", "lock_badge.svg", {size.x * 0.5f - pad * 0.6f, size.y * 0.5f - pad * 0.6f}, {pad, pad});
  return lock;
}

}  // namespace scenes
