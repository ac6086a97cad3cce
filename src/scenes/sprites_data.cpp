/*
 * Keeps the siren and tyre file lists in one place, for builders directly and for the scene's
 * container.
 */
#include "scenes/sprites_data.h"

namespace scenes {

const std::vector<std::string>& SirenSpriteList() {
  // Built on the first call and kept for the run, so callers may hold the reference.
  static const std::vector<std::string> list = {"siren_1.svg", "siren_2.svg", "siren_3.svg", "siren_4.svg"};
  return list;
}

const std::vector<std::string>& TyreSpriteList() {
  static const std::vector<std::string> list = {"tyre_1.svg", "tyre_2.svg", "tyre_3.svg", "tyre_4.svg"};
  return list;
}

game::SpritesDataContainer* AddSpritesDataContainer(engine::Scene& scene) {
  auto* container = scene.CreateObject("SpritesDataContainer")->AddComponent<game::SpritesDataContainer>();
  container->sirenSprites = SirenSpriteList();
  container->tyreSprites = TyreSpriteList();
  return container;
}

}  // namespace scenes
