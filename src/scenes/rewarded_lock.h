#pragma once
// The overlay of a rewarded lock: a dim cover over the locked content that
// takes every touch, a padlock and the pulsing watch-video badge. A tap
// anywhere on it asks for the rewarded ad; the reward removes the overlay.
#include <string>

#include "engine/math.h"
#include "engine/object.h"
#include "game/progression/rewarded_locks.h"

namespace scenes {

enum class LockKind { Ambulance, Level, Bandage, Siren, Tyre, NewRoad, NewRoom };

// The lock behaviour of `kind` on `object`.
game::RewardedLock* AddLockBehaviour(engine::GameObject* object, LockKind kind);

// A lock of `kind` named `name` (its key, for ambulance and level locks) at
// `at` under `parent`, covering `size` canvas units; the last child, so it
// lies over what it covers.
engine::GameObject* AddRewardedLock(engine::GameObject* parent, LockKind kind, const std::string& name,
                                    engine::Vec2 size, engine::Vec2 at = {});

}  // namespace scenes
