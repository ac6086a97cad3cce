// The third level's accident played by a finger on the real scene, from the
// crash to the request for the boy's room: both cars and the boy carried
// away (each once let go too early), the barriers set up (one dropped on the
// verge first), the call made (the dial button tapped twice), the ambulance
// driven to the accident, the boy laid on the stretcher (once dropped beside
// it), and the drive on to the hospital, with a try to back past the start
// of the leg. What happened is read back from the log and the scene.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/interaction/home_flight.h"
#include "engine/tween.h"
#include "engine/ui_image.h"
#include "game/accident/accident_props.h"
#include "game/accident/ambulance.h"
#include "game/accident/car_accident.h"
#include "game/core/ui_manager.h"
#include "play/accident_rig.h"

namespace play {
namespace {

using engine::GameObject;
using engine::Vec2;

class CarAccidentPlaythrough : public ::testing::TestWithParam<ScreenShape> {
 protected:
  CarAccidentPlaythrough() : rig(GetParam()) {
    auto& gm = game::GameManager::Instance();
    gm.selectedLevel = 2;
    gm.selAmbulance = 1;
    gm.selSiren = 2;
    gm.selTyres = 3;
    gm.hasUsedCustomSirenNTyres = true;
  }

  GameObject* Named(const std::string& name) { return rig.engine.FindObject(name, /*includeInactive=*/true); }

