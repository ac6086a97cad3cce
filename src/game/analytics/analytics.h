#pragma once
// Starts the game-analytics service once per run. The first copy survives
// scene changes; a copy in a later scene removes itself.
#include "engine/handle.h"
#include "engine/object.h"

namespace game {

class Analytics : public engine::Component {
  AC_COMPONENT(Analytics)

 public:
  static inline engine::Ref<Analytics> inst;

  void OnCreated() override;
};

}  // namespace game
