#pragma once
// The scene's shared lists of siren and tyre pictures. Their order is the
// siren and tyre numbering that GameManager's selSiren and selTyres use.
#include <string>
#include <vector>

#include "engine/handle.h"
#include "engine/object.h"

namespace game {

class SpritesDataContainer : public engine::Component {
  AC_COMPONENT(SpritesDataContainer)

 public:
  static inline engine::Ref<SpritesDataContainer> instance;

  // Sprite file names under assets/sprites.
  std::vector<std::string> tyreSprites;
  std::vector<std::string> sirenSprites;

  // The picture at `index`, or empty when the index is outside the list.
  static std::string At(const std::vector<std::string>& list, int index);

  void OnCreated() override;
};

}  // namespace game
