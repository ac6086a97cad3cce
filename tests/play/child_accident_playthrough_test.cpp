// The first and second levels' accidents played by a finger on the real
// scenes, from the crash to the request for the hospital room: the child
// walks onto the road and falls, the smashed car and the child are carried
// away, the barriers set up, the call made, the ambulance driven there and
// on to the hospital. The two scenes tell the same story; what differs (the
// ad break after the barriers, the engine's pitches, the room asked for) is
// in the table. The kid's new-room offer is played on its own below.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/animation_controller.h"
#include "engine/audio_source.h"
#include "game/accident/accident_props.h"
#include "game/accident/girl_accident.h"
#include "game/accident/kid_accident.h"
#include "game/core/ui_manager.h"
#include "play/accident_rig.h"
#include "scenes/accident_props_builder.h"

namespace play {
namespace {

using engine::GameObject;
using engine::Vec2;

struct ChildRun {
  const char* name;
  const char* scene;
  int level;  // selectedLevel
  const char* room;
  const char* levelEvent;
  int adBreaks;  // interstitials asked for before the scene switch
  float forwardDown, forwardUp, reverseUp;
  ScreenShape shape;
};
void PrintTo(const ChildRun& r, std::ostream* os) { *os << r.name; }

// Seconds from the scene's start, as the story has always timed them.
constexpr double kBrakeAt = 5.05, kImpactAt = 6.05;

const std::vector<ChildRun>& Runs() {
  static const std::vector<ChildRun> runs = {
      {"GirlTablet4x3", "GirlAccident", 0, "GirlHospital", "Level_1_2Accident", 0, 1.2f, 0.8f, 0.6f, kAccidentShapes[0]},
      {"GirlPhone20x9", "GirlAccident", 0, "GirlHospital", "Level_1_2Accident", 0, 1.2f, 0.8f, 0.6f, kAccidentShapes[2]},
      {"KidWide16x9", "KidAccident", 1, "KidHospital", "Level_2_2Accident", 1, 1.5f, 0.6f, 0.6f, kAccidentShapes[1]},
      {"KidTablet4x3", "KidAccident", 1, "KidHospital", "Level_2_2Accident", 1, 1.5f, 0.6f, 0.6f, kAccidentShapes[0]},
  };
  return runs;
}

class ChildAccidentPlaythrough : public ::testing::TestWithParam<ChildRun> {
 protected:
  ChildAccidentPlaythrough() : rig(GetParam().shape) { game::GameManager::Instance().selectedLevel = GetParam().level; }

  GameObject* Named(const std::string& name) { return rig.engine.FindObject(name, /*includeInactive=*/true); }

  // Plays from the start to the moment the hospital is reached.
  void PlayToTheHospital(game::ChildOnRoadAccident& c) {
    const ChildRun& run = GetParam();
    ASSERT_TRUE(rig.Until([&] { return rig.Did("StartBarriersProcess"); }, 12));
    EXPECT_LT(rig.TimeOf("CarReachedBrakingPoint"), rig.TimeOf("CarCollidedWithGirl"));
    // The child lies where she fell; the pose stays.
    GameObject* figure = c.character->Child(0);
    EXPECT_NEAR(figure->localEulerAngles.z, -90.f, 1e-3f);
    EXPECT_FALSE(figure->GetComponent<engine::AnimationController>()->enabled());
    EXPECT_EQ(c.carBody->sprite, run.scene == std::string("GirlAccident") ? "accident_car_red_smashed.svg"
                                                                          : "accident_car_yellow_smashed.svg");

    rig.Carry(c.car.Get(), Named("CarAccidentPos2"));
    ASSERT_TRUE(rig.Until([&] { return rig.Did("CarDragged"); }, 2));
    EXPECT_FALSE(c.character->activeSelf()) << "the draggable patient takes the fallen child's place";
    GameObject* patient = c.dragablePatient.Get();
    ASSERT_TRUE(patient->activeSelf());
    EXPECT_NEAR(patient->Position().x, figure->Position().x, 1.f);
    EXPECT_NEAR(patient->Position().y, figure->Position().y, 1.f);
    EXPECT_TRUE(rig.WhollyOnScreen(patient)) << "the fallen child is cut off";
    rig.Carry(patient, Named("DragablePatientPos"));
    ASSERT_TRUE(rig.Until([&] { return rig.Did("PatientDragged"); }, 2));

    for (size_t i = 0; i < c.barriers.size(); ++i) {
      ASSERT_TRUE(rig.Until([&] { return c.barrierDragInd[i]->activeSelf(); }, 2));
      rig.Carry(c.barriers[i]->Child(0), c.barrierObj.Get());
      ASSERT_TRUE(rig.Until([&] { return c.barrierCounter == static_cast<int>(i) + 1; }, 2));
    }
    game::UiManager* ui = game::UiManager::instance.Get();
    ASSERT_TRUE(rig.Until([&] { return c.cellPhonePanel->activeSelf() && !ui->LoadingPanel->activeSelf(); }, 6));
    rig.PressOn(Named("DialBtn"));
    rig.Lift();
    ASSERT_TRUE(rig.Until([&] { return c.canDriveAmbulance; }, 6));

    // The pedals and the engine's pitch.
    GameObject* forward = Named("ForwardBtn");
    GameObject* reverse = Named("ReverseBtn");
    rig.PressOn(forward);
    EXPECT_FLOAT_EQ(c.engineSound->pitch(), run.forwardDown);
    rig.Frames(20);
    rig.Lift();
    EXPECT_FLOAT_EQ(c.engineSound->pitch(), run.forwardUp);
    rig.Hold(reverse, 0.5);
    EXPECT_FLOAT_EQ(c.engineSound->pitch(), run.reverseUp);
    EXPECT_EQ(RoadX(c), c.bgDefPos->localPosition.x);
    rig.PressOn(forward);
    ASSERT_TRUE(rig.Until([&] { return rig.Did("PlaceAmbulanceAtAccidentSpot"); }, 10));
    rig.Lift();

    auto* carried = patient->GetComponent<game::DragableGirlPatient>();
    ASSERT_TRUE(rig.Until([&] { return carried->isDragable; }, 4));
    rig.Carry(patient, c.strecher.Get());
    ASSERT_TRUE(rig.Until([&] { return rig.Did("DrivingToHospital"); }, 4));
    EXPECT_FLOAT_EQ(c.engineSound->pitch(), 0.5f);
    rig.PressOn(forward);
    ASSERT_TRUE(rig.Until([&] { return c.hasReachedToDestination; }, 10));
    rig.Lift();
  }

