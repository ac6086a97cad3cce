#pragma once
// The tyre change's pieces of the "Assembling" scene, wired into its Garage:
// the wrench sliding in beside the lift, the dark ring that focuses the
// front wheel, the two tap buttons that turn a nut, the tap hint on the old
// tyre, the tyre panel with one button per tyre of the shared tyre list, the
// place where the new tyre is presented, and the tyre tool on every
// ambulance's front tyre. Build it after the ambulances, before the chrome.
#include "engine/object.h"
#include "game/workshop/garage.h"

namespace scenes {

void BuildTyreChange(engine::GameObject* canvasRoot, game::Garage& garage);

}  // namespace scenes
