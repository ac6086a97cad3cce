#pragma once
// The main menu's play button.
#include "engine/object.h"

namespace game {

class MainMenu : public engine::Component {
  AC_COMPONENT(MainMenu)

 public:
  void OnClickPlayBtn();
  void DescribeFields(engine::Fields& f) override {
    f.AddOperation("OnClickPlayBtn", [this] { OnClickPlayBtn(); });
  }
};

}  // namespace game
