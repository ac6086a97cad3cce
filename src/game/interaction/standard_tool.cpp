/*
 * Takes a tool through touch, drag and lift and decides when an overlap with its target counts. A
 * touch ends a flight home, a drag follows the finger, and a lift sends a tool that is still
 * draggable back to its holder. Overlaps pass through OverlapCounts first, which refuses them
 * during a flight. A first match clears is_dragable, so the lift after it no longer sends the tool
 * home. The hooks run after the shared steps of their event.
 */
#include "game/interaction/standard_tool.h"

#include <utility>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/pointer_input.h"
#include "engine/ui_screen.h"
#include "game/core/gen_ref.h"
#include "game/core/sfx_vfx_manager.h"

namespace game {
namespace {

void PlayPickup() {
  if (SFX_VFXManager* sfx = SFX_VFXManager::instance.Get()) sfx->PlayPickupSound();
}

void SetShown(const engine::Ref<engine::GameObject>& object, bool shown) {
  if (engine::GameObject* o = object.Get()) o->SetActive(shown);
}

}  // namespace

StandardTool::StandardTool(std::string targetName, ToolOverlap overlap, ToolExtras extras, bool targetIsTag)
    : targetName_(std::move(targetName)), overlap_(overlap), extras_(extras), byTag_(targetIsTag) {}

engine::GameObject* StandardTool::holder() const { return gameObject() ? gameObject()->Parent() : nullptr; }
engine::HintAnimation* StandardTool::hint() const { return gameObject()->GetComponent<engine::HintAnimation>(); }
engine::Image* StandardTool::image() const { return gameObject()->GetComponent<engine::Image>(); }
engine::TriggerArea* StandardTool::ownArea() const { return gameObject()->GetComponent<engine::TriggerArea>(); }

void StandardTool::OnCreated() { rectTransform = gameObject(); }

void StandardTool::OnTouch(const engine::PointerEvent&) {
  held_ = true;
  carrySound_.reset();
  if (!is_dragable) return;
  TakeHold();
  if (engine::HintAnimation* h = hint()) h->StopAndReset();
  if (extras_.bringHolderToFront)
    if (engine::GameObject* h = holder()) h->SetAsLastSibling();
  if (extras_.pickupSound == PickupSoundAt::Touch) PlayPickup();
  if (extras_.swapForms) {
    SetShown(selectedForm, true);
    SetShown(deselectedForm, false);
  }
  Touched();
}

void StandardTool::OnDrag(const engine::PointerEvent& e) {
  // The exchange empties carrySound_, so a waiting loop starts on the first move alone. It stands
  // before the draggable test, so the loop starts even if the tool has stopped being draggable
  // since the touch.
  if (engine::ClipRef clip = std::exchange(carrySound_, nullptr); clip && held_)
    if (SFX_VFXManager* sfx = SFX_VFXManager::instance.Get()) sfx->PlaySound(clip, true);
  if (!is_dragable) return;
  engine::GameObject* rect = rectTransform.Get();
  engine::Canvas* c = canvas.Get();
  if (!c) c = engine::Canvas::Of(gameObject());
  if (!rect || !c) return;
  const float factor = c->scaleFactor();
  if (!(factor > 0.f)) return;
  // The pointer moves in screen pixels, the anchored position in canvas units: at a scale factor
  // of 1.5, a 30 pixel move shifts the tool by 20 units.
  engine::Vec2 p = rect->anchoredPosition();
  p.x += e.delta.x / factor;
  p.y += e.delta.y / factor;
  rect->SetAnchoredPosition(p);
}

void StandardTool::OnLift(const engine::PointerEvent& e) {
  // Must run before LetGo(): with onlyWhileHeld the arrival counts only while held_ is still true.
  if (is_dragable && extras_.dropUnderFinger && !matched_) ArriveUnderFinger(e.position);
  LetGo();
  // Asked again because the arrival above may have matched and cleared is_dragable; then the tool
  // is not sent home and only AnyLift() runs.
  if (is_dragable) {
    FlyBackToHolder();
    if (!extras_.liftOnlyReturns) {
      if (engine::GameObject* h = holder()) h->localScale = {1, 1, 1};
      if (engine::HintAnimation* h = hint()) h->SetOn(true);
    }
    if (extras_.pickupSound == PickupSoundAt::Lift) PlayPickup();
    if (extras_.swapForms) {
      SetShown(selectedForm, false);
      SetShown(deselectedForm, true);
    }
    Lifted();
  }
  AnyLift();
}

bool StandardTool::IsTarget(const engine::TriggerArea& area) const {
  const engine::GameObject* o = area.gameObject();
  return o && (byTag_ ? o->tag == targetName_ : o->name == targetName_);
}

bool StandardTool::WorksAt(const engine::GameObject& object) const {
  return engine::AreaAround(object, [this](const engine::TriggerArea& area) { return IsTarget(area); });
}

void StandardTool::PlayWhileCarried(const engine::ClipRef& clip) {
  const auto* input = engine().FindSystem<engine::PointerInput>();
  if (input && input->TouchMayBePick()) {
    carrySound_ = clip;
    return;
  }
  if (SFX_VFXManager* sfx = SFX_VFXManager::instance.Get()) sfx->PlaySound(clip, true);
}

bool StandardTool::flyingHome() const { return flight_.flying(engine().tweens()); }

void StandardTool::TakeHold() {
  held_ = true;
  flight_.Stop(engine().tweens());
}

// A begin or a stay in flight is refused. Afterwards, while the tool is held, a stay on an area
// that flight_ still remembers replays its begin through OnOverlapBegin; TakeSkipped forgets the
// area, so one stay does this and the next ones do not.
bool StandardTool::OverlapCounts(engine::TriggerArea& other, bool began) {
  if (began) return !flight_.SkipInFlight(engine().tweens(), other);
  if (flyingHome()) return false;
  // Caught in flight over an area: it counts now as if it had just arrived.
  if (held_ && flight_.TakeSkipped(other)) OnOverlapBegin(other);
  return true;
}

void StandardTool::OnOverlapBegin(engine::TriggerArea& other) {
  if (!OverlapCounts(other, true)) return;
  // A matched tool is busy with its own sequence; arriving again would start
  // that sequence a second time.
  if (overlap_ != ToolOverlap::First || matched_) return;
  if (extras_.onlyWhileHeld && !held_) return;
  if (!IsTarget(other)) return;
  // Stays set until ClearMatch(), which does not make the tool draggable again: is_dragable has to
  // be restored separately.
  matched_ = true;
  ReportArrival(*other.gameObject());
  StopBeingDraggable();
  // Done before Matched(), so an override finds both areas already off.
  if (extras_.switchTriggersOff) {
    if (engine::TriggerArea* own = ownArea()) own->SetEnabled(false);
    other.SetEnabled(false);
  }
  Matched(other);
}

void StandardTool::OnOverlapStay(engine::TriggerArea& other) {
  // Comes before the mode test because First tools need it too: this call delivers an overlap that
  // began in flight.
  if (!OverlapCounts(other, false)) return;
  if (overlap_ != ToolOverlap::Continued) return;
  if (extras_.onlyWhileHeld && !held_) return;
  if (IsTarget(other)) Overlapping(other);
}

void StandardTool::StopBeingDraggable() {
  is_dragable = false;
  if (engine::HintAnimation* h = hint()) h->SetOn(false);
  if (engine::Image* img = image()) img->raycastTarget = false;
}

void StandardTool::ReturnToHolder() {
  engine::GameObject* rect = rectTransform.Get();
  if (!rect) return;
  // A move that ends in this same frame would otherwise carry the tool off
  // again after it was put back.
  engine().tweens().Kill(rect);
  rect->SetAnchoredPosition({0, 0});
}

// A tool that matches by tag gets null here, so dropUnderFinger has no effect for it. Inactive
// objects are not searched, and a target whose area is off counts as absent.
engine::TriggerArea* StandardTool::OpenTarget() const {
  if (byTag_) return nullptr;
  engine::GameObject* o = engine().FindObject(targetName_, /*includeInactive=*/false);
  auto* area = o ? o->GetComponent<engine::TriggerArea>() : nullptr;
  return area && area->enabled() ? area : nullptr;
}

void StandardTool::ArriveUnderFinger(engine::Vec2 pixel) {
  engine::TriggerArea* area = OpenTarget();
  if (!area) return;
  const engine::Vec2 finger = engine().System<engine::Screen>().PixelToWorld(pixel);
  // A box of zero size stands for the fingertip, so the test is whether that point lies in the
  // target's area. OnOverlapBegin still applies its own checks.
  if (engine::BoxesOverlap(engine::OrientedBox{finger, {0, 0}}, area->WorldBox())) OnOverlapBegin(*area);
}

// The distance is read before the flight starts: while time stands still, ToLocal puts the tool
// home at once and would leave nothing to measure. The flight brings x and y to 0 and keeps the
// tool's own z.
void StandardTool::FlyBackToHolder(bool softSound) {
  engine::GameObject* rect = rectTransform.Get();
  if (!rect) return;
  // Dropped well away from its holder where it does nothing: a soft sound
  // says so as it goes home.
  if (softSound && CarriedAway(rect->anchoredPosition())) PlaySoftSound();
  engine().tweens().Kill(rect);
  flight_.ToLocal(*rect, {0, 0, rect->localPosition.z});
}

void StandardTool::FlyBackTo(engine::Vec3 worldHome) {
  engine::GameObject* self = gameObject();
  if (CarriedAwayFrom(*self, worldHome, canvas.Get())) PlaySoftSound();
  engine().tweens().Kill(self);
  flight_.ToWorld(*self, worldHome);
}

void StandardTool::ReportArrival(const engine::GameObject& area) const {
  engine::Log::Event({{"kind", "tool-match"}, {"tool", ClassName()}, {"target", area.name}});
}

void ShowPointIndicator(engine::GameObject* area, bool shown) {
  if (!area) return;
  if (GenRef* ref = area->GetComponent<GenRef>())
    if (engine::GameObject* indicator = ref->indicator.Get()) indicator->SetActive(shown);
}

void SetTriggerEnabled(engine::GameObject* object, bool enabled) {
  if (!object) return;
  if (engine::TriggerArea* area = object->GetComponent<engine::TriggerArea>()) area->SetEnabled(enabled);
}

}  // namespace game
