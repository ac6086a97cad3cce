#pragma once
// The "CarWash" scene: a tiled wash bay, the dirty ambulance driving in from
// the left, the four wash tools waiting on a rack at the right, the long
// brush waiting at the left, the button bar that drops in from the top with
// one button per step, and a progress bar per step under it.
//
// Roots, back to front: "Canvas" (the bay, the ambulance, the brush, the
// tools, the bars), the controller "CarWash", "UiChrome", the sound manager.
#include "engine/scene.h"

namespace scenes {

void BuildCarWash(engine::Scene& scene);

}  // namespace scenes