  AccidentRig rig;
};

TEST_P(ChildAccidentPlaythrough, FromTheCrashToTheRoomByFinger) {
  const ChildRun& run = GetParam();
  // The kid's new-room offer is played on its own below; here the room is open.
  rig.services.prefs.SetInt("hasUnlockedNewRoom", 1);
  ASSERT_TRUE(rig.engine.LoadSceneNow(run.scene));
  // The scene lives until the room is requested; nothing below reads it after.
  auto* c = rig.engine.FindObjectOfType<game::ChildOnRoadAccident>(true);
  ASSERT_NE(c, nullptr);
  rig.Frame();
  auto* carried = c->dragablePatient->GetComponent<game::DragableGirlPatient>();
  EXPECT_TRUE(carried->isDragable) << "the child comes out ready to be carried";

  PlayToTheHospital(*c);
  if (HasFatalFailure()) return;
  ASSERT_TRUE(rig.Until([&] { return !rig.SceneRequests().empty(); }, 8));

  EXPECT_EQ(rig.SceneRequests(), std::vector<std::string>{run.room});
  EXPECT_EQ(rig.Acts(), (std::vector<std::string>{"crash", "securing", "call", "rescue"}));
  std::vector<std::string> steps = {
      "CarReachedBrakingPoint", "CarCollidedWithGirl", "StartBarriersProcess", "CarDragged", "PatientDragged",
      "BarrierApplied",         "BarrierApplied",      "BarrierApplied",       "ShowCellPhone", "OnClickDialBtn",
      "DrivingToAccident",      "PlaceAmbulanceAtAccidentSpot", "PatientPlacedOnstrecher", "DrivingToHospital"};
  if (run.scene == std::string("KidAccident")) steps.push_back("ReachedOnHospital");
  steps.push_back("MoveToNextScene");
  EXPECT_EQ(rig.Steps(), steps);
  EXPECT_EQ(rig.Progression(),
            (std::vector<std::string>{std::string("start ") + run.levelEvent, std::string("complete ") + run.levelEvent}));
  EXPECT_EQ(rig.log.Events("interstitial-request").size(), static_cast<size_t>(run.adBreaks + 1));
  double requestAt = -1;
  for (const auto& e : rig.log.Events("scene-request")) requestAt = e["t"].get<double>();
  EXPECT_NEAR(requestAt - rig.TimeOf("MoveToNextScene"), 1.5 + 0.5 + 3.0, 1e-3);
}

// The child comes along the pavement early enough to be seen, well before
// the car hits her; the car still brakes and hits at the moments it always
// did, crumples over a few frames, and the ambulance's beam turns.
TEST_P(ChildAccidentPlaythrough, TheChildIsSeenLongBeforeTheImpactWhichKeepsItsTime) {
  ASSERT_TRUE(rig.engine.LoadSceneNow(GetParam().scene));
  auto* c = rig.engine.FindObjectOfType<game::ChildOnRoadAccident>(true);
  ASSERT_NE(c, nullptr);
  GameObject* figure = c->character->Child(0);
  double seen = -1;
  ASSERT_TRUE(rig.Until(
      [&] {
        if (seen < 0 && rig.WhollyOnScreen(figure)) seen = rig.Now();
        return rig.Did("CarCollidedWithGirl");
      },
      12));
  EXPECT_GE(rig.TimeOf("CarCollidedWithGirl") - seen, 1.5);
  // The car crumples over a few frames into its smashed picture.
  std::vector<std::string> looks{c->carBody->sprite};
  for (int i = 0; i < 15; ++i) {
    rig.Frame();
    if (looks.back() != c->carBody->sprite) looks.push_back(c->carBody->sprite);
  }
  ASSERT_EQ(looks.size(), 3u);
  EXPECT_NE(looks[0].find("_crumple_1.svg"), std::string::npos) << looks[0];
  EXPECT_NE(looks[1].find("_crumple_2.svg"), std::string::npos) << looks[1];
  EXPECT_EQ(looks[2], c->carSmashedSp);
  // The ambulance's roof beam turns steadily.
  GameObject* beam = Named("SirenBeam");
  ASSERT_NE(beam, nullptr);
  const float from = beam->localEulerAngles.z;
  rig.Frames(6);
  EXPECT_NEAR(std::remainder(from - beam->localEulerAngles.z, 360.f), scenes::accident::TurningBeam::kDegreesPerSecond * 0.1f,
              scenes::accident::TurningBeam::kDegreesPerSecond * 0.02f);
  EXPECT_NEAR(rig.TimeOf("CarReachedBrakingPoint"), kBrakeAt, 0.02);
  EXPECT_NEAR(rig.TimeOf("CarCollidedWithGirl"), kImpactAt, 0.02);
}

INSTANTIATE_TEST_SUITE_P(Scenes, ChildAccidentPlaythrough, ::testing::ValuesIn(Runs()),
                         [](const auto& info) { return std::string(info.param.name); });

// With the offer on and the room still locked, the kid's scene waits at the
// hospital on the offer; its cross lets it go on. With the room unlocked the
// offer never opens.
class KidNewRoomOffer : public ::testing::TestWithParam<int> {};

TEST_P(KidNewRoomOffer, WaitsOnTheOfferOnlyWhileTheRoomIsLocked) {
  const bool unlocked = GetParam() == 1;
  ChildRun run = Runs()[2];
  AccidentRig rig(run.shape);
  game::GameManager::Instance().selectedLevel = 1;
  rig.services.prefs.SetInt("hasUnlockedNewRoom", GetParam());
  ASSERT_TRUE(rig.engine.LoadSceneNow("KidAccident"));
  auto* kid = rig.engine.FindObjectOfType<game::KidAccident>(true);
  kid->offerNewRoom = true;
  rig.Frame();
  // Straight to the drive: the crash, then the call.
  ASSERT_TRUE(rig.Until([&] { return rig.Did("StartBarriersProcess"); }, 12));
  kid->OnClickDialBtn();
  ASSERT_TRUE(rig.Until([&] { return kid->canDriveAmbulance; }, 6));
  kid->OnPointerDownAmbBtn();
  ASSERT_TRUE(rig.Until([&] { return rig.Did("PlaceAmbulanceAtAccidentSpot"); }, 10));
  kid->PatientPlacedOnstrecher();
  ASSERT_TRUE(rig.Until([&] { return rig.Did("DrivingToHospital"); }, 4));
  kid->OnPointerDownAmbBtn();
  ASSERT_TRUE(rig.Until([&] { return rig.Did("ReachedOnHospital"); }, 10));

  game::UiManager* ui = game::UiManager::instance.Get();
  if (unlocked) {
    EXPECT_TRUE(rig.Did("MoveToNextScene"));
    EXPECT_FALSE(ui->newRoomDialogue->activeInHierarchy());
  } else {
    rig.Seconds(8);
    EXPECT_FALSE(rig.Did("MoveToNextScene"));
    EXPECT_TRUE(rig.SceneRequests().empty()) << "nothing leaves while the offer waits";
    EXPECT_TRUE(ui->newRoomDialogue->activeInHierarchy());
    ui->OnClickCrossOfNewRoom();
    ui->OnClickCrossOfNewRoom();  // a second tap as the offer closes leaves once all the same
  }
  kid->ReachedOnHospital();  // reaching the hospital again asks nothing more
  EXPECT_EQ(rig.Count("ReachedOnHospital"), 1);
  ASSERT_TRUE(rig.Until([&] { return !rig.SceneRequests().empty(); }, 8));
  EXPECT_EQ(rig.SceneRequests(), std::vector<std::string>{"KidHospital"});
  EXPECT_EQ(rig.Count("MoveToNextScene"), 1);
}

INSTANTIATE_TEST_SUITE_P(Room, KidNewRoomOffer, ::testing::Values(0, 1),
                         [](const auto& info) { return info.param ? std::string("Unlocked") : std::string("Locked"); });

}  // namespace
}  // namespace play
