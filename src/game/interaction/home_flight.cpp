/*
 * Flies a dropped tool home with a short tween and remembers trigger areas whose overlap began on
 * the way. ToLocal and ToWorld each end the earlier flight, empty that memory and start anew. Stop
 * ends the flight but leaves the memory, so that after a catch the tool's overlap handling can
 * still ask TakeSkipped about those areas. The free functions decide whether a drop was far enough
 * from home for the soft sound.
 */
#include "game/interaction/home_flight.h"

#include <algorithm>
#include <cmath>

#include "engine/engine.h"
#include "game/core/sfx_vfx_manager.h"

namespace game {
namespace {

constexpr float kNudgeWithin = 40.f;  // canvas units

}  // namespace

void HomeFlight::Started(engine::TweenId id) { id_ = id; }

// Let go under the pause panel, where nothing moves, the tool is home at once
// rather than left hanging where the finger was. The flight's end puts it
// exactly home, without the last step's rounding.
void HomeFlight::ToLocal(engine::GameObject& object, engine::Vec3 home) {
  engine::Engine& engine = object.engine();
  Stop(engine.tweens());
  skipped_.clear();
  if (engine.clock().timeScale() <= 0.f) {
    object.localPosition = home;
    return;
  }
  // The end callback finds the object through this handle, so an object freed by then is passed
  // over.
  const engine::Ref<engine::GameObject> self(&object);
  Started(engine.tweens().LocalMove(&object, home, {.duration = kSeconds, .ease = kEase, .onComplete = [self, home] {
    if (engine::GameObject* o = self.Get()) o->localPosition = home;
  }}));
}

void HomeFlight::ToWorld(engine::GameObject& object, engine::Vec3 home) {
  engine::Engine& engine = object.engine();
  Stop(engine.tweens());
  skipped_.clear();
  if (engine.clock().timeScale() <= 0.f) {
    object.SetPosition(home);
    return;
  }
  const engine::Ref<engine::GameObject> self(&object);
  Started(engine.tweens().Move(&object, home, {.duration = kSeconds, .ease = kEase, .onComplete = [self, home] {
    if (engine::GameObject* o = self.Get()) o->SetPosition(home);
  }}));
}

void HomeFlight::Stop(engine::Tweens& tweens) {
  if (id_ != 0) tweens.Kill(id_);
  id_ = 0;
}

bool HomeFlight::SkipInFlight(const engine::Tweens& tweens, engine::TriggerArea& area) {
  if (!flying(tweens)) return false;
  if (!TakeSkipped(area)) skipped_.emplace_back(&area);
  return true;
}

bool HomeFlight::TakeSkipped(const engine::TriggerArea& area) {
  const auto it = std::find_if(skipped_.begin(), skipped_.end(),
                               [&](const engine::Ref<engine::TriggerArea>& a) { return a.Get() == &area; });
  if (it == skipped_.end()) return false;
  skipped_.erase(it);
  return true;
}

// The limit itself counts as carried: an offset of (24, 32) has length 40 and gives true.
bool CarriedAway(engine::Vec2 offset) { return std::hypot(offset.x, offset.y) >= kNudgeWithin; }

bool CarriedAwayFrom(const engine::GameObject& object, engine::Vec3 home, const engine::Canvas* canvas) {
  if (!canvas) canvas = engine::Canvas::Of(&object);
  const float worldPerUnit = canvas ? canvas->gameObject()->LossyScale().x : 0.f;
  // With no canvas, or one scaled to zero, there is no unit to measure in and the answer is a
  // nudge. At 0.01 world units per canvas unit, 0.5 away is 50 units, so carried away.
  if (!(worldPerUnit > 0.f)) return false;
  const engine::Vec3 away = object.Position() - home;
  return CarriedAway({away.x / worldPerUnit, away.y / worldPerUnit});
}

void PlaySoftSound() {
  if (SFX_VFXManager* sfx = SFX_VFXManager::instance.Get()) sfx->PlayWrongDragSound();
}

}  // namespace game
