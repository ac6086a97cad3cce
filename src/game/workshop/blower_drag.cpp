/*
 * Plugs the branches into the shared wash tool: each branch entered is reported finished before it
 * is blown away, and the tool's completion is handed to the car wash's BranchesRemoved.
 */
#include "game/workshop/blower_drag.h"

#include "game/workshop/car_wash.h"

namespace game {

BlowerDrag::BlowerDrag()
    : CarWashTool({.tag = "branch", .allowance = kAllowance, .sound = &SFX_VFXManager::blowerSound, .usesPar = true}) {}

engine::GameObject* BlowerDrag::Spots() const {
  CarWash* wash = _script.Get();
  return wash ? wash->branchesParent.Get() : nullptr;
}

void BlowerDrag::Entered(engine::GameObject& branch) {
  SpotFinished(branch);
  BlowBranchAway(branch);
}

void BlowerDrag::Completed(CarWash& wash) { wash.BranchesRemoved(); }

}  // namespace game
