#pragma once
// What every draggable tool shares: it follows the finger while it may be
// dragged, flies back into its holder (its parent) when let go, and knows
// its target area by the area's object name (or tag). Once it reaches the
// target it stops being a tool and runs its own sequence.
//
// Each tool class picks the common extras it wants in ToolExtras and states
// only its departures by overriding the hooks below. The tool object carries
// the tool's image, its trigger area and its hint animation.
#include <cstdint>
#include <string>

#include "engine/audio_clip.h"
#include "engine/handle.h"
#include "engine/hint_animation.h"
#include "engine/object.h"
#include "engine/trigger_area.h"
#include "engine/ui_canvas.h"
#include "engine/ui_image.h"
#include "game/interaction/home_flight.h"

namespace game {

// When a tool acts on its target: on the first overlap, or on every physics
// step of the overlap (rubbing, wiping).
enum class ToolOverlap : uint8_t { First, Continued };

enum class PickupSoundAt : uint8_t { Never, Touch, Lift };

struct ToolExtras {
  // On touch the holder becomes the last of its siblings, drawn above them.
  bool bringHolderToFront = false;
  PickupSoundAt pickupSound = PickupSoundAt::Never;
  // On touch show selectedForm and hide deselectedForm; on lift the reverse.
  bool swapForms = false;
  // After a match the tool's own trigger area and the target's go off.
  bool switchTriggersOff = false;
  // Overlaps count only while the finger is down on the tool.
  bool onlyWhileHeld = false;
  // Lift only puts the tool back at (0, 0): the holder keeps its scale and
  // the hint animation stays as it is.
  bool liftOnlyReturns = false;
  // Let go with the finger over the target, the tool arrives there even when
  // its own area (a sensor disc, a needle) is not over it yet.
  bool dropUnderFinger = false;
};

class StandardTool : public engine::Component {
 public:
  engine::Ref<engine::Canvas> canvas;
  engine::Ref<engine::GameObject> rectTransform;
  bool is_dragable = true;
  engine::Ref<engine::GameObject> selectedForm;
  engine::Ref<engine::GameObject> deselectedForm;
  int counter = 0;
  engine::Ref<engine::GameObject> target;

  const std::string& targetName() const { return targetName_; }
  bool matchesByTag() const { return byTag_; }
  ToolOverlap overlapMode() const { return overlap_; }
  const ToolExtras& extras() const { return extras_; }
  // True once the tool has reached its target on a first overlap.
  bool hasMatched() const { return matched_; }
  bool isHeld() const { return held_; }
  // On its way back into the holder after a drop that did nothing.
  bool flyingHome() const;
  // The tool holder: the parent that the scene shows, bounces and hides.
  engine::GameObject* holder() const;

  bool WantsPointerEvents() const override { return true; }
  bool IsDraggable() const override { return is_dragable; }
  // A tool that works on every step over its target rubs it.
  bool IsRubbing() const override { return overlap_ == ToolOverlap::Continued; }
  // Its target area, in play, is on `object` or around it.
  bool WorksAt(const engine::GameObject& object) const override;
  void OnCreated() override;
  void OnTouch(const engine::PointerEvent& e) override;
  void OnDrag(const engine::PointerEvent& e) override;
  void OnLift(const engine::PointerEvent& e) override;
  void OnOverlapBegin(engine::TriggerArea& other) override;
  void OnOverlapStay(engine::TriggerArea& other) override;

 protected:
  // The target's area while it takes the tool (shown, area on); null otherwise.
  engine::TriggerArea* OpenTarget() const;
  StandardTool(std::string targetName, ToolOverlap overlap, ToolExtras extras, bool targetIsTag = false);

  // Departures, each run after the standard step and the chosen extras.
  virtual void Touched() {}     // touch while draggable
  virtual void Lifted() {}      // lift while draggable
  virtual void AnyLift() {}     // every lift, draggable or not
  virtual void Matched(engine::TriggerArea& /*area*/) {}      // first overlap with the target
  virtual void Overlapping(engine::TriggerArea& /*area*/) {}  // each step over the target (Continued)

  engine::HintAnimation* hint() const;
  engine::Image* image() const;
  engine::TriggerArea* ownArea() const;
  // The standard match: no longer draggable, hint off, no more touches.
  void StopBeingDraggable();
  // Back to (0, 0) in the holder, ending any move of the tool under way.
  void ReturnToHolder();
  // The way home of a tool let go where it does nothing: a short flight to
  // (0, 0), with a soft sound when it had been carried away from the holder
  // (a nudge stays quiet) unless the tool says so with a sound of its own.
  void FlyBackToHolder(bool softSound = true);
  // The same for a tool whose home is a place in the world, not its holder.
  void FlyBackTo(engine::Vec3 worldHome);
  // For tools with their own touch and lift: the finger holds the tool now
  // (a flight home ends where the tool is), and lets go.
  void TakeHold();
  void LetGo() {
    held_ = false;
    carrySound_.reset();
  }
  // Starts the looping `clip` that goes with holding the tool, from its
  // touch: at once under a finger, but a touch that the tap-to-place assist
  // may leave picked, waiting for the tap on its place, keeps it for the
  // carry's first move (a pick let go uncarried plays none). The tool stops
  // the clip itself at its lift, as ever.
  void PlayWhileCarried(const engine::ClipRef& clip);
  // False for an overlap that is to count for nothing because the tool is
  // flying home; an overlap that began in flight comes to OnOverlapBegin
  // once the child holds the tool over that area again.
  bool OverlapCounts(engine::TriggerArea& other, bool began);
  // Logs that the tool has done what the child brought it for (its match, or
  // for a rubbing tool the moment the work is finished).
  void ReportArrival(const engine::GameObject& area) const;
  bool IsTarget(const engine::TriggerArea& area) const;
  // For a tool that works more than once: its next arrival counts again.
  void ClearMatch() { matched_ = false; }

 private:
  void ArriveUnderFinger(engine::Vec2 pixel);
  std::string targetName_;
  ToolOverlap overlap_;
  ToolExtras extras_;
  bool byTag_;
  bool matched_ = false;
  bool held_ = false;
  // The loop waiting for the carry's first move; null when none waits.
  engine::ClipRef carrySound_;
  HomeFlight flight_;
};

// Shows or hides the point indicator that a target area names in its GenRef.
void ShowPointIndicator(engine::GameObject* area, bool shown);
// Switches the trigger area of `object` on or off, if it has one.
void SetTriggerEnabled(engine::GameObject* object, bool enabled);

}  // namespace game
