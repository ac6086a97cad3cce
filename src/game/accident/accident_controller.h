#pragma once
// What the three accident scenes share: the chosen ambulance's drive-in, the
// accident car's drive-in, the barriers placed one after another, the toy
// phone and the call, the driving with the forward and reverse buttons while
// the road scrolls behind a standing ambulance, the parking with the
// stretcher, and the drive to the hospital. CarAccident, GirlAccident and
// KidAccident each tell their own story of the crash and of securing the
// site, and say in their Profile where their numbers differ.
//
// The road only moves while a button is held, and never beyond the two ends
// of the current leg: the start of the leg when reversing and its goal when
// driving on, however long a frame is. Each step of the story is logged as
// {"kind":"accident","step":"CarDragged"}, and each of the four acts as
// {"kind":"accident-act","act":"crash"|"securing"|"call"|"rescue"}.
#include <optional>
#include <string>
#include <vector>

#include "engine/audio_source.h"
#include "engine/handle.h"
#include "engine/object.h"
#include "engine/particles.h"
#include "engine/routine.h"
#include "engine/ui_image.h"

namespace game {

class Ambulance;
class Vehicle;

class AccidentController : public engine::Component {
 public:
  // --- Set by the scene.
  std::vector<engine::Ref<engine::GameObject>> allAmbulances;
  engine::Ref<engine::GameObject> MAIN;
  engine::Ref<engine::GameObject> roadSet1, roadSet2;
  engine::Ref<engine::GameObject> car, carPos, carUpPosition, carDragInd;
  engine::Ref<engine::Image> carBody;
  std::string carSmashedSp;
  // The pictures the car goes through on its way to carSmashedSp, one a
  // frame of kCrumpleFrame, so it crumples instead of changing at once.
  std::vector<std::string> carCrumpleSp;
  engine::Ref<engine::ParticleEffect> explosionPar;
  engine::Ref<engine::GameObject> background, bgDefPos, bgAccidentPos, bgHospitalPos;
  engine::Ref<engine::ParticleEffect> basicZoneCollisionPar;
  engine::Ref<engine::GameObject> barrierObj;
  std::vector<engine::Ref<engine::GameObject>> barriers, barrierPos, barrierPos2, barrierDragInd;
  engine::Ref<engine::GameObject> cellPhonePanel, dialScreen, driveBtns;
  engine::Ref<engine::GameObject> ambulance;  // the chosen one, set at start
  engine::Ref<engine::GameObject> ambulancePos, ambulancePos2;
  engine::Ref<engine::GameObject> strecher, strcherInPos, strcherOutPos;  // copied from the chosen ambulance
  engine::Ref<engine::GameObject> dummyPatient, dragablePatient, dragablePatientUpPos;
  engine::Ref<engine::GameObject> dragablePatientInd, dragablePatientInd2;
  engine::Ref<engine::Image> fadingLayer;
  engine::Ref<engine::AudioSource> engineSound;

  // --- State, all false or 0 when the scene starts.
  bool canBgMove = false;
  bool isForwardPressed = false;
  bool isReversePressed = false;
  bool isMovingToAccidentPos = false;
  bool isMovingToHospitalPos = false;
  bool hasReachedToDestination = false;
  int barrierCounter = 0;
  bool canDriveAmbulance = false;

  // --- The drive buttons and the phone.
  void OnPointerDownAmbBtn();
  void OnPointerUpAmbBtn();
  void OnRevDownAmbBtn();
  void OnRevUpAmbBtn();
  void OnClickDialBtn();

  // --- Reported by the props.
  virtual void CarReachedBrakingPoint() = 0;
  virtual void CarCollidedWithGirl() = 0;
  virtual void CarDragged() = 0;
  virtual void PatientDragged() = 0;
  void BarrierApplied();
  void PatientPlacedOnstrecher();

  // --- Called after a delay, or by the per-frame driving.
  virtual void StartBarriersProcess();
  void ShowCellPhone();
  void PlaceAmbulanceAtAccidentSpot();
  virtual void ReachedOnHospital();

  // The chosen ambulance's parts, or null before the start.
  Ambulance* ChosenAmbulance() const;
  // The accident car's vehicle behaviour.
  Vehicle* CarVehicle() const;

  void OnSceneStart() override;
  void OnUpdate(float dt) override;
  // A window that loses focus takes the finger off the buttons.
  void OnAppPaused() override;

 protected:
  // Where the three scenes' numbers differ; empty pitches stay as they are.
  struct Profile {
    const char* levelTag = "_3Accident";  // "Level_3_3Accident"
    const char* hospital = "BoyHospital";
    float forwardDownPitch = 1.2f, forwardUpPitch = 0.8f;
    float reverseDownPitch = 1.2f;
    std::optional<float> reverseUpPitch;
    bool adAfterLastBarrier = true;
    // PlaceAmbulanceAtAccidentSpotCoroutine
    float arrivePitch = 0.8f, parkPitch = 1.2f;
    std::optional<float> parkedPitch;
    // PatientPlacedOnstrecherCoroutine
    bool placementSoundOnStretcher = false;  // else the whoosh
    std::optional<float> backUpPitch, backedUpPitch;
    // MoveToNextScene
    std::optional<float> leavePitch;
    float leaveWait = 2.5f;
  };

  explicit AccidentController(Profile profile) : profile_(profile) {}
  const Profile& profile() const { return profile_; }

  // The story's own parts of the shared sequences.
  virtual void BeforeParking() {}
  // Common steps used by every story.
  void Step(const char* step) const;
  void Act(const char* act) const;
  // What every story's car does at its braking point and in the crash.
  void CarBrakes();
  void CarCrashes();
  // Shows `frames` one after the other, kCrumpleFrame each, then `smashed`.
  void Crumple(const engine::Ref<engine::Image>& body, const std::vector<std::string>& frames,
               const std::string& smashed);
  static constexpr float kCrumpleFrame = 0.06f;
  void IntroduceNextBarrier();
  void SetPitch(float pitch);
  void ZoomIn();
  void ZoomOut();
  void StartMoveToNextScene();
  void DescribeCommonFields(engine::Fields& f);

  engine::Routine MoveAmbulanceIn();
  engine::Routine CloseCellPhone();
  engine::Routine PlaceAmbulanceAtAccidentSpotCoroutine();
  engine::Routine PatientPlacedOnstrecherCoroutine();
  engine::Routine MoveToNextScene();

 private:
  std::string LevelEventName() const;
  void ReachGoal(bool accidentLeg);

  Profile profile_;
  bool callStarted_ = false;     // the dial button starts the call once
  bool leaving_ = false;         // MoveToNextScene runs once
  bool patientLoaded_ = false;   // the stretcher goes back in once
};

namespace accident {
// Shows or hides an object through its handle; a gone object is skipped.
void Show(const engine::Ref<engine::GameObject>& object, bool shown);
// Lets the image of `object` catch touches, or not.
void CatchTouches(engine::GameObject* object, bool catches);
}  // namespace accident

}  // namespace game