  AccidentRig rig;
};

TEST_P(CarAccidentPlaythrough, FromTheCrashToTheBoysRoomByFinger) {
  ASSERT_TRUE(rig.engine.LoadSceneNow("CarAccident"));
  engine::Ref<game::CarAccident> accident = rig.engine.FindObjectOfType<game::CarAccident>(true);
  ASSERT_TRUE(accident);
  // The scene lives until the hospital is requested; nothing below reads it after.
  game::CarAccident& c = *accident.Get();
  rig.Frame();

  // The chosen ambulance, dressed with the chosen siren and tyres, waits off screen.
  ASSERT_TRUE(c.ambulance);
  EXPECT_EQ(c.ambulance.Get(), c.allAmbulances[1].Get());
  auto* ambulance = c.ambulance->GetComponent<game::Ambulance>();
  EXPECT_EQ(ambulance->siren->GetComponent<engine::Image>()->sprite, "siren_3.svg");
  EXPECT_TRUE(ambulance->siren->activeInHierarchy());
  EXPECT_EQ(ambulance->tyres[0]->GetComponent<engine::Image>()->sprite, "tyre_4.svg");
  EXPECT_EQ(ambulance->tyres[1]->GetComponent<engine::Image>()->sprite, "tyre_4.svg");
  EXPECT_FALSE(c.allAmbulances[0]->activeSelf());

  // --- Act 1: braking, then the crash stops the road.
  ASSERT_TRUE(rig.Until([&] { return rig.Did("StartBarriersProcess"); }, 12));
  EXPECT_LT(rig.TimeOf("CarReachedBrakingPoint"), rig.TimeOf("CarCollidedWithGirl"));
  EXPECT_EQ(c.carBody->sprite, "accident_car_red_smashed.svg");
  EXPECT_EQ(c.car2Body->sprite, "accident_car_blue_smashed.svg");
  EXPECT_FALSE(rig.engine.tweens().IsTweening(c.background.Get())) << "the road stops at the crash";
  EXPECT_NEAR(c.MAIN->localPosition.x, 0.f, 1e-4f) << "the crash's bump ends where the picture stood";
  EXPECT_FALSE(c.bodyFallingOut->activeSelf());
  EXPECT_TRUE(c.dragablePatient->activeSelf());
  const float crashRoadX = RoadX(c);
  EXPECT_GT(crashRoadX, c.bgAccidentPos->localPosition.x) << "the crash comes just short of the leg's end";

  // --- Act 2: the smashed car, let go on the road, goes back where it was picked up.
  GameObject* car = c.car.Get();
  for (const char* reach : {"Car", "CarUpPosition", "DragablePatient", "PatientSafeSpot", "Car2", "Car2UpPos", "Barriers"})
    EXPECT_TRUE(rig.WhollyOnScreen(Named(reach))) << reach << " is cut off";
  const engine::Vec3 carAt = car->Position();
  rig.PressOn(car);
  rig.SlideTo(rig.finger + Vec2{0, -80});
  rig.Lift();
  rig.Seconds(game::HomeFlight::kSeconds);
  EXPECT_EQ(car->Position(), carAt);
  EXPECT_FALSE(rig.Did("CarDragged"));
  rig.Carry(car, Named("CarAccidentPos2"));
  ASSERT_TRUE(rig.Until([&] { return rig.Did("CarDragged"); }, 2));

  GameObject* patient = c.dragablePatient.Get();
  rig.Carry(patient, Named("DragablePatientPos"));
  ASSERT_TRUE(rig.Until([&] { return rig.Did("PatientDragged"); }, 2));
  EXPECT_NEAR(patient->Position().x, Named("DragablePatientPos")->Position().x, 1e-3f);
  EXPECT_NEAR(patient->Position().y, Named("DragablePatientPos")->Position().y, 1e-3f);

  rig.Carry(c.car2.Get(), Named("Car2UpPos"));
  ASSERT_TRUE(rig.Until([&] { return rig.Did("Car2Dragged"); }, 2));

  // The barriers, one at a time; the first is dropped on the verge first and
  // goes back into its holder.
  for (size_t i = 0; i < c.barriers.size(); ++i) {
    SCOPED_TRACE("barrier " + std::to_string(i + 1));
    GameObject* indicator = c.barrierDragInd[i].Get();
    ASSERT_TRUE(rig.Until([&] { return indicator->activeSelf(); }, 2));
    GameObject* barrier = c.barriers[i]->Child(0);
    EXPECT_TRUE(rig.WhollyOnScreen(barrier));
    if (i == 0) {
      const Vec2 rest = barrier->anchoredPosition();
      rig.PressOn(barrier);
      rig.SlideTo(rig.finger + Vec2{-200, 0});
      rig.Lift();
      rig.Seconds(game::HomeFlight::kSeconds);
      EXPECT_EQ(barrier->anchoredPosition(), rest);
      EXPECT_EQ(c.barrierCounter, 0);
    }
    rig.Carry(barrier, c.barrierObj.Get());
    ASSERT_TRUE(rig.Until([&] { return c.barrierCounter == static_cast<int>(i) + 1; }, 2));
    const engine::Vec3 place = c.barrierPos2[i]->Position();
    EXPECT_NEAR(barrier->Position().x, place.x, 1e-3f);
    EXPECT_NEAR(barrier->Position().y, place.y, 1e-3f);
    EXPECT_NEAR(barrier->EulerAngles().z, c.barrierPos2[i]->EulerAngles().z, 1e-3f);
  }

  // --- Act 3: behind the ad break the phone pops up; one call, however many taps.
  game::UiManager* ui = game::UiManager::instance.Get();
  ASSERT_NE(ui, nullptr);
  ASSERT_TRUE(rig.Until([&] { return c.cellPhonePanel->activeSelf() && !ui->LoadingPanel->activeSelf(); }, 6));
  GameObject* dial = Named("DialBtn");
  EXPECT_TRUE(rig.WhollyOnScreen(Named("Phone")));
  rig.PressOn(dial);
  rig.Lift();
  rig.PressOn(dial);
  rig.Lift();
  EXPECT_EQ(rig.Count("OnClickDialBtn"), 1);
  ASSERT_TRUE(rig.Until([&] { return c.canDriveAmbulance; }, 6));
  EXPECT_EQ(RoadX(c), c.bgDefPos->localPosition.x) << "the road is wound back to its start";
  EXPECT_NEAR(c.ambulance->Position().x, c.ambulancePos->Position().x, 1e-3f);

  // --- Act 4: to the accident. Backing up at the start of the leg goes nowhere.
  GameObject* forward = Named("ForwardBtn");
  GameObject* reverse = Named("ReverseBtn");
  EXPECT_TRUE(rig.WhollyOnScreen(forward));
  EXPECT_TRUE(rig.WhollyOnScreen(reverse));
  rig.Hold(reverse, 1.0);
  EXPECT_EQ(RoadX(c), c.bgDefPos->localPosition.x);
  rig.PressOn(forward);
  rig.Seconds(1.1);
  EXPECT_TRUE(rig.WhollyOnScreen(c.ambulance.Get())) << "zoomed in, the ambulance is cut off";
  ASSERT_TRUE(rig.Until([&] { return rig.Did("PlaceAmbulanceAtAccidentSpot"); }, 10));
  EXPECT_EQ(c.background->Position().x, c.bgAccidentPos->Position().x) << "parked exactly at the end of the leg";
  EXPECT_FALSE(c.driveBtns->activeSelf());
  rig.Lift();

  // The stretcher comes out; the boy dropped beside it goes back to the safe spot.
  auto* carried = patient->GetComponent<game::DragableGirlPatient>();
  ASSERT_TRUE(rig.Until([&] { return carried->isDragable; }, 4));
  EXPECT_TRUE(c.dragablePatientInd2->activeSelf());
  for (GameObject* reach : {patient, c.strecher.Get(), c.ambulance.Get()})
    EXPECT_TRUE(rig.WhollyOnScreen(reach)) << reach->name << " is cut off";
  const engine::Vec3 safe = patient->Position();
  rig.PressOn(patient);
  rig.SlideTo(rig.finger + Vec2{0, 60});
  rig.Lift();
  rig.Seconds(game::HomeFlight::kSeconds);
  EXPECT_EQ(patient->Position(), safe);
  rig.Carry(patient, c.strecher.Get());
  ASSERT_TRUE(rig.Until([&] { return rig.Did("DrivingToHospital"); }, 4));
  EXPECT_EQ(patient->Parent(), c.strecher.Get());
  EXPECT_FALSE(c.strecher->activeSelf());
  EXPECT_TRUE(c.driveBtns->activeSelf());

  // --- To the hospital: backing up stops at the accident, then forward to the end.
  // The scene and its controller go with the switch: what is checked after it
  // is read now.
  const size_t barrierCount = c.barriers.size();
  rig.Hold(reverse, 1.0);
  EXPECT_EQ(RoadX(c), c.bgAccidentPos->localPosition.x);
  rig.PressOn(forward);
  ASSERT_TRUE(rig.Until([&] { return rig.Did("MoveToNextScene"); }, 10));
  EXPECT_EQ(c.background->Position().x, c.bgHospitalPos->Position().x);
  rig.Lift();
  ASSERT_TRUE(rig.Until([&] { return !rig.SceneRequests().empty(); }, 8));

  // --- What happened, in order.
  EXPECT_EQ(rig.SceneRequests(), std::vector<std::string>{"BoyHospital"});
  EXPECT_EQ(rig.Acts(), (std::vector<std::string>{"crash", "securing", "call", "rescue"}));
  const std::vector<std::string> steps = {
      "CarReachedBrakingPoint", "CarCollidedWithGirl", "StartBarriersProcess", "CarDragged", "PatientDragged",
      "Car2Dragged",            "BarrierApplied",      "BarrierApplied",       "BarrierApplied", "ShowCellPhone",
      "OnClickDialBtn",         "DrivingToAccident",   "PlaceAmbulanceAtAccidentSpot", "PatientPlacedOnstrecher",
      "DrivingToHospital",      "MoveToNextScene"};
  EXPECT_EQ(rig.Steps(), steps);
  EXPECT_EQ(rig.Progression(), (std::vector<std::string>{"start Level_3_3Accident", "complete Level_3_3Accident"}));
  // A whoosh for every barrier set up and for the boy on the stretcher; the
  // placement sound for each car and the boy carried aside.
  // The phone pops up with the dialog sound.
  int whooshes = 0, placements = 0, phones = 0;
  for (const auto& e : rig.log.Events("sound")) {
    if (e["action"] != "play") continue;
    const std::string clip = e["clip"];
    if (clip == "woshSound") ++whooshes;
    if (clip.rfind("obstacle_placement_sound", 0) == 0) ++placements;
    if (clip == "dialogueOpenSound") ++phones;
  }
  EXPECT_EQ(whooshes, static_cast<int>(barrierCount) + 1);
  EXPECT_EQ(placements, 3);
  EXPECT_EQ(phones, 1);
  // One ad break after the last barrier, then the scene switch's own.
  const auto ads = rig.log.Events("interstitial-request");
  ASSERT_EQ(ads.size(), 2u);
  EXPECT_GT(ads[0]["t"].get<double>(), rig.TimeOf("BarrierApplied"));
  EXPECT_LT(ads[0]["t"].get<double>(), rig.TimeOf("ShowCellPhone") + 1.0);
  // The phone 0.5 s after the last barrier; the hospital request 2.5 + 0.5 s
  // after leaving, plus the 3-second loading bar.
  double lastBarrier = 0;
  for (const auto& e : rig.log.Events("accident"))
    if (e["step"] == "BarrierApplied") lastBarrier = e["t"].get<double>();
  EXPECT_NEAR(rig.TimeOf("ShowCellPhone") - lastBarrier, 0.5, 1e-3);
  double requestAt = -1;
  for (const auto& e : rig.log.Events("scene-request")) requestAt = e["t"].get<double>();
  EXPECT_NEAR(requestAt - rig.TimeOf("MoveToNextScene"), 6.0, 1e-3);
}

INSTANTIATE_TEST_SUITE_P(Screens, CarAccidentPlaythrough, ::testing::ValuesIn(kAccidentShapes),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace play
