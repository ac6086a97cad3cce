#include "scenes/sprites_data.h"

namespace scenes {

game::SpritesDataContainer* AddSpritesDataContainer(engine::Scene& scene) {
  auto* container = scene.CreateObject("SpritesDataContainer")->AddComponent<game::SpritesDataContainer>();
  container->sirenSprites = {"siren_1.svg", "siren_2.svg", "siren_3.svg", "siren_4.svg"};
  container->tyreSprites = {"tyre_1.svg", "tyre_2.svg", "tyre_3.svg", "tyre_4.svg"};
  return container;
}

}  // namespace scenes
