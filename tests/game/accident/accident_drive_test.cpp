// Driving the ambulance with the two pedals, as a table: what is held and
// let go, for how long, against where the road ends up, whether the
// ambulance has parked, and what the controller believes is held. Played on
// the real car accident scene, from the moment the ambulance has driven in.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "engine/animation_controller.h"
#include "engine/audio_source.h"
#include "engine/easing.h"
#include "engine/pointer_input.h"
#include "engine/tween.h"
#include "game/accident/accident_props.h"
#include "game/accident/ambulance.h"
#include "game/accident/car_accident.h"
#include "game/core/ui_manager.h"
#include "play/accident_rig.h"

namespace game {
namespace {

using play::AccidentRig;

enum class Do {
  PressForward, PressReverse, Lift,  // the finger on a pedal
  SecondOnForward, SecondLift,       // another finger on the forward pedal
  ForwardDown, ReverseDown, ForwardUp, ReverseUp,  // the handlers themselves (a second finger)
  Frames, LongFrames,  // frames of 1/60 s; frames of half a second
  Pause, Continue,     // the pause panel
  FocusLost,  // the front end takes the finger away
  AppPaused,  // the app goes to the background with nothing else said
};

struct Act {
  Do what;
  int n = 0;
};

enum class Road { AtStart, Between, AtGoal };

struct DriveCase {
  const char* name;
  std::vector<Act> acts;
  Road road;
  bool parked;
  bool forwardHeld, reverseHeld;
  bool tyresTurning;
  float atMost = 0;  // the furthest the road may have come, canvas units (0: any)
};

void PrintTo(const DriveCase& c, std::ostream* os) { *os << c.name; }

const std::vector<DriveCase>& Cases() {
  static const std::vector<DriveCase> cases = {
      {"ForwardMovesAtOnce", {{Do::PressForward}}, Road::Between, false, true, false, true},
      {"LettingGoStops", {{Do::PressForward}, {Do::Frames, 30}, {Do::Lift}, {Do::Frames, 30}}, Road::Between, false,
       false, false, false},
      {"ReverseAtTheStartGoesNowhere", {{Do::PressReverse}, {Do::Frames, 60}}, Road::AtStart, false, false, true, true},
      {"ReverseComesBackToTheStartAndNoFurther",
       {{Do::PressForward}, {Do::Frames, 60}, {Do::Lift}, {Do::PressReverse}, {Do::Frames, 600}},
       Road::AtStart, false, false, true, true},
      {"LongFramesBackingUpStopAtTheStart",
       {{Do::PressForward}, {Do::Frames, 60}, {Do::Lift}, {Do::PressReverse}, {Do::LongFrames, 4}},
       Road::AtStart, false, false, true, true},
      {"HeldToTheEndParks", {{Do::PressForward}, {Do::Frames, 900}}, Road::AtGoal, true, false, false, false},
      {"LongFramesStopAtTheGoal", {{Do::PressForward}, {Do::LongFrames, 40}}, Road::AtGoal, true, false, false, false},
      {"BothHeldForwardWins", {{Do::ForwardDown}, {Do::ReverseDown}, {Do::Frames, 30}}, Road::Between, false, true,
       true, true},
      {"BothHeldToTheEndParks", {{Do::ForwardDown}, {Do::ReverseDown}, {Do::Frames, 900}}, Road::AtGoal, true, false,
       false, false},
      {"ForwardLetGoReverseTakesOver",
       {{Do::ForwardDown}, {Do::Frames, 60}, {Do::ReverseDown}, {Do::ForwardUp}, {Do::Frames, 600}}, Road::AtStart,
       false, false, true, true},
      {"ReverseLetGoForwardGoesOn",
       {{Do::ReverseDown}, {Do::ForwardDown}, {Do::ReverseUp}, {Do::Frames, 30}}, Road::Between, false, true, false,
       true},
      {"HeldThroughThePausePanel",
       {{Do::PressForward}, {Do::Pause}, {Do::Frames, 120}, {Do::Lift}, {Do::Continue}, {Do::Frames, 120}},
       Road::Between, false, false, false, false, 30},
      {"TwoFingersOnForwardDriveUntilBothLift",
       {{Do::PressForward}, {Do::SecondOnForward}, {Do::Frames, 10}, {Do::Lift}, {Do::Frames, 30}}, Road::Between,
       false, true, false, true, 0},
      {"TwoFingersOnForwardTheSecondLiftingFirst",
       {{Do::PressForward}, {Do::SecondOnForward}, {Do::Frames, 10}, {Do::SecondLift}, {Do::Frames, 30}},
       Road::Between, false, true, false, true, 0},
      {"TwoFingersOnForwardBothLifted",
       {{Do::PressForward}, {Do::SecondOnForward}, {Do::Frames, 10}, {Do::Lift}, {Do::Frames, 10}, {Do::SecondLift},
        {Do::Frames, 30}},
       Road::Between, false, false, false, false, 0},
      {"FocusLostLetsGo", {{Do::PressForward}, {Do::Frames, 10}, {Do::FocusLost}, {Do::Frames, 120}}, Road::Between,
       false, false, false, false, 11 * 28},
      {"AppPausedLetsGo", {{Do::PressForward}, {Do::Frames, 10}, {Do::AppPaused}, {Do::Frames, 120}}, Road::Between,
       false, false, false, false, 11 * 28},
  };
  return cases;
}

// The car accident scene with its pedals ready.
class ReadyToDrive {
 protected:
  ReadyToDrive() : rig({"Wide16x9", 1920, 1080}) { GameManager::Instance().selectedLevel = 2; }

