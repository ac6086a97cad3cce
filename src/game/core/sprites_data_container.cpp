/*
 * Registers the scene's shared sprite lists for lookup and gives an empty name for a negative or
 * too large index.
 */
#include "game/core/sprites_data_container.h"

#include "engine/scene.h"

namespace game {

std::string SpritesDataContainer::At(const std::vector<std::string>& list, int index) {
  if (index < 0 || static_cast<size_t>(index) >= list.size()) return {};
  return list[static_cast<size_t>(index)];
}

void SpritesDataContainer::OnCreated() { engine::RegisterInstance(instance, this); }

}  // namespace game
