/*
 * A matched piece moves to the gap its number picks and scales to full size; half a second later
 * the room is asked for the next bone.
 */
#include "game/hospital/bone_drag_kid.h"

#include "engine/engine.h"

namespace game {

BoneDrag_Kid::BoneDrag_Kid()
    : KidRoomTool("fullBoneCracked", {.liftOnlyReturns = true}) {}

void BoneDrag_Kid::Matched(engine::TriggerArea& area) {
  target = area.gameObject();
  // The cracked bone stays open for the next piece.
  if (engine::TriggerArea* own = ownArea()) own->SetEnabled(false);
  KidHospital* r = room();
  if (r)
    if (engine::GameObject* hand = r->boneDragIndicator.Get()) hand->SetActive(false);
  engine::GameObject* bone = area.gameObject();
  // The sign is tested before the cast, since -1 would turn into a huge index. With four children,
  // 0 to 3 name a gap, while -1 and 4 give null.
  engine::GameObject* gap = BoneNumber >= 0 && static_cast<size_t>(BoneNumber) < bone->ChildCount()
                                ? bone->Child(static_cast<size_t>(BoneNumber))
                                : nullptr;
  MoveTo(gap, 0.5f);
  engine().tweens().Scale(gameObject(), {1, 1, 1}, {.duration = 0.5f});
  StartRoutine(WaitAdd());
}

engine::Routine BoneDrag_Kid::WaitAdd() {
  co_await engine::Wait(0.5f);
  if (KidHospital* r = room()) r->ActiveNextBone();
}

}  // namespace game