  // The scene from the moment the ambulance stands ready and the pedals show.
  CarAccident& Ready() {
    EXPECT_TRUE(rig.engine.LoadSceneNow("CarAccident"));
    CarAccident* c = rig.engine.FindObjectOfType<CarAccident>(true);
    // After the crash, which stops the road; the securing is skipped.
    EXPECT_TRUE(rig.Until([this] { return rig.Did("StartBarriersProcess"); }, 12));
    c->OnClickDialBtn();
    EXPECT_TRUE(rig.Until([c] { return c->canDriveAmbulance; }, 6));
    return *c;
  }

  AccidentRig rig;
};

class AccidentDrive : public ReadyToDrive, public ::testing::TestWithParam<DriveCase> {};

TEST_P(AccidentDrive, PedalsAgainstTheRoad) {
  const DriveCase& dc = GetParam();
  CarAccident& c = Ready();
  engine::GameObject* forward = rig.engine.FindObject("ForwardBtn", false);
  engine::GameObject* reverse = rig.engine.FindObject("ReverseBtn", false);
  ASSERT_NE(forward, nullptr);
  ASSERT_NE(reverse, nullptr);
  const float start = c.bgDefPos->localPosition.x;
  const float goal = c.bgAccidentPos->localPosition.x;
  ASSERT_EQ(play::RoadX(c), start);
  UiManager* ui = UiManager::instance.Get();

  float least = play::RoadX(c);
  for (const Act& a : dc.acts) {
    switch (a.what) {
      case Do::PressForward: rig.PressOn(forward); break;
      case Do::PressReverse: rig.PressOn(reverse); break;
      case Do::Lift: rig.Lift(); break;
      case Do::SecondOnForward: {
        const engine::Vec2 at = engine::ScreenPointOf(forward) + engine::Vec2{15, 5};
        rig.input().Press(1, at.x, at.y);
        rig.Frame();
        break;
      }
      case Do::SecondLift: {
        const engine::Vec2 at = engine::ScreenPointOf(forward) + engine::Vec2{15, 5};
        rig.input().Release(1, at.x, at.y);
        rig.Frame();
        break;
      }
      case Do::ForwardDown: c.OnPointerDownAmbBtn(); break;
      case Do::ReverseDown: c.OnRevDownAmbBtn(); break;
      case Do::ForwardUp: c.OnPointerUpAmbBtn(); break;
      case Do::ReverseUp: c.OnRevUpAmbBtn(); break;
      case Do::Frames:
      case Do::LongFrames:
        for (int i = 0; i < a.n; ++i) {
          rig.engine.Tick(a.what == Do::Frames ? AccidentRig::kFrame : 0.5f);
          least = std::min(least, play::RoadX(c));
          EXPECT_LE(play::RoadX(c), start) << "behind the start of the road";
        }
        break;
      case Do::Pause: ui->OpenPauseDialogue(); break;
      case Do::Continue: ui->OnClickContinue_PauseD(); break;
      case Do::FocusLost: rig.input().Cancel(); break;
      case Do::AppPaused: rig.engine.NotifyAppPaused(); break;
    }
  }
  EXPECT_GE(least, goal) << "the road went past the accident";

  const float x = play::RoadX(c);
  switch (dc.road) {
    case Road::AtStart: EXPECT_EQ(x, start); break;
    case Road::Between:
      EXPECT_LT(x, start);
      EXPECT_GT(x, goal);
      break;
    case Road::AtGoal: EXPECT_EQ(x, goal); break;
  }
  if (dc.atMost > 0) {
    EXPECT_LE(start - x, dc.atMost);
  }
  EXPECT_EQ(rig.Did("PlaceAmbulanceAtAccidentSpot"), dc.parked);
  EXPECT_LE(rig.Count("PlaceAmbulanceAtAccidentSpot"), 1);
  if (!dc.parked) {
    EXPECT_EQ(c.isForwardPressed, dc.forwardHeld);
    EXPECT_EQ(c.isReversePressed, dc.reverseHeld);
    auto* a = c.ambulance->GetComponent<Ambulance>();
    EXPECT_EQ(a->TyresSpinning(), dc.tyresTurning);
  }
}

INSTANTIATE_TEST_SUITE_P(Table, AccidentDrive, ::testing::ValuesIn(Cases()),
                         [](const auto& info) { return std::string(info.param.name); });

// What a child sees of the wheels over many presses of the pedals: while the
// road comes by, the front wheel turns with it, clockwise as the ambulance
// drives on and the other way as it backs up, by the same angle for the same
// stretch of road at every press, however far the wheel had turned before.
class AccidentWheels : public ReadyToDrive, public ::testing::Test {};

TEST_F(AccidentWheels, TurnWithTheRoadAtEveryPress) {
  CarAccident& c = Ready();
  engine::GameObject* forward = rig.engine.FindObject("ForwardBtn", false);
  engine::GameObject* reverse = rig.engine.FindObject("ReverseBtn", false);
  ASSERT_TRUE(forward && reverse);
  engine::GameObject* wheel = c.ambulance->GetComponent<Ambulance>()->tyres[0].Get();
  ASSERT_NE(wheel, nullptr);
  struct Press {
    engine::GameObject* pedal;
    int frames;
  };
  const Press presses[] = {{forward, 20}, {forward, 33}, {forward, 9},  {reverse, 14},
                           {forward, 27}, {reverse, 6},  {forward, 41}, {forward, 16}};
  // Degrees of wheel per unit of road over a press, found at each pedal's
  // first press. The zoom that comes with a press changes the road's pace a
  // little, hence the slack.
  float perUnit[2] = {0, 0};
  const float perFrame = Vehicle::kSpinAngle / (Vehicle::kSpinLoopSeconds * Vehicle::kHeldSpeed) * AccidentRig::kFrame;
  int n = 0;
  for (const Press& p : presses) {
    SCOPED_TRACE("press " + std::to_string(++n));
    const bool ahead = p.pedal == forward;
    rig.PressOn(p.pedal);
    float driven = 0, turned = 0;
    for (int f = 0; f < p.frames; ++f) {
      const float road = play::RoadX(c), angle = wheel->localEulerAngles.z;
      rig.Frame();
      // The road going left is the ambulance driving right, on its way.
      const float step = road - play::RoadX(c);
      const float turn = -std::remainder(wheel->localEulerAngles.z - angle, 360.f);  // clockwise
      EXPECT_EQ(step > 0, ahead) << "frame " << f;
      EXPECT_NEAR(turn, ahead ? perFrame : -perFrame, 1e-2f) << "frame " << f;
      driven += step;
      turned += turn;
    }
    float& expected = perUnit[ahead ? 0 : 1];
    if (expected == 0) expected = turned / driven;
    EXPECT_GT(turned / driven, 0.f) << "the wheel turns with the road";
    EXPECT_NEAR(turned / driven, expected, expected * 0.05f);
    rig.Lift();
    const float stopped = wheel->localEulerAngles.z;
    rig.Frames(12);
    EXPECT_EQ(wheel->localEulerAngles.z, stopped) << "a wheel let go stands still";
  }
  EXPECT_FALSE(rig.Did("PlaceAmbulanceAtAccidentSpot")) << "the presses stay short of the goal";
}

// Before the ambulance has driven in, the pedals' handlers change nothing.
TEST(AccidentDriveBefore, HandlersDoNothingUntilTheAmbulanceIsIn) {
  AccidentRig rig({"Wide16x9", 1920, 1080});
  ASSERT_TRUE(rig.engine.LoadSceneNow("CarAccident"));
  CarAccident* c = rig.engine.FindObjectOfType<CarAccident>(true);
  rig.Frames(2);
  const float pitch = c->engineSound->pitch();
  c->OnPointerDownAmbBtn();
  c->OnRevDownAmbBtn();
  rig.Frames(30);
  EXPECT_FALSE(c->isForwardPressed);
  EXPECT_FALSE(c->isReversePressed);
  EXPECT_EQ(c->MAIN->localScale, (engine::Vec3{1, 1, 1}));
  EXPECT_EQ(c->engineSound->pitch(), pitch);
  EXPECT_FALSE(c->ambulance->GetComponent<Ambulance>()->TyresSpinning());
}

}  // namespace
}  // namespace game

