#pragma once
// A tool let go where it does nothing flies home along a short eased move
// instead of jumping there, so the child sees where it lives. On its way home
// it is not at work: an area it crosses counts for nothing (no match, no
// sound, no step). A touch on it ends the flight where it is, and the child
// holds it from there; an area it was over by then counts as soon as it is
// held again. The move belongs to the tool's object, so a tool freed mid-way
// (a scene switch, the step's end) takes its flight with it.
#include <vector>

#include "engine/handle.h"
#include "engine/math.h"
#include "engine/object.h"
#include "engine/trigger_area.h"
#include "engine/tween.h"
#include "engine/ui_canvas.h"

namespace game {

class HomeFlight {
 public:
  static constexpr float kSeconds = 0.3f;
  static constexpr engine::Ease kEase = engine::Ease::OutCubic;

  // Flies `object` to `home`, a local position (anchored, in its holder).
  void ToLocal(engine::GameObject& object, engine::Vec3 home);
  // Flies `object` to `home`, a world position.
  void ToWorld(engine::GameObject& object, engine::Vec3 home);
  // Ends a flight under way where the object is now.
  void Stop(engine::Tweens& tweens);
  bool flying(const engine::Tweens& tweens) const { return tweens.IsRunning(id_); }

  // An overlap that began in flight: true when it is to be skipped (and is
  // kept to count later).
  bool SkipInFlight(const engine::Tweens& tweens, engine::TriggerArea& area);
  // True once for an area whose overlap began in flight and goes on now:
  // it is to be taken as beginning now.
  bool TakeSkipped(const engine::TriggerArea& area);

 private:
  void Started(engine::TweenId id);
  engine::TweenId id_ = 0;
  std::vector<engine::Ref<engine::TriggerArea>> skipped_;
};

// True when an object at `offset` canvas units from its home was carried
// away, not only nudged: its flight home says so with the soft sound.
bool CarriedAway(engine::Vec2 offset);
// The same for `object` now and its `home` in the world, measured in the
// units of `canvas` (its own canvas when null).
bool CarriedAwayFrom(const engine::GameObject& object, engine::Vec3 home, const engine::Canvas* canvas);
// The soft sound of a touch or a drop that did nothing.
void PlaySoftSound();

}  // namespace game
