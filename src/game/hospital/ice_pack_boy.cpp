/*
 * Lays the ice pack on the matched place, keeps it there for three seconds and then tells the
 * boy's room that the step is done. Matched starts the move and AddWait times the rest.
 */
#include "game/hospital/ice_pack_boy.h"

#include "engine/engine.h"
#include "game/interaction/generic_timer.h"

namespace game {

IcePack_Boy::IcePack_Boy() : BoyRoomTool("IcePackPoint", {.switchTriggersOff = true}) {}

void IcePack_Boy::Matched(engine::TriggerArea& area) {
  TakeTarget(area);
  if (engine::GameObject* place = area.gameObject()->Child(0)) {
    MoveTo(place, 0.5f);
    engine().tweens().Scale(gameObject(), place->localScale, {.duration = 0.5f});
  }
  StartRoutine(AddWait());
}

engine::Routine IcePack_Boy::AddWait() {
  // As long as the move in Matched, so the smile and particles start when the pack lands.
  co_await engine::Wait(0.5f);
  if (BoyHospital* r = room()) r->ChangeToHappyExpression();
  if (engine::ParticleEffect* p = par.Get()) p->Play();
  GenericTimer::Start(3.f);
  co_await engine::Wait(3.f);
  if (engine::ParticleEffect* p = par.Get()) p->Stop();
  co_await engine::Wait(0.5f);
  if (BoyHospital* r = room()) {
    r->ChangeToSadExpression();
    r->IcePackCompleted();
  }
}

}  // namespace game