namespace game {
namespace {

// The rescue of each accident scene against what the child hears and sees:
// the engine's pitch at every pedal and every step of the parking, the
// loading and the leaving, how far the picture has zoomed, and the scene's
// sounds in order. The crash plays out, the call is made at once, the
// ambulance is driven with the pedals' handlers and the patient is laid on
// the stretcher as soon as it may be.
struct RescueCase {
  const char* name;
  const char* scene;
  int level;
  // Pitches of the engine: the four pedal handlers, one after another.
  float forwardDown, forwardUp, reverseDown, reverseUp;
  // Reaching the accident, 0.5 s on (driving to the spot), 1.5 s on (parked).
  float arrive, park, parked;
  // Laid on the stretcher: 0.6 s on (backing up), 1.6 s on (backed up).
  float backUp, backedUp;
  // Reaching the hospital with forward held.
  float leave;
  // The sound played when the patient is on the stretcher.
  const char* placedSound;
  // The stored "hasUnlockedNewRoad" (none: never stored), and whether the
  // scene then shows the new road.
  std::optional<int> roadKey;
  bool newRoad;
};

void PrintTo(const RescueCase& c, std::ostream* os) { *os << c.name; }

// The pitch that a step leaves unchanged stays at the one before it.
const RescueCase kRescues[] = {
    {"CarOnTheNewRoad", "CarAccident", 2, 1.2f, 0.8f, 1.2f, 1.2f, 0.8f, 1.2f, 1.2f, 1.2f, 1.2f, 1.2f, "woshSound", 1,
     true},
    {"Girl", "GirlAccident", 0, 1.2f, 0.8f, 1.2f, 0.6f, 0.8f, 1.2f, 0.5f, 0.9f, 0.5f, 0.4f, "woshSound", std::nullopt,
     false},
    {"KidWithAnOddRoadKey", "KidAccident", 1, 1.5f, 0.6f, 1.2f, 0.6f, 0.6f, 1.6f, 0.5f, 0.9f, 0.5f, 0.4f,
     "obstacle_placement_sound", 2, false},
};

class AccidentRescue : public ::testing::TestWithParam<RescueCase> {
 protected:
  AccidentRescue() : rig({"Wide16x9", 1920, 1080}) { GameManager::Instance().selectedLevel = GetParam().level; }

