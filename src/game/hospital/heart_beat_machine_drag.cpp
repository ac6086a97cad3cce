/*
 * Plays the heart-beat monitor step: the tool moves to the girl, shows a rising reading and goes
 * back. Touched and Lifted swap two indicators, one for picking the monitor up and one for where
 * it belongs. Matched stores the target and starts the routine, which switches on sound, lines and
 * animation, counts, switches them off again and reports to the room last.
 */
#include "game/hospital/heart_beat_machine_drag.h"

#include <string>

#include "engine/engine.h"
#include "game/core/sfx_vfx_manager.h"
#include "game/interaction/generic_timer.h"

namespace game {

HeartBeatMachineDrag::HeartBeatMachineDrag() : GirlRoomTool("HeartBeatMachinePoint", {.swapForms = true, .dropUnderFinger = true}) {}

void HeartBeatMachineDrag::DescribeToolFields(engine::Fields& f) {
  f.Add("selectedForm", selectedForm);
  f.Add("deselectedForm", deselectedForm);
  f.Add("lines", lines);
  f.Add("text1", text1);
  f.Add("text2", text2);
  f.Add("heartAnimation", heartAnimation);
}

// The ring on her chest shows where the monitor goes while it is held.
void HeartBeatMachineDrag::Touched() {
  GirlRoomTool::Touched();
  if (GirlHospital* r = room()) {
    Show(r->heartbeatMachineInd, false);
    ShowPointIndicator(r->heartBeatMachinePoint.Get(), true);
  }
}

void HeartBeatMachineDrag::Lifted() {
  if (GirlHospital* r = room()) {
    Show(r->heartbeatMachineInd, true);
    ShowPointIndicator(r->heartBeatMachinePoint.Get(), false);
  }
}

void HeartBeatMachineDrag::Matched(engine::TriggerArea& area) {
  target = area.gameObject();
  StartRoutine(ApplyOxygenMask());
}

engine::Routine HeartBeatMachineDrag::ApplyOxygenMask() {
  // Lifted turns this indicator on, so it is put away once the monitor has found its place.
  if (GirlHospital* r = room()) Show(r->heartbeatMachineInd, false);
  SFX_VFXManager* sfx = SFX_VFXManager::instance.Get();
  if (sfx) sfx->PlaySound(sfx->heartBeatSound, true);
  engine::GameObject* area = target.Get();
  MoveTo(area ? area->Child(0) : nullptr, 0.25f);
  co_await engine::Wait(0.25f);

  GenericTimer::Start(5.f);
  Show(heartAnimation, true);
  Show(lines, true);
  // 50 values at 0.1 s each fill the 5 s given to the timer; text1 runs from 85 to 134 and text2
  // from 50 to 99.
  for (int v = 85; v <= 134; ++v) {
    if (engine::Text* t = text1.Get()) t->text = std::to_string(v);
    if (engine::Text* t = text2.Get()) t->text = std::to_string(v - 35);
    co_await engine::Wait(0.1f);
  }
  co_await engine::Wait(0.5f);

  if (GirlHospital* r = room()) r->ChangeToSadExpression();
  Show(lines, false);
  Show(heartAnimation, false);
  if ((sfx = SFX_VFXManager::instance.Get()) != nullptr) sfx->StopSound(sfx->heartBeatSound);
  // The room is told a quarter of a second after the return starts.
  ReturnToHolder();
  co_await engine::Wait(0.25f);

  if (GirlHospital* r = room()) r->HeartBeatCompleted();
}

}  // namespace game
