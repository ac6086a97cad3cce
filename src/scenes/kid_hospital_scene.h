#pragma once
// The "KidHospital" scene: the kid sitting on the hospital bed with the hurt
// leg hanging down, seven tools that come in one at a time from a tray at the
// right edge, the targets on the kid (the arm, the glass shards and the cuts
// under them, the cheek, the shin, the mouth), the x-ray screens with the
// bone board, the fading layer, the UI chrome and the party poppers.
//
// Roots, back to front: "Canvas" (the room, the x-ray screens and the fading
// layer over them), "UiChrome", "PartyPoppers" (over the loading screen,
// which is up while the poppers go off).
#include "engine/scene.h"

namespace scenes {

void BuildKidHospital(engine::Scene& scene);

}  // namespace scenes