  // The sounds the scene's own steps name, as "play clip", "play clip loop"
  // or "stop clip"; a clip of a list is named by its list.
  std::vector<std::string> Sounds() const {
    static const std::vector<std::string> named = {
        "carDrivingSound", "skidSound",   "carCrashSound", "hitSound",      "mobileBtnClickSound",
        "callingSound",    "siren1Sound", "ambulanceEnterySound", "engineSound", "strecherSound",
        "woshSound",       "obstacle_placement_sound"};
    std::vector<std::string> out;
    for (const auto& e : rig.log.Events("sound")) {
      std::string clip = e["clip"];
      if (clip.rfind("obstacle_placement_sound", 0) == 0) clip = "obstacle_placement_sound";
      if (std::find(named.begin(), named.end(), clip) == named.end()) continue;
      const std::string action = e["action"];
      out.push_back(action + " " + clip + (action == "play" && e["loop"].get<bool>() ? " loop" : ""));
    }
    return out;
  }

  AccidentRig rig;
};

TEST_P(AccidentRescue, PitchZoomAndSoundsOfEveryStep) {
  const RescueCase& rc = GetParam();
  // The kid's new-room offer is played on its own; here the room is open.
  rig.services.prefs.SetInt("hasUnlockedNewRoom", 1);
  if (rc.roadKey) rig.services.prefs.SetInt("hasUnlockedNewRoad", *rc.roadKey);
  ASSERT_TRUE(rig.engine.LoadSceneNow(rc.scene));
  AccidentController* c = rig.engine.FindObjectOfType<AccidentController>(true);
  ASSERT_NE(c, nullptr);
  rig.Frame();
  EXPECT_EQ(c->roadSet1->activeSelf(), !rc.newRoad);
  EXPECT_EQ(c->roadSet2->activeSelf(), rc.newRoad);
  ASSERT_TRUE(rig.Until([this] { return rig.Did("StartBarriersProcess"); }, 12));
  c->CarCollidedWithGirl();  // the car's trigger meets the child again: one crash is all
  EXPECT_EQ(rig.Count("CarCollidedWithGirl"), 1);

  // The call: a second tap while it rings starts nothing; the ambulance is
  // in 2 + 0.5 + 0.5 + 1.5 s later, on its way until the last moment.
  c->OnClickDialBtn();
  c->OnClickDialBtn();
  const double dialled = rig.TimeOf("OnClickDialBtn");
  ASSERT_TRUE(rig.Until([this, dialled] { return rig.Now() >= dialled + 4.0; }, 6));
  const float standAt = c->ambulancePos->Position().x;
  EXPECT_GT(std::abs(c->ambulance->Position().x - standAt), 0.01f * std::abs(standAt) + 0.01f)
      << "the ambulance stood before its drive-in was over";
  ASSERT_TRUE(rig.Until([c] { return c->canDriveAmbulance; }, 6));
  EXPECT_NEAR(rig.TimeOf("DrivingToAccident") - dialled, 4.5, 0.02);
  // It stops into its idle motion; so does every letting go of a pedal, while
  // reaching a goal stops it without.
  engine::AnimationController* body = c->ambulance->GetComponent<engine::AnimationController>();
  ASSERT_NE(body, nullptr);
  EXPECT_TRUE(body->GetBool("cangotoidle")) << "after the drive-in";
  EXPECT_EQ(rig.Count("OnClickDialBtn"), 1);
  engine::AudioSource* engineSound = c->engineSound.Get();
  const auto zoom = [c] { return c->MAIN->localScale.x; };

  // The pedals: forward zooms in over 1 s, letting go zooms out over 0.6 s,
  // both on the default curve.
  c->OnPointerDownAmbBtn();
  EXPECT_FLOAT_EQ(engineSound->pitch(), rc.forwardDown) << "forward pressed";
  rig.Frames(30);
  EXPECT_NEAR(zoom(), 1.f + 0.1f * engine::Evaluate(engine::Ease::OutQuad, 0.5f), 2e-3f) << "half way in";
  const float zoomedTo = zoom();
  body->SetBool("cangotoidle", false);
  c->OnPointerUpAmbBtn();
  EXPECT_FLOAT_EQ(engineSound->pitch(), rc.forwardUp) << "forward let go";
  EXPECT_TRUE(body->GetBool("cangotoidle")) << "forward let go";
  rig.Frames(18);
  EXPECT_NEAR(zoom(), zoomedTo - (zoomedTo - 1.f) * engine::Evaluate(engine::Ease::OutQuad, 0.5f), 2e-3f)
      << "half way out";
  c->OnRevDownAmbBtn();
  EXPECT_FLOAT_EQ(engineSound->pitch(), rc.reverseDown) << "reverse pressed";
  rig.Frames(30);
  c->OnRevUpAmbBtn();
  EXPECT_FLOAT_EQ(engineSound->pitch(), rc.reverseUp) << "reverse let go";
  rig.Frames(36);
  EXPECT_FLOAT_EQ(zoom(), 1.f) << "all the way out";

  // Once zoomed in, forward carries the road 3 x 5 units a second to the
  // left and reverse 2.5 x 5 to the right: 0.25 and 0.2083 a frame.
  engine::GameObject* road = c->background.Get();
  c->OnPointerDownAmbBtn();
  rig.Frames(65);
  float from = road->Position().x;
  rig.Frame();
  EXPECT_NEAR(from - road->Position().x, 0.25f, 1e-3f) << "forward";
  c->OnPointerUpAmbBtn();
  c->OnRevDownAmbBtn();
  rig.Frames(65);
  ASSERT_FALSE(rig.Did("PlaceAmbulanceAtAccidentSpot"));
  from = road->Position().x;
  rig.Frame();
  EXPECT_NEAR(road->Position().x - from, 5.f * 2.5f / 60.f, 1e-3f) << "reverse";
  c->OnRevUpAmbBtn();

  // To the accident, then the parking.
  c->OnPointerDownAmbBtn();
  ASSERT_TRUE(rig.Until([this] { return rig.Did("PlaceAmbulanceAtAccidentSpot"); }, 10));
  EXPECT_FLOAT_EQ(engineSound->pitch(), rc.arrive) << "at the accident";
  EXPECT_FALSE(body->GetBool("cangotoidle")) << "at the accident";
  c->OnPointerUpAmbBtn();
  const double parking = rig.TimeOf("PlaceAmbulanceAtAccidentSpot");
  const auto at = [this](double t) { rig.Until([this, t] { return rig.Now() >= t; }, 5); };
  at(parking + 0.55);
  EXPECT_FLOAT_EQ(engineSound->pitch(), rc.park) << "driving to the spot";
  at(parking + 1.55);
  EXPECT_FLOAT_EQ(engineSound->pitch(), rc.parked) << "parked";
  // The stretcher slides out on an out-back curve: past its place and back.
  {
    engine::GameObject* stretcher = c->strecher.Get();
    const float from = stretcher->Position().x, to = c->strcherOutPos->Position().x;
    float most = 0;
    while (rig.Now() < parking + 2.55) {
      rig.Frame();
      most = std::max(most, (stretcher->Position().x - from) / (to - from));
    }
    EXPECT_GT(most, 1.03f) << "the stretcher came out on another curve";
  }

  // The patient on the stretcher, the backing up.
  auto* patient = c->dragablePatient->GetComponent<DragableGirlPatient>();
  ASSERT_TRUE(rig.Until([patient] { return patient->isDragable; }, 4));
  c->PatientPlacedOnstrecher();
  const double placed = rig.TimeOf("PatientPlacedOnstrecher");
  at(placed + 0.65);
  EXPECT_FLOAT_EQ(engineSound->pitch(), rc.backUp) << "backing up";
  ASSERT_TRUE(rig.Until([this] { return rig.Did("DrivingToHospital"); }, 4));
  EXPECT_NEAR(rig.TimeOf("DrivingToHospital") - placed, 1.6, 0.02);
  EXPECT_FLOAT_EQ(engineSound->pitch(), rc.backedUp) << "backed up";

  // To the hospital.
  c->OnPointerDownAmbBtn();
  ASSERT_TRUE(rig.Until([this] { return rig.Did("MoveToNextScene"); }, 10));
  EXPECT_FLOAT_EQ(engineSound->pitch(), rc.leave) << "at the hospital";
  ASSERT_TRUE(rig.Until([this] { return !rig.SceneRequests().empty(); }, 8));

  const std::vector<std::string> sounds = {
      "play carDrivingSound loop",  // the car drives in
      "play skidSound",             // brakes
      "play carCrashSound",       "play hitSound", "stop carDrivingSound",  // the crash
      "play mobileBtnClickSound", "play callingSound loop", "stop callingSound",  // the call
      "play siren1Sound loop",    "play ambulanceEnterySound",  // the ambulance drives in
      "play engineSound loop",                                    // and waits for the pedals
      "play strecherSound",                                       // the stretcher comes out
      std::string("play ") + rc.placedSound, "play strecherSound",  // and goes back in
      "stop engineSound",         "stop siren1Sound",             // the scene is left
  };
  EXPECT_EQ(Sounds(), sounds);
}

INSTANTIATE_TEST_SUITE_P(Scenes, AccidentRescue, ::testing::ValuesIn(kRescues),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace game
