#pragma once
// The "GirlHospital" scene: the girl in her hospital bed, eight tools that
// come in one at a time from a tray at the right edge, the targets on her
// (the injection and the shards in her arms, the mask on her face, the
// monitor's pad on her chest, the cuff round her upper arm, the scratch on
// her cheek, the cut on her forehead), the bandage design board, the
// progress clock, the UI chrome and the party poppers over the
// level-complete dialog.
//
// Roots, back to front: "Canvas" (the room and the design board), "UiChrome",
// "PartyPoppers".
#include "engine/scene.h"

namespace scenes {

void BuildGirlHospital(engine::Scene& scene);

}  // namespace scenes
