#pragma once
// The car wash at the end of the second and third levels. The dirty
// ambulance drives into the bay and the child washes it in five steps, each
// started from its button in the bar at the top and shown with its own
// progress bar: blow the branches off, shower the dust away, soap it, let the
// long brush sweep the bubbles off, dry the drops with the towel. Then the
// clean ambulance drives out and the level is complete.
//
// Only the current step's button is enabled, and each step can start only
// once: a stray tap or a tool pressed anywhere else never skips or repeats
// a step. Each step is logged as {"kind":"wash","step":"ShowerCompleted"}.
#include <vector>

#include "engine/handle.h"
#include "engine/object.h"
#include "engine/routine.h"

namespace game {

class Ambulance;

// Sends a branch tumbling off to the left; its area goes off first.
void BlowBranchAway(engine::GameObject& branch);

class CarWash : public engine::Component {
  AC_COMPONENT(CarWash)

 public:
  static constexpr int kBlower = 0, kShower = 1, kSoap = 2, kBrush = 3, kTowel = 4;

  std::vector<engine::Ref<engine::GameObject>> allAmbulances;
  engine::Ref<engine::GameObject> selAmbualance;
  // Taken from the chosen ambulance when the scene starts.
  engine::Ref<engine::GameObject> branchesParent, dustParent, soapBubblesParent, waterDropsParent, waterLayerMaskObj;
  engine::Ref<engine::GameObject> btnContainer;
  engine::Ref<engine::GameObject> btnsContainerInPos, btnsContainerOutPos;  // world y only
  // Blower, shower, soap, brush, towel. Child 0 of each is its icon, whose
  // child 0 is the check mark.
  std::vector<engine::Ref<engine::GameObject>> activitiesBtns;
  int currentBtnCounter = -1;
  engine::Ref<engine::GameObject> blower, blowerPos;
  engine::Ref<engine::GameObject> shower, showerPos;
  engine::Ref<engine::GameObject> soap, soapPos;
  engine::Ref<engine::GameObject> verticalBrush;
  engine::Ref<engine::GameObject> verticalBrushBtn;
  engine::Ref<engine::GameObject> verticalBrushScePos, verticalBrushOutPos;
  engine::Ref<engine::GameObject> towel, towelPos;
  // One per step; child 1 of each is its fill image.
  std::vector<engine::Ref<engine::GameObject>> progressBars;
  // Declared for the scene; never shown.
  engine::Ref<engine::GameObject> skipBtn;

  void OnClickBlowerBtn();
  void OnClickShowerBtn();
  void OnClickSoapBtn();
  void OnClickVerticalBrushBtn();
  void OnClickTowelBtn();
  void RemoveSoapBubbles();

  void BranchesRemoved();
  void ShowerCompleted();
  void SoapCompleted();
  void VerticalBrushCompleted();
  void TowelCompleted();

  void OnActivityBtnClicked();
  void CheckMarkPrevBtn();
  void ActiveNextButton();
  void LoadTargetScene();

  Ambulance* ambulance() const;

  void OnSceneStart() override;
  void DescribeFields(engine::Fields& f) override;

 private:
  engine::Routine MoveAmbulanceInGarage();
  engine::Routine MoveOut();
  // The button of step `index`, if that step is the current one and its
  // button is still waiting for its tap.
  bool StepReady(int index) const;
  // The opening every step's button shares; false when the tap is not for
  // the current step.
  bool BeginStep(int index);
  // Slides a tool holder in; when it has arrived the tool is offered.
  void SlideInTool(engine::GameObject* holder, engine::GameObject* place);
  void Celebrate(const char* step);
  engine::GameObject* ProgressFill(int index) const;
  bool brushStarted_ = false;
  bool leaving_ = false;
};

}  // namespace game
