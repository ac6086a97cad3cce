#pragma once
// The small behaviours on the accident scenes' props, which report back to
// the scene's controller: the car noticing its braking and collision
// triggers, the smashed cars dragged aside, the patient carried to safety and
// onto the stretcher, and the barriers set up on the road.
//
// Each holds one reference per accident controller; the scene sets one, and
// the first that is set (girl, car, kid) is the one reported to. With none
// set a prop never reports. The drags follow the finger like every tool
// (movement over the canvas scale factor); a car or the patient let go away
// from its target flies back to where it was picked up, a barrier back into
// its holder, as a tool flies home (an area crossed on the way counts for
// nothing, a touch catches it where it is). A prop that has reached its
// target, or is not draggable, never counts again.
#include "engine/handle.h"
#include "engine/math.h"
#include "engine/object.h"
#include "engine/trigger_area.h"
#include "engine/ui_canvas.h"
#include "game/interaction/home_flight.h"

namespace game {

class AccidentController;
class CarAccident;
class GirlAccident;
class KidAccident;

// The first controller that is set, girl, car, kid; or null.
AccidentController* PickController(const engine::Ref<GirlAccident>& girl, const engine::Ref<CarAccident>& car,
                                   const engine::Ref<KidAccident>& kid);

// What the dragged props share: they follow the finger over the canvas while
// they may be dragged.
class AccidentPropDrag : public engine::Component {
 public:
  engine::Ref<engine::Canvas> canvas;
  engine::Ref<engine::GameObject> rectTransform;

  bool WantsPointerEvents() const override { return true; }
  bool IsDraggable() const override { return Draggable(); }
  // An area the prop is taken to, in play, is on `object` or around it.
  bool WorksAt(const engine::GameObject& object) const override;
  void OnCreated() override;
  void OnDrag(const engine::PointerEvent& e) override;
  void OnOverlapStay(engine::TriggerArea& other) override { OverlapCounts(other, false); }
  bool flyingHome() const;

 protected:
  // The prop's own draggable flag, under the name its scene stores.
  virtual bool Draggable() const = 0;
  // Whether the area object `area` is one this prop is taken to.
  virtual bool TakenTo(const engine::GameObject& area) const = 0;
  // Held by a finger now: a flight home ends where the prop is.
  void TakeHold();
  // Let go where it does nothing: the flight to `home` (world), with the
  // soft sound when it had been carried away.
  void FlyHomeTo(engine::Vec3 home);
  // The same to `home` in its holder.
  void FlyHomeToLocal(engine::Vec3 home);
  // False for an overlap that counts for nothing, the prop flying home; one
  // that began in flight comes to OnOverlapBegin once the prop is held.
  bool OverlapCounts(engine::TriggerArea& other, bool began);

 private:
  HomeFlight flight_;
  bool held_ = false;
};

// A dragged prop that goes back to where it was picked up when let go away
// from its target.
class ReturningPropDrag : public AccidentPropDrag {
 public:
  engine::Vec3 prevPos;

  void OnTouch(const engine::PointerEvent&) override;
  void OnLift(const engine::PointerEvent&) override;
};

// On the accident car: its trigger area meets "TriggerForBrake", then
// "TriggerForCollision", both on the road.
class GirlAccidentCarTrigger : public engine::Component {
  AC_COMPONENT(GirlAccidentCarTrigger)

 public:
  engine::Ref<GirlAccident> _GirlAccident;
  engine::Ref<CarAccident> _CarAccident;
  engine::Ref<KidAccident> _KidAccident;

  void OnOverlapBegin(engine::TriggerArea& other) override;
  void DescribeFields(engine::Fields& f) override;
};

// On each car the child clears away: "Car" onto "CarAccidentPos2", and in the
// car accident "Car2" onto "Car2UpPos".
class SmashedCarDrag : public ReturningPropDrag {
  AC_COMPONENT(SmashedCarDrag)

 public:
  engine::Ref<GirlAccident> _girlAccident;
  engine::Ref<CarAccident> _carAccident;
  engine::Ref<KidAccident> _kidAccident;
  bool is_dragable = false;

  void OnOverlapBegin(engine::TriggerArea& other) override;
  void DescribeFields(engine::Fields& f) override;

 protected:
  bool Draggable() const override { return is_dragable; }
  bool TakenTo(const engine::GameObject& area) const override;
};

// On the draggable patient: first to the safe spot "DragablePatientPos",
// later onto the ambulance's stretcher "Strecher".
class DragableGirlPatient : public ReturningPropDrag {
  AC_COMPONENT(DragableGirlPatient)

 public:
  engine::Ref<GirlAccident> _script;
  engine::Ref<CarAccident> _CarAccident;
  engine::Ref<KidAccident> _kidAccident;
  bool isDragable = false;

  void OnOverlapBegin(engine::TriggerArea& other) override;
  void DescribeFields(engine::Fields& f) override;

 protected:
  bool Draggable() const override { return isDragable; }
  bool TakenTo(const engine::GameObject& area) const override {
    return area.name == "DragablePatientPos" || area.name == "Strecher";
  }
};

// On each barrier, the first child of its holder: dropped on "Barriers" it
// flies into the place of the barrier in play and turns to stand as it does;
// dropped anywhere else it flies back to where it rested in its holder.
class BarrierDrag : public AccidentPropDrag {
  AC_COMPONENT(BarrierDrag)

 public:
  engine::Ref<GirlAccident> _script;
  engine::Ref<CarAccident> _CarAccident;
  engine::Ref<KidAccident> _kidAccident;
  bool is_dragable = true;

  void OnTouch(const engine::PointerEvent&) override;
  void OnLift(const engine::PointerEvent&) override;
  void OnOverlapBegin(engine::TriggerArea& other) override;
  void DescribeFields(engine::Fields& f) override;

 protected:
  bool Draggable() const override { return is_dragable; }
  bool TakenTo(const engine::GameObject& area) const override { return area.name == "Barriers"; }

 private:
  engine::Vec3 restsAt_;  // in its holder, where it was picked up
};

}  // namespace game
