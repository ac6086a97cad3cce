/*
 * The apparatus works in two stages. A match moves it into place and sets hasApplied; the next
 * touch then starts one routine that pumps the bulb, counts the readings up, swings the tool away
 * and reports to the room. hasApplied and tapped_ guard the stages, so a touch too early or a
 * second tap starts nothing.
 */
#include "game/hospital/bp_apparatus_drag.h"

#include <string>

#include "engine/animation_controller.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "game/core/sfx_vfx_manager.h"
#include "game/interaction/generic_timer.h"

namespace game {

BpApparatusDrag::BpApparatusDrag() : GirlRoomTool("BpApparatusPoint", {.swapForms = true, .shocksOnTouch = false}) {}

void BpApparatusDrag::DescribeToolFields(engine::Fields& f) {
  f.Add("selectedForm", selectedForm);
  f.Add("deselectedForm", deselectedForm);
  f.Add("text1", text1);
  f.Add("text2", text2);
  f.Add("bulb", bulb);
  f.Add("tapIndicator", tapIndicator);
}

void BpApparatusDrag::OnTouch(const engine::PointerEvent& e) {
  // The base handling runs first, so ordinary dragging works until the tool is in place.
  StandardTool::OnTouch(e);
  // Whether draggable or not: once it waits in place, a touch is the tap.
  if (!hasApplied || tapped_) return;
  if (engine::Image* img = image()) img->raycastTarget = false;
  TapOnApparatus();
}

void BpApparatusDrag::Matched(engine::TriggerArea& area) {
  // Unlike the other tools it keeps taking touches: the next one is the tap.
  if (engine::Image* img = image()) img->raycastTarget = true;
  if (engine::TriggerArea* own = ownArea()) own->SetEnabled(false);
  if (GirlHospital* r = room()) Show(r->bpMachineInd, false);
  target = area.gameObject();
  engine::GameObject* place = area.gameObject()->Child(0);
  if (!place) return;
  engine::Ref<BpApparatusDrag> self(this);
  MoveTo(place, 0.25f, {.onComplete = [self] {
    if (BpApparatusDrag* t = self.Get()) {
      Show(t->tapIndicator, true);
      // Set only when the move ends, so a touch during the quarter-second flight is not taken as
      // the tap.
      t->hasApplied = true;
    }
  }});
}

void BpApparatusDrag::TapOnApparatus() {
  // One measurement: a second tap (or a call) while it runs changes nothing.
  if (tapped_) return;
  // Not reset in this class, so each instance measures once.
  tapped_ = true;
  engine::Log::Event({{"kind", "tool-tap"}, {"tool", ClassName()}});
  Show(tapIndicator, false);
  StartRoutine(ApplyOxygenMask());
}

// Pumping is just the bulb's animation being enabled; a missing bulb or controller is skipped.
void BpApparatusDrag::SetBulbPumping(bool on) {
  if (engine::GameObject* b = bulb.Get())
    if (auto* anim = b->GetComponent<engine::AnimationController>()) anim->SetEnabled(on);
}

engine::Routine BpApparatusDrag::ApplyOxygenMask() {
  GenericTimer::Start(4.f);
  SFX_VFXManager* sfx = SFX_VFXManager::instance.Get();
  if (sfx) sfx->PlaySound(sfx->bpMachineSound, true);
  SetBulbPumping(true);
  co_await engine::Wait(0.25f);

  // Fifty steps of 0.1 seconds, about five seconds in all. The second reading stays 35 below the
  // first: 85 and 50 at the start, 134 and 99 at the end.
  for (int v = 85; v <= 134; ++v) {
    if (engine::Text* t = text1.Get()) t->text = std::to_string(v);
    if (engine::Text* t = text2.Get()) t->text = std::to_string(v - 35);
    co_await engine::Wait(0.1f);
  }

  SetBulbPumping(false);
  // Fetched again because the sound manager may have gone during the waits.
  if ((sfx = SFX_VFXManager::instance.Get()) != nullptr) sfx->StopSound(sfx->bpMachineSound);
  co_await engine::Wait(0.5f);

  engine::Ref<BpApparatusDrag> self(this);
  SwingAway(0.5f, [self] {
    BpApparatusDrag* t = self.Get();
    if (!t) return;
    // The room is told before the tool switches itself off, so the report goes out while the tool
    // is still active.
    if (GirlHospital* r = t->room()) r->BpApparatusCompleted();
    t->gameObject()->SetActive(false);
  });
}

}  // namespace game
