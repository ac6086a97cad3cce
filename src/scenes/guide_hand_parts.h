#pragma once
// The guiding hand of a play scene, built over the scene's content and under
// the chrome's buttons and dialogs:
//
//   scenes::BuildUiChrome(scene);
//   scenes::AddGuideHand(scene, {{"BlowerBtn", "BlowerBtn", blowerBtn}});
//
// Each hint is logged with the scene's name.
//
// The next move is the first of the scene's steps that can be played now,
// else the first tool that invites a drag (game::ArmedTool).
#include <functional>
#include <string>
#include <vector>

#include "engine/handle.h"
#include "engine/object.h"
#include "engine/scene.h"
#include "game/interaction/guide_hand.h"

namespace scenes {

struct GuideStep {
  std::string tool, target;  // names for the log
  engine::Ref<engine::GameObject> from;
  engine::Ref<engine::GameObject> to;  // unset: a tap on `from`
  // When the step is the next move; unset: whenever `from` can be used now.
  std::function<bool()> when;
};

game::GuideHand* AddGuideHand(engine::Scene& scene, std::vector<GuideStep> steps = {});

}  // namespace scenes
