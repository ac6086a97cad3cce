#pragma once
// The level selection: the three level buttons grow in turn, a pick sends the
// others away and fades over to the ambulance buttons, and an ambulance pick
// starts the level with the assembling scene. After the first level has been
// finished once, the second ambulance is given as a gift.
#include <vector>

#include "engine/handle.h"
#include "engine/object.h"
#include "engine/routine.h"
#include "engine/ui_image.h"

namespace game {

class LevelSelection : public engine::Component {
  AC_COMPONENT(LevelSelection)

 public:
  engine::Ref<engine::GameObject> levelBtnParent;
  engine::Ref<engine::GameObject> AmbulanceBtnParent;
  std::vector<engine::Ref<engine::GameObject>> btns;
  engine::Ref<engine::GameObject> centerPos;
  engine::Ref<engine::Image> fadingLayer;
  // The rewarded lock over the second ambulance; may be absent.
  engine::Ref<engine::GameObject> ambulance2Lock;
  int number = 0;

  void OnClickLevelBtn(int n);
  void OnClickAmbulanceBtn(int n);
  void LoadTargetScene();

  void OnSceneStart() override;
  void DescribeFields(engine::Fields& f) override;

 private:
  engine::Routine ShowButtons();
  engine::Routine ShowAmbualnceSelection();
  void GiveAmbulanceGift();
  bool entranceRunning_ = false;
};

}  // namespace game
