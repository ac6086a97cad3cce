#pragma once
// The first scene: keeps the screen awake and moves on to the main menu.
#include "engine/object.h"
#include "engine/routine.h"

namespace game {

class SplashScene : public engine::Component {
  AC_COMPONENT(SplashScene)

 public:
  static constexpr float kSplashSeconds = 6.f;

  void OnSceneStart() override;

 private:
  engine::Routine lOADSCENE();
};

}  // namespace game
