/*
 * Implements one injection for whichever room type it is instantiated with. The drag handlers
 * switch that room's point and drag indicators, and Matched stores the area and starts
 * ApplyInjection. That coroutine moves the needle in, calls the PlungerPushed hook, enables the
 * plunger's animation, draws the needle back and finally calls the room's InjectionCompleted. A
 * room type therefore has to offer the two indicators, ChangeToSadExpression and
 * InjectionCompleted.
 */
#include "game/hospital/injection_tool.h"

#include "engine/animation_controller.h"
#include "engine/engine.h"
#include "game/core/sfx_vfx_manager.h"
#include "game/hospital/boy_hospital.h"
#include "game/hospital/girl_hospital.h"
#include "game/hospital/kid_hospital.h"

namespace game {

template <class Room>
InjectionTool<Room>::InjectionTool() : RoomTool<Room>("InjectionPoint", {.swapForms = true, .dropUnderFinger = true}) {}

template <class Room>
void InjectionTool<Room>::DescribeToolFields(engine::Fields& f) {
  // The base class depends on Room, so its members are reached through `this->`; a bare name would
  // not be looked up there.
  f.Add("selectedForm", this->selectedForm);
  f.Add("deselectedForm", this->deselectedForm);
}

template <class Room>
void InjectionTool<Room>::Touched() {
  RoomTool<Room>::Touched();
  if (Room* r = this->room()) {
    this->Show(r->injectionPointInd, true);
    this->Show(r->injectionDragInd, false);
  }
}

template <class Room>
void InjectionTool<Room>::Lifted() {
  if (Room* r = this->room()) {
    this->Show(r->injectionPointInd, false);
    this->Show(r->injectionDragInd, true);
    r->ChangeToSadExpression();
  }
}

template <class Room>
void InjectionTool<Room>::Matched(engine::TriggerArea& area) {
  this->target = area.gameObject();
  if (Room* r = this->room()) {
    this->Show(r->injectionPointInd, false);
    this->Show(r->injectionDragInd, false);
  }
  this->StartRoutine(ApplyInjection());
}

// Separate from ApplyInjection so that a derived tool can change the sound and keep the timing.
template <class Room>
void InjectionTool<Room>::PlungerPushed() {
  if (SFX_VFXManager* sfx = SFX_VFXManager::instance.Get()) sfx->PlaySound(sfx->injectionSound, false);
}

template <class Room>
engine::Routine InjectionTool<Room>::ApplyInjection() {
  engine::GameObject* area = this->target.Get();
  const engine::Ref<engine::GameObject> waitPoint(area && area->ChildCount() > 0 ? area->Child(0) : nullptr);
  const engine::Ref<engine::GameObject> inPoint(area && area->ChildCount() > 1 ? area->Child(1) : nullptr);

  if (Room* r = this->room()) r->ChangeToSadExpression();
  this->MoveTo(waitPoint.Get(), 0.25f);
  co_await engine::Wait(0.25f);

  this->MoveTo(inPoint.Get(), 0.25f);
  co_await engine::Wait(0.3f);

  PlungerPushed();
  if (engine::GameObject* form = this->selectedForm.Get())
    if (engine::GameObject* plunger = form->ChildCount() > 0 ? form->Child(0) : nullptr)
      if (auto* anim = plunger->template GetComponent<engine::AnimationController>()) anim->SetEnabled(true);
  co_await engine::Wait(1.5f);

  this->MoveTo(waitPoint.Get(), 0.25f);
  co_await engine::Wait(0.25f);

  this->ReturnToHolder();
  co_await engine::Wait(0.25f);

  if (Room* r = this->room()) r->InjectionCompleted();
}

// The bodies above are in a .cpp, so each room type needs its own line here; without one, a tool
// for another room would not link.
template class InjectionTool<BoyHospital>;
template class InjectionTool<GirlHospital>;
template class InjectionTool<KidHospital>;

}  // namespace game
