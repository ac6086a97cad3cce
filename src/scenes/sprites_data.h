#pragma once
// The siren and tyre picture lists that the accident and fueling scenes dress
// the ambulance from. Their order is the siren and tyre numbering of the
// assembling scene's choices: file number minus one.
#include <string>
#include <vector>

#include "engine/scene.h"
#include "game/core/sprites_data_container.h"

namespace scenes {

game::SpritesDataContainer* AddSpritesDataContainer(engine::Scene& scene);

// The two lists themselves, for builders that dress an ambulance directly.
const std::vector<std::string>& SirenSpriteList();
const std::vector<std::string>& TyreSpriteList();

}  // namespace scenes
