#pragma once
// A pause button that can sit anywhere in a scene: it finds the scene's
// UiManager when pressed.
#include "engine/object.h"

namespace game {

class PauseBtn : public engine::Component {
  AC_COMPONENT(PauseBtn)

 public:
  void OnClickPause();
  void DescribeFields(engine::Fields& f) override { f.AddOperation("OnClickPause", [this] { OnClickPause(); }); }
};

}  // namespace game
