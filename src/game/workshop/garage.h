#pragma once
// The workshop ("Assembling"): the chosen ambulance drives in, the ramp lifts
// it, and the child does four activities in a fixed order, each with its
// button in the bar: paint the body, spray the stickers, fit a siren chosen
// from a panel, and change the front tyre (the lift rises in three presses
// for it and comes down in three after it). Then the ambulance drives out
// with its siren on, the chosen siren and tyre go to the game state, and the
// level goes on ("GirlAccident", "KidAccident" or "Fueling").
//
// Only the current activity button is enabled; each activity enables the
// next when it completes. Every step is logged as
// {"kind":"workshop","step":name}, the activity buttons' ticks included.
// Routines and tweens belong to the garage and the scene's objects, so none
// outlives the scene.
//
// The tyre change itself lives in garage_tyre_change.cpp: it starts with
// IntroduceWrench() after the third raise and must end with
// TyreChangeFinished(), which lets the child lower the ambulance.
#include <memory>
#include <string>
#include <vector>

#include "engine/audio_source.h"
#include "engine/handle.h"
#include "engine/object.h"
#include "engine/particles.h"
#include "engine/routine.h"
#include "engine/texture.h"

namespace game {

class Ambulance;
class SpaSalonController;

class Garage : public engine::Component {
  AC_COMPONENT(Garage)

 public:
  static inline engine::Ref<Garage> instance;

  using TextureRef = std::shared_ptr<const engine::Texture>;
  using ObjectRef = engine::Ref<engine::GameObject>;

  // All set by the scene.
  engine::Ref<SpaSalonController> _spaController;
  std::vector<ObjectRef> allAmbulances;
  ObjectRef selAmbualance;  // set at the start
  std::vector<TextureRef> dirtTextures, paintTextures, stickerTextures;
  TextureRef transparentTex;
  ObjectRef ramp, rampUpPos, rampDownPos;
  ObjectRef btnContainer, btnsContainerInPos, btnsContainerOutPos;
  std::vector<ObjectRef> activitiesBtns;  // paint, stickers, siren, tyre
  int currentBtnCounter = 0;
  ObjectRef paintSprayTool, paintSprayToolPos, stickerTool, stickerToolPos;
  bool isSprayToolActive = false, isStickerToolActive = false;
  ObjectRef sirePanel;
  std::vector<ObjectRef> allSirenBtns;
  int selSiren = 0;
  ObjectRef dragableSiren, dragableSirenPos;
  std::vector<std::string> sirenSprites;
  ObjectRef sirenInd;
  ObjectRef parentOfRamp, parentOfRampZoomed;
  ObjectRef wheelLifter, wheelLifterPos;
  ObjectRef upBtn, downBtn;  // each a button; child 0 is its tap hint
  std::vector<ObjectRef> baseParts, basePartsOpenPos, basePartsClosePos;
  int selTyre = 0;  // the tyre change's choice
  std::vector<engine::Ref<engine::AudioSource>> gunSOunds;
  std::vector<engine::Ref<engine::ParticleEffect>> Par;
  ObjectRef skipBtn;
  int upBtnCounter = 0;
  std::vector<float> differenceInY{23.f, 16.f, 12.f};
  // The second level's new-road offer before the accident. Off until the
  // offer's rewarded unlock is in the game: then the level goes straight on.
  bool offerNewRoad = false;

  // Bound to the scene's buttons.
  void OnClickPaintBtn();
  void OnClickStickerBtn();
  void OpenSirenPanel();
  void OnclickTyreBtn();
  void OnClickSirenBtn(int n);
  void OnClickUpBtn();
  void OnClickDownBtn();
  void CheckForDialogue();

  // Called by the painting surfaces' completion checks and the siren.
  void PaintCallBack();
  void SirenPlaced();
  void LoadTargetScene();

  // The tyre change (garage_tyre_change.cpp). All set by the scene.
  ObjectRef wrenchParent, wrenchParentPos, wrench, wrenchTapObj, blackCircle, tyresPanel;
  std::vector<ObjectRef> allTyresBtns;  // index = tyre number; child 1 is the tick
  std::vector<std::string> garageTyresSp;
  ObjectRef newTyreInPos, tightWrenchTapObj, tapIndForTyre;
  int nutRemovingCounter = 0, nutScrewedCounter = 0;
  ObjectRef dummyNut;  // the new nut being screwed on

  void IntroduceWrench();
  void MoveToFirstNutToRemove();
  void TapOnWrench();
  void OpenTyresPanel();
  void OnClickSelectTyreBtn(int n);
  void TightScrewsForNewTyre();
  void TapOnWrenchToTight();
  // The end of the tyre change: the lower button comes on with its tap hint.
  void TyreChangeFinished();

  game::Ambulance* SelectedAmbulance() const;

  void OnCreated() override;
  void OnSceneStart() override;
  void DescribeFields(engine::Fields& f) override;

 private:
  engine::Routine MoveAmbulanceInGarage();
  engine::Routine MoveOutVehicle();
  // True once the ambulance is leaving, by driving off or by the skip button:
  // the step ends once, so a late tap on skip loads nothing a second time.
  bool leaving_ = false;
  void EnableButton(int index);
  void DisableCurrentButton();
  void CompleteCurrentActivity();
  void SlideInTool(engine::GameObject* tool, engine::GameObject* place, bool stickers);
  void MoveOutTool(engine::GameObject* tool);
  void StopSprays();
  void MoveInDragableSiren();
  void SetLiftButton(const ObjectRef& button, bool on);
  bool NewRoadOfferDue() const;
  void Step(const std::string& name) const;
  // The tyre change's own steps.
  engine::Routine UnscrewNut();
  engine::Routine ScrewNutOn();
  void MoveInDragableTyre();
  void SendWrenchAway(bool done);
  void DescribeTyreFields(engine::Fields& f);
  // A nut is turning: its tap button is hidden, and a tap that comes anyway
  // waits for the next nut.
  bool nutTurning_ = false;
  bool tyreChosen_ = false;
};

}  // namespace game
