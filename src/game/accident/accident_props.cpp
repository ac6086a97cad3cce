/*
 * Moves the accident scenes' props under the finger and tells the scene's controller when one
 * reaches its place. A touch stops any flight home, dragging shifts the prop by the finger's
 * movement, and a lift while it is still draggable sends it back. When an overlap with a matching
 * area is accepted, the prop first gives up its draggable flag, then glides into place, and the
 * controller hears of it when the glide ends. The car's trigger watcher instead reports braking
 * and collision at once. Areas are recognised by object name, so renaming one in a scene breaks
 * its step.
 */
#include "game/accident/accident_props.h"

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/tween.h"
#include "engine/ui_image.h"
#include "game/accident/accident_controller.h"
#include "game/accident/car_accident.h"
#include "game/accident/girl_accident.h"
#include "game/accident/kid_accident.h"
#include "game/accident/vehicle.h"

namespace game {
namespace {

// Follows the finger: the movement in pixels over the canvas scale factor is
// a movement in canvas units.
void DragBy(engine::GameObject* rect, engine::Canvas* canvas, const engine::GameObject* self,
            const engine::PointerEvent& e) {
  // A prop without a canvas of its own setting uses the one found from its own object.
  if (!canvas) canvas = engine::Canvas::Of(self);
  if (!rect || !canvas) return;
  const float factor = canvas->scaleFactor();
  // Written as a negated comparison so that NaN is refused along with zero and negative factors,
  // before the divisions below. With a factor of 1.5, a finger movement of 30 pixels becomes 20
  // canvas units.
  if (!(factor > 0.f)) return;
  engine::Vec2 p = rect->anchoredPosition();
  p.x += e.delta.x / factor;
  p.y += e.delta.y / factor;
  rect->SetAnchoredPosition(p);
}

// Switches off the prop's own area and the one it met, so neither takes part in another overlap
// while the prop glides into place. The prop may lack an area; the other is always given.
void SwitchAreasOff(engine::GameObject* self, engine::TriggerArea& other) {
  if (auto* own = self->GetComponent<engine::TriggerArea>()) own->SetEnabled(false);
  other.SetEnabled(false);
}

void LogArrival(const char* prop, const engine::GameObject& self, const engine::GameObject& area) {
  engine::Log::Event({{"kind", "prop-drop"}, {"prop", prop}, {"object", self.name}, {"target", area.name}});
}

}  // namespace

// Returns the first handle that still resolves, in the order girl, car, kid, or null when none
// does. The callers need only the shared base class and so can serve all three scenes.
AccidentController* PickController(const engine::Ref<GirlAccident>& girl, const engine::Ref<CarAccident>& car,
                                   const engine::Ref<KidAccident>& kid) {
  if (GirlAccident* g = girl.Get()) return g;
  if (CarAccident* c = car.Get()) return c;
  if (KidAccident* k = kid.Get()) return k;
  return nullptr;
}

// --- The dragged props ----------------------------------------------------------------------

void AccidentPropDrag::OnCreated() { rectTransform = gameObject(); }

void AccidentPropDrag::OnDrag(const engine::PointerEvent& e) {
  if (Draggable()) DragBy(rectTransform.Get(), canvas.Get(), gameObject(), e);
}

// Asks whether the object lies at an area that this prop's TakenTo accepts. Areas without an
// object are passed over.
bool AccidentPropDrag::WorksAt(const engine::GameObject& object) const {
  return engine::AreaAround(object, [this](const engine::TriggerArea& area) {
    const engine::GameObject* o = area.gameObject();
    return o && TakenTo(*o);
  });
}

bool AccidentPropDrag::flyingHome() const { return flight_.flying(engine().tweens()); }

// Stops the homeward flight so that it doesn't pull against the finger. Callers that store a home
// position must check flyingHome() before this call, because afterwards the flight is gone.
void AccidentPropDrag::TakeHold() {
  held_ = true;
  flight_.Stop(engine().tweens());
}

void AccidentPropDrag::FlyHomeTo(engine::Vec3 home) {
  held_ = false;
  engine::GameObject* self = gameObject();
  // The distance is judged before the flight starts, while the prop is still where the finger left
  // it.
  if (CarriedAwayFrom(*self, home, canvas.Get())) PlaySoftSound();
  flight_.ToWorld(*self, home);
}

void AccidentPropDrag::FlyHomeToLocal(engine::Vec3 home) {
  held_ = false;
  engine::GameObject* self = gameObject();
  // Compared in the parent's space, and only x and y count: home at (10, 10) and the prop at (40,
  // 50) give (30, 40), whatever the depth.
  const engine::Vec3 away = self->localPosition - home;
  if (CarriedAway({away.x, away.y})) PlaySoftSound();
  flight_.ToLocal(*self, home);
}

// Decides whether an overlap may act on the prop. One that begins during the flight home is set
// aside; once the prop is held again, the later call with began false hands it to OnOverlapBegin,
// so catching a prop over its target still works.
bool AccidentPropDrag::OverlapCounts(engine::TriggerArea& other, bool began) {
  if (began) return !flight_.SkipInFlight(engine().tweens(), other);
  if (flyingHome()) return false;
  // Caught in flight over an area: it counts now as if it had just arrived.
  if (held_ && flight_.TakeSkipped(other)) OnOverlapBegin(other);
  return true;
}

void ReturningPropDrag::OnTouch(const engine::PointerEvent&) {
  if (!Draggable()) return;
  // Caught on its way back: it still belongs where it was first picked up.
  if (!flyingHome()) prevPos = gameObject()->Position();
  TakeHold();
}

// A prop that has already been accepted by an area is no longer draggable, so lifting the finger
// then starts no flight home against the glide into place.
void ReturningPropDrag::OnLift(const engine::PointerEvent&) {
  if (Draggable()) FlyHomeTo(prevPos);
}

// --- The car's trigger watcher ------------------------------------------------------------

void GirlAccidentCarTrigger::OnOverlapBegin(engine::TriggerArea& other) {
  // Without a controller the areas stay enabled, since nothing has been reported yet.
  AccidentController* controller = PickController(_GirlAccident, _CarAccident, _KidAccident);
  if (!controller) return;
  const std::string& name = other.gameObject()->name;
  if (name == "TriggerForBrake") {
    // Switched off before reporting, so the same area can't brake the car twice. The skid smoke is
    // optional and its absence doesn't hold back the report.
    other.SetEnabled(false);
    if (auto* vehicle = gameObject()->GetComponent<Vehicle>())
      if (engine::ParticleEffect* skid = vehicle->skidSmoke.Get()) skid->Play();
    controller->CarReachedBrakingPoint();
  } else if (name == "TriggerForCollision") {
    other.SetEnabled(false);
    controller->CarCollidedWithGirl();
  }
}

void GirlAccidentCarTrigger::DescribeFields(engine::Fields& f) {
  f.Add("_GirlAccident", _GirlAccident, true);
  f.Add("_CarAccident", _CarAccident, true);
  f.Add("_KidAccident", _KidAccident, true);
}

// --- The smashed cars ------------------------------------------------------------------------

void SmashedCarDrag::OnOverlapBegin(engine::TriggerArea& other) {
  // OverlapCounts comes first, so an area met in flight is dealt with whatever the draggable flag
  // says.
  if (!OverlapCounts(other, true) || !is_dragable) return;
  const std::string& area = other.gameObject()->name;
  const std::string& self = gameObject()->name;
  AccidentController* report = nullptr;
  bool secondCar = false;
  if (GirlAccident* g = _girlAccident.Get()) {
    if (area == "CarAccidentPos2") report = g;
  } else if (KidAccident* k = _kidAccident.Get()) {
    if (area == "CarAccidentPos2") report = k;
  } else if (CarAccident* c = _carAccident.Get()) {
    // In the car accident each car has its own target: "Car2" over "CarAccidentPos2" reports
    // nothing and stays draggable.
    if (self == "Car" && area == "CarAccidentPos2") report = c;
    if (self == "Car2" && area == "Car2UpPos") {
      report = c;
      secondCar = true;
    }
  }
  if (!report) return;

  // Cleared at once rather than after the half second of gliding, so a further overlap in between
  // can't report the car again.
  is_dragable = false;
  if (auto* image = gameObject()->GetComponent<engine::Image>()) image->raycastTarget = false;
  SwitchAreasOff(gameObject(), other);
  LogArrival(kClassName, *gameObject(), *other.gameObject());
  // The handle is resolved again when the glide ends, so a controller that has gone by then is
  // skipped.
  engine::Ref<AccidentController> to(report);
  engine().tweens().Move(gameObject(), other.gameObject()->Position(), {.duration = 0.5f, .onComplete = [to, secondCar] {
                                                                  AccidentController* c = to.Get();
                                                                  if (!c) return;
                                                                  // The downcast holds because secondCar is set only
                                                                  // where the report came from _carAccident.
                                                                  if (secondCar)
                                                                    static_cast<CarAccident*>(c)->Car2Dragged();
                                                                  else
                                                                    c->CarDragged();
                                                                }});
}

// Mirrors the area names tested in OnOverlapBegin; a changed target has to be changed in both.
bool SmashedCarDrag::TakenTo(const engine::GameObject& area) const {
  // Only the car accident has a second car, taken up the road.
  const bool carAccident = !_girlAccident.Get() && !_kidAccident.Get() && _carAccident.Get();
  if (carAccident && gameObject()->name == "Car2") return area.name == "Car2UpPos";
  return area.name == "CarAccidentPos2";
}

void SmashedCarDrag::DescribeFields(engine::Fields& f) {
  f.Add("_girlAccident", _girlAccident, true);
  f.Add("_carAccident", _carAccident, true);
  f.Add("_kidAccident", _kidAccident, true);
  f.Add("canvas", canvas);
  f.Add("is_dragable", is_dragable);
}

// --- The patient -----------------------------------------------------------------------------

void DragableGirlPatient::OnOverlapBegin(engine::TriggerArea& other) {
  // Handles two destinations: the waiting position, reported through PatientDragged, and the
  // stretcher, reported through PatientPlacedOnstrecher. Other areas leave the patient draggable.
  if (!OverlapCounts(other, true) || !isDragable) return;
  AccidentController* controller = PickController(_script, _CarAccident, _kidAccident);
  engine::GameObject* area = other.gameObject();
  engine::Ref<AccidentController> to(controller);
  if (area->name == "DragablePatientPos") {
    isDragable = false;
    SwitchAreasOff(gameObject(), other);
    LogArrival(kClassName, *gameObject(), *area);
    engine().tweens().Move(gameObject(), area->Position(), {.duration = 0.25f, .onComplete = [to] {
                                                              if (AccidentController* c = to.Get()) c->PatientDragged();
                                                            }});
  } else if (area->name == "Strecher") {
    isDragable = false;
    SwitchAreasOff(gameObject(), other);
    LogArrival(kClassName, *gameObject(), *area);
    gameObject()->SetParent(area, true);
    engine::GameObject* stretcher = controller ? controller->strecher.Get() : nullptr;
    // The stretcher's first child marks where the patient lies, so the order of its children
    // matters.
    engine::GameObject* place = stretcher && stretcher->ChildCount() > 0 ? stretcher->Child(0) : nullptr;
    if (!place) {
      // No place to lie on: the patient stays where it was dropped.
      if (controller) controller->PatientPlacedOnstrecher();
      return;
    }
    engine().tweens().Move(gameObject(), place->Position(), {.duration = 0.5f});
    // Move and scale both last half a second, and only the scale carries the callback, so the
    // placement is reported once.
    engine().tweens().Scale(gameObject(), place->localScale, {.duration = 0.5f, .onComplete = [to] {
                                                               if (AccidentController* c = to.Get())
                                                                 c->PatientPlacedOnstrecher();
                                                             }});
  }
}

void DragableGirlPatient::DescribeFields(engine::Fields& f) {
  f.Add("_script", _script, true);
  f.Add("_CarAccident", _CarAccident, true);
  f.Add("_kidAccident", _kidAccident, true);
  f.Add("canvas", canvas);
  f.Add("isDragable", isDragable);
}

// --- The barriers ------------------------------------------------------------------------------

void BarrierDrag::OnTouch(const engine::PointerEvent&) {
  if (!is_dragable) return;
  // Kept in the holder's space, so home stays right relative to the holder. A barrier caught in
  // flight keeps its earlier resting place instead of taking a point along the way.
  if (!flyingHome()) restsAt_ = gameObject()->localPosition;
  TakeHold();
  if (engine::GameObject* holder = gameObject()->Parent()) holder->SetAsLastSibling();
}

void BarrierDrag::OnLift(const engine::PointerEvent&) {
  if (!is_dragable) return;
  FlyHomeToLocal(restsAt_);
  if (engine::GameObject* holder = gameObject()->Parent()) holder->localScale = {1, 1, 1};
}

void BarrierDrag::OnOverlapBegin(engine::TriggerArea& other) {
  if (!OverlapCounts(other, true)) return;
  AccidentController* controller = PickController(_script, _CarAccident, _kidAccident);
  if (!controller || !is_dragable) return;
  if (other.gameObject()->name != "Barriers") return;
  // The counter picks the place, not the barrier: with 1 already counted, whichever barrier is
  // dropped next goes to barrierPos2[1]. An index past the end or an empty handle gives no place.
  const size_t i = static_cast<size_t>(controller->barrierCounter);
  engine::GameObject* place = i < controller->barrierPos2.size() ? controller->barrierPos2[i].Get() : nullptr;
  // Every place is taken: nothing is left to count.
  if (!place) return;
  // Given up only after a place is found, so a barrier without one can still be dragged and fly
  // home. The "Barriers" area stays enabled here, as the following barriers are dropped on it too.
  is_dragable = false;
  if (auto* image = gameObject()->GetComponent<engine::Image>()) image->raycastTarget = false;
  LogArrival(kClassName, *gameObject(), *other.gameObject());
  engine::Ref<AccidentController> to(controller);
  engine().tweens().Move(gameObject(), place->Position(), {.duration = 0.5f});
  engine().tweens().Rotate(gameObject(), place->EulerAngles(),
                           {.duration = 0.5f, .rotateMode = engine::RotateMode::Fast, .onComplete = [to] {
                              if (AccidentController* c = to.Get()) c->BarrierApplied();
                            }});
}

void BarrierDrag::DescribeFields(engine::Fields& f) {
  f.Add("_script", _script, true);
  f.Add("_CarAccident", _CarAccident, true);
  f.Add("_kidAccident", _kidAccident, true);
  f.Add("canvas", canvas);
  f.Add("is_dragable", is_dragable);
}

}  // namespace game
