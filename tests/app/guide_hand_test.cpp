// The guiding hand in every play scene: each scene is played by its demo's
// own lines up to a step, then left alone. The hand must show that step's
// move six seconds after the last progress and again six seconds later, and
// the demos played through at a child's pace must never need it.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "demo_finger.h"
#include "game/interaction/guide_hand.h"

namespace {

struct HintCase {
  const char* name;
  const char* scene;
  const char* demo;  // scripts/demo/<demo>.txt
  int level;
  const char* upTo;  // the demo is played up to and including this line; "" for none
  const char* tool;
  const char* target;
};

void PrintTo(const HintCase& c, std::ostream* os) { *os << c.name; }

using demo_finger::DemoPrefix;

class GuideFinger : public demo_finger::DemoFinger {
 public:
  explicit GuideFinger(const HintCase& c) : DemoFinger(c.scene, c.level) {}
  game::GuideHand* guide() const { return engine.FindObjectOfType<game::GuideHand>(); }
};

const HintCase kHintCases[] = {
    {"WorkshopActivityButton", "Assembling", "assembling", 0, "", "PaintBtn", "PaintBtn"},
    {"WorkshopPaintSpray", "Assembling", "assembling", 0, "tap Canvas/ButtonBar/PaintBtn", "PaintSprayTool",
     "Ambulance"},
    {"WorkshopSirenChoice", "Assembling", "assembling", 0, "tap Canvas/ButtonBar/SirenBtn", "SirenBtn_1",
     "SirenBtn_1"},
    {"WorkshopSirenToTheRoof", "Assembling", "assembling", 0, "tap Canvas/SirenPanel/PanelBody/SirenBtn_2", "Siren",
     "siren"},
    {"WorkshopLift", "Assembling", "assembling", 0, "tap Canvas/ButtonBar/TyreBtn", "UpBtn", "UpBtn"},
    {"WorkshopTyreFit", "Assembling", "assembling", 0, "tap Canvas/TyresPanel/PanelBody/TyreBtn_1", "Tyre1",
     "tyre1"},
    {"FuelNozzle", "Fueling", "fueling", 2, "", "Nozzle", "fuelHole"},
    {"FuelPump", "Fueling", "fueling", 2, "tap TapBtn", "TapBtn", "TapBtn"},
    {"CarAccidentCar", "CarAccident", "car_accident", 2, "", "Car", "CarAccidentPos2"},
    {"CarAccidentSecondCar", "CarAccident", "car_accident", 2,
     "drag @CarAccident.dragablePatient to DragablePatientPos over 0.6", "Car2", "Car2UpPos"},
    {"GirlAccidentBarrier", "GirlAccident", "girl_accident", 0,
     "drag @GirlAccident.dragablePatient to DragablePatientPos over 0.6", "Barrier_1", "Barriers"},
    {"GirlAccidentPhone", "GirlAccident", "girl_accident", 0, "drag Barrier_3 to Barriers over 0.5", "DialBtn",
     "DialBtn"},
    {"GirlAccidentPedal", "GirlAccident", "girl_accident", 0, "tap DialBtn", "ForwardBtn", "ForwardBtn"},
    {"KidAccidentStretcher", "KidAccident", "kid_accident", 1, "release", "DragablePatient", "Strecher"},
    {"BoyHospitalInjection", "BoyHospital", "boy_hospital", 0, "", "Injection", "InjectionPoint"},
    {"GirlHospitalOxygen", "GirlHospital", "girl_hospital", 1, "release", "OxygenMask", "OxygenMaskPoint"},
    {"KidHospitalBone", "KidHospital", "kid_hospital", 2, "drag @KidHospital.xrayTool to @KidHospital.xrayPoint over 0.5",
     "BonePiece1", "fullBoneCracked"},
    {"CarWashButton", "CarWash", "car_wash", 1, "", "BlowerBtn", "BlowerBtn"},
    {"CarWashBlower", "CarWash", "car_wash", 1, "tap BlowerBtn", "Blower", "Branches_1"},
};

class GuideHandHint : public ::testing::TestWithParam<HintCase> {};

TEST_P(GuideHandHint, ShowsTheNextMoveAfterSixQuietSecondsAndEverySixAfter) {
  const HintCase& c = GetParam();
  GuideFinger f(c);
  ASSERT_TRUE(f.Play(DemoPrefix(c.demo, c.upTo))) << ::testing::PrintToString(f.reports);
  game::GuideHand* guide = f.guide();
  ASSERT_NE(guide, nullptr);
  f.log.Clear();
  std::vector<float> idleAtHint;
  ASSERT_TRUE(f.Until(
      [&] {
        if (f.log.Events("hint").size() > idleAtHint.size()) idleAtHint.push_back(guide->idleSeconds());
        return idleAtHint.size() >= 2;
      },
      30));
  const auto hints = f.log.Events("hint");
  for (const auto& h : hints) {
    EXPECT_EQ(h["scene"], std::string(c.scene));
    EXPECT_EQ(h["tool"], std::string(c.tool));
    EXPECT_EQ(h["target"], std::string(c.target));
  }
  constexpr float frame = play::WorkshopFinger::kFrame;
  EXPECT_NEAR(idleAtHint[0], game::GuideHand::kQuietSeconds, 1.5f * frame);
  EXPECT_NEAR(idleAtHint[1], 2 * game::GuideHand::kQuietSeconds, 1.5f * frame);
  EXPECT_NEAR(hints[1]["t"].get<double>() - hints[0]["t"].get<double>(), game::GuideHand::kQuietSeconds, 2 * frame);
  // The hand shows between the tool and the target for a moment, then goes.
  EXPECT_TRUE(guide->showing());
  f.For(game::GuideHand::kShowSeconds + 0.1);
  EXPECT_FALSE(guide->showing());
}

INSTANTIATE_TEST_SUITE_P(Steps, GuideHandHint, ::testing::ValuesIn(kHintCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A touch is the child playing: in each scene's opening, a touch on the wall
// every five seconds for twenty keeps the hand away, a slow one and a quick
// tap pressed and lifted within one frame alike.
TEST(GuideHandTouch, AFingerOnTheScreenHoldsTheHintBack) {
  for (const bool quick : {false, true}) {
    for (const HintCase& c : kHintCases) {
      if (!std::string(c.upTo).empty()) continue;
      SCOPED_TRACE(std::string(c.name) + (quick ? ", quick taps" : ", slow touches"));
      GuideFinger f(c);
      f.log.Clear();
      for (int i = 0; i < 4; ++i) {
        if (quick) {
          f.input().Press(0, 20, 540);
          f.input().Release(0, 20, 540);
          f.Frame();
        } else {
          f.PressAt({20, 540});
          f.Lift();
        }
        f.For(5);
      }
      EXPECT_TRUE(f.log.Events("hint").empty());
    }
  }
}

// A wash tool touched on the shelf before its step shakes with a soft sound,
// starts nothing, and the hand shows the button to press now, while the
// finger is still down.
TEST(GuideHandTouch, AShelfToolBeforeItsStepShakesAndTheHandShowsTheButton) {
  GuideFinger f({"CarWashShelf", "CarWash", "car_wash", 1, "", "", ""});
  engine::GameObject* button = f.engine.FindObject("BlowerBtn");
  ASSERT_TRUE(f.Until([&] { return game::UsableNow(button); }, 5));
  engine::GameObject* shower = f.engine.FindObject("Shower");
  f.log.Clear();
  f.PressOn(shower);
  f.Frames(3);
  EXPECT_NE(shower->Parent()->localEulerAngles.z, 0.f) << "the shower shakes";
  const auto hints = f.log.Events("hint");
  ASSERT_EQ(hints.size(), 1u);
  EXPECT_EQ(hints[0]["tool"], "BlowerBtn");
  EXPECT_TRUE(f.guide()->showing());
  f.Lift();
  EXPECT_EQ(f.Played("wrong_drag_sound_1") + f.Played("wrong_drag_sound_2"), 1);
  EXPECT_TRUE(f.log.Events("wash").empty()) << "no step started";
  f.For(0.5);
  EXPECT_NEAR(shower->Parent()->localEulerAngles.z, 0.f, 1e-3f);
}

struct GreyCase {
  const char* name;
  const char* scene;
  int level;
  const char* usable;  // the button of the step now
  const char* greyed;  // a button of a later step, tapped now
};

void PrintTo(const GreyCase& c, std::ostream* os) { *os << c.name; }

class GuideHandGreyedButton : public ::testing::TestWithParam<GreyCase> {};

// A tap on a greyed button is never silent: it says "not yet" with the soft
// sound, starts nothing, and the hand shows the button to press now.
TEST_P(GuideHandGreyedButton, ATapSaysNotYetAndTheHandShowsTheButtonOfNow) {
  const GreyCase& c = GetParam();
  GuideFinger f({c.name, c.scene, "", c.level, "", "", ""});
  engine::GameObject* now = f.engine.FindObject(c.usable);
  ASSERT_TRUE(f.Until([&] { return game::UsableNow(now); }, 8));
  engine::GameObject* greyed = f.engine.FindObject(c.greyed);
  ASSERT_NE(greyed, nullptr);
  ASSERT_FALSE(game::UsableNow(greyed));
  f.log.Clear();
  f.PressOn(greyed);
  f.Lift();
  f.Frames(2);
  EXPECT_EQ(f.Played("wrong_drag_sound_1") + f.Played("wrong_drag_sound_2"), 1);
  const auto hints = f.log.Events("hint");
  ASSERT_EQ(hints.size(), 1u);
  EXPECT_EQ(hints[0]["tool"], c.usable);
  EXPECT_TRUE(f.guide()->showing());
  EXPECT_TRUE(game::UsableNow(now)) << "the step of now is still the one to play";
  EXPECT_FALSE(game::UsableNow(greyed));
}

INSTANTIATE_TEST_SUITE_P(Scenes, GuideHandGreyedButton,
                         ::testing::Values(GreyCase{"WorkshopStickerBeforePaint", "Assembling", 0, "PaintBtn", "StickerBtn"},
                                           GreyCase{"WorkshopLiftBeforePaint", "Assembling", 0, "PaintBtn", "UpBtn"},
                                           GreyCase{"CarWashShowerBeforeBlower", "CarWash", 1, "BlowerBtn", "ShowerBtn"}),
                         [](const auto& info) { return std::string(info.param.name); });

struct DemoCase {
  const char* scene;
  const char* demo;
  int level;
};

void PrintTo(const DemoCase& c, std::ostream* os) { *os << c.scene; }

class GuideHandDemo : public ::testing::TestWithParam<DemoCase> {};

// A child who keeps playing never sees the hand: each demo plays its scene
// through without a hint.
TEST_P(GuideHandDemo, NoHintWhileTheChildPlaysOn) {
  const DemoCase& d = GetParam();
  GuideFinger f({d.scene, d.scene, d.demo, d.level, "", "", ""});
  ASSERT_TRUE(f.Play(DemoPrefix(d.demo, nullptr))) << ::testing::PrintToString(f.reports);
  EXPECT_TRUE(f.log.Events("hint").empty()) << f.log.Events("hint").front().dump();
}

INSTANTIATE_TEST_SUITE_P(Scenes, GuideHandDemo,
                         ::testing::Values(DemoCase{"Assembling", "assembling", 0}, DemoCase{"Fueling", "fueling", 2},
                                           DemoCase{"CarAccident", "car_accident", 2},
                                           DemoCase{"GirlAccident", "girl_accident", 0},
                                           DemoCase{"KidAccident", "kid_accident", 1},
                                           DemoCase{"BoyHospital", "boy_hospital", 0},
                                           DemoCase{"GirlHospital", "girl_hospital", 1},
                                           DemoCase{"KidHospital", "kid_hospital", 2},
                                           DemoCase{"CarWash", "car_wash", 1}),
                         [](const auto& info) { return std::string(info.param.scene); });

}  // namespace
