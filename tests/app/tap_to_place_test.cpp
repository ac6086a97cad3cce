// The tap-to-place assist in every scene where a tool is dragged: each scene
// is played by its demo's own lines up to a drag, then the tool is tapped and
// its target tapped. With the assist on, that completes the step with the
// very events, at the very moments, of a finger dragging the same path; with
// it off, the two taps do nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/app.h"
#include "app/default_scenes.h"
#include "app/script_runner.h"
#include "engine/audio_system.h"
#include "engine/log.h"
#include "support/temp_dir.h"
#include "engine/pointer_input.h"
#include "engine/trigger_area.h"
#include "game/core/sfx_vfx_manager.h"
#include "game/interaction/guide_hand.h"
#include "game/interaction/tap_to_place.h"
#include "demo_finger.h"

namespace {

using engine::Vec2;
using nlohmann::json;

struct StepCase {
  const char* name;
  const char* scene;
  const char* demo;  // scripts/demo/<demo>.txt, played up to `before`
  int level;
  const char* before;
  const char* tool;    // script references
  const char* target;
  // The event that says the tool reached its target; "" where the tool works
  // over spots and one stroke does only part of the step.
  const char* arrival;
};

void PrintTo(const StepCase& c, std::ostream* os) { *os << c.name; }

enum class Hand { Assisted, Finger, AssistOff };

// What one way of playing the step did: the events logged from the press on
// the tool on, and the finger's path while the assist carried the tool.
struct Played {
  std::vector<json> events;
  std::vector<Vec2> path;  // where the assist's drag was after each frame, from the target tap's lift
  double pickedAt = -1;
  bool keptInHand = false;  // a rubbing tool stays picked after its carry
  int keptFrames = 0;       // frames it stayed in hand, the last one letting it go
  double letGoAt = -1;      // when the kept tool was let go
  double touchedAt = -1;    // the frame the tool heard its touch
  double carriedAt = -1;    // the frame the assist's carry made its first move
};

constexpr double kWaitBeforeTarget = 0.25;
constexpr double kWatchAfter = 4.0;

// Shown, and a drag would carry it now.
bool Carriable(const engine::GameObject* o) {
  if (!o->activeInHierarchy()) return false;
  for (const auto& c : o->Components())
    if (c->IsActiveAndEnabled() && c->IsDraggable()) return true;
  return false;
}

class StepFinger : public demo_finger::DemoFinger {
 public:
  StepFinger(const StepCase& c, bool assist) : DemoFinger(c.scene, c.level) {
    game::SetTapToPlace(assist);
    ready = Play(demo_finger::DemoPrefix(c.demo, c.before, /*before=*/true));
    EXPECT_TRUE(ready) << ::testing::PrintToString(reports);
    tool = Resolve(c.tool);
    target = Resolve(c.target);
    ready = ready && tool && target && Until([this] { return Carriable(tool); }, 10);
    EXPECT_TRUE(ready) << c.tool << " is not offered (" << (tool ? tool->name : "none") << ", "
                       << (target ? target->name : "none") << ")";
  }
  engine::GameObject* Resolve(const char* ref) {
    std::string why;
    engine::GameObject* o = app::ResolveScriptRef(engine, ref, &why);
    EXPECT_NE(o, nullptr) << ref << ": " << why;
    return o;
  }

  bool ready = false;
  engine::GameObject* tool = nullptr;
  engine::GameObject* target = nullptr;
};

// Two taps, as a child who cannot drag gives them.
Played TapAndTap(StepFinger& f) {
  Played p;
  f.log.Clear();
  f.PressOn(f.tool);  // the first tap
  p.touchedAt = f.Now();
  f.Lift();
  f.For(kWaitBeforeTarget);
  f.PressOn(f.target);
  f.input().Release(0, f.finger.x, f.finger.y);
  int guard = 0;
  do {
    f.Frame();
    if (p.path.empty()) p.carriedAt = f.Now();
    p.path.push_back(f.input().HeldAt());
  } while (f.input().IsHeld() && ++guard < 1200);
  p.keptInHand = f.input().Picked() == f.tool;
  // Kept in hand, it rests a moment untouched and is let go.
  while (p.keptInHand && f.input().Picked() && p.keptFrames < 1200) {
    f.Frame();
    ++p.keptFrames;
  }
  if (p.keptInHand) p.letGoAt = f.Now();
  f.For(kWatchAfter);
  p.events = f.log.events;
  for (const json& e : p.events)
    if (e.value("kind", "") == "assist" && e.value("action", "") == "pick") p.pickedAt = e["t"].get<double>();
  return p;
}

// A finger that presses the tool at the moment the first tap did, rests
// while the assist would wait, and then moves frame by frame along the
// assist's path and lifts where it let go, or rests there for `restFrames`
// where the assist kept the tool in hand and then lifts.
Played FingerAlong(StepFinger& f, const std::vector<Vec2>& path, bool lift, int restFrames) {
  Played p;
  f.log.Clear();
  f.PressOn(f.tool);
  p.touchedAt = f.Now();
  f.Frame();  // the tap's lift
  f.For(kWaitBeforeTarget);
  f.Frame();  // the second tap's press
  for (size_t i = 0; i < path.size(); ++i) {
    if (i + 1 == path.size() && lift)
      f.input().Release(0, path[i].x, path[i].y);
    else
      f.input().Move(0, path[i].x, path[i].y);
    f.Frame();
  }
  if (!lift && !path.empty()) {
    for (int i = 1; i < restFrames; ++i) f.Frame();
    f.input().Release(0, path.back().x, path.back().y);
    f.Frame();
  }
  f.For(kWatchAfter);
  p.events = f.log.events;
  return p;
}

// The assisted run's events less the assist's own: its pick and place lines,
// the soft pick-up sound it plays on a pick when the tool's touch made none,
// and the guiding hand's hint after a kept tool's let-go (the child's last
// touch was the tap, while a finger resting on the tool was touching all along).
std::vector<json> WithoutTheAssist(const Played& p) {
  std::vector<json> out;
  for (const json& e : p.events) {
    const std::string kind = e.value("kind", "");
    if (kind == "assist") continue;
    if (kind == "hint" && p.keptInHand && e["t"].get<double>() >= p.letGoAt) continue;
    if (kind == "sound" && e.value("clip", "").rfind("pickup_sound", 0) == 0 && e["t"].get<double>() == p.pickedAt)
      continue;
    out.push_back(e);
  }
  return out;
}

bool LoopPlay(const json& e) { return e.value("kind", "") == "sound" && e.value("action", "") == "play" && e.value("loop", false); }

// A looping sound that a finger's touch starts at once (a cotton bud's
// rubbing, a wash tool's), the assist keeps for the carry's first move: the
// picked tool waits quiet. Each such line is taken out of the finger's run
// and out of the assisted one, where it must be the same line at the
// carry's first move.
void MatchCarryLoops(const Played& finger, const Played& assisted, std::vector<json>& expected,
                     std::vector<json>& seen) {
  for (auto e = expected.begin(); e != expected.end();) {
    if (!LoopPlay(*e) || (*e)["t"].get<double>() != finger.touchedAt) {
      ++e;
      continue;
    }
    const auto same = std::find_if(seen.begin(), seen.end(), [&](const json& s) {
      return LoopPlay(s) && s["clip"] == (*e)["clip"];
    });
    if (same == seen.end()) {
      ADD_FAILURE() << "the assisted carry never played " << *e;
    } else {
      EXPECT_NEAR((*same)["t"].get<double>(), assisted.carriedAt, 1e-6)
          << (*e)["clip"] << " did not wait for the carry's first move";
      seen.erase(same);
    }
    e = expected.erase(e);
  }
}

bool Arrived(const std::vector<json>& events, const std::string& kind) {
  for (const json& e : events)
    if (e.value("kind", "") == kind) return true;
  return false;
}

const StepCase kSteps[] = {
    {"BoyInjection", "BoyHospital", "boy_hospital", 2, "shot 01_injection_offered.png", "@BoyHospital.injection",
     "@BoyHospital.injectionPoint", "tool-match"},
    {"BoyThermometer", "BoyHospital", "boy_hospital", 2,
     "drag @BoyHospital.thermometer to @BoyHospital.thermometerPoint over 0.5", "@BoyHospital.thermometer",
     "@BoyHospital.thermometerPoint", "tool-match"},
    {"GirlOxygenMask", "GirlHospital", "girl_hospital", 0,
     "drag @GirlHospital.oxygenMask to @GirlHospital.oxygenPoint over 0.5", "@GirlHospital.oxygenMask",
     "@GirlHospital.oxygenPoint", "tool-match"},
    {"GirlHeartMonitor", "GirlHospital", "girl_hospital", 0,
     "drag @GirlHospital.heartbeatMachine to @GirlHospital.heartBeatMachinePoint over 0.5",
     "@GirlHospital.heartbeatMachine", "@GirlHospital.heartBeatMachinePoint", "tool-match"},
    {"GirlTweezer", "GirlHospital", "girl_hospital", 0, "drag @GirlHospital.tweezer to @GirlHospital.mirrors[1] over 0.5",
     "@GirlHospital.tweezer", "@GirlHospital.mirrors[1]", "tool-match"},
    {"KidCream", "KidHospital", "kid_hospital", 1, "drag @KidHospital.Cream to @KidHospital.faceWound over 0.5",
     "@KidHospital.Cream", "@KidHospital.faceWound", "tool-match"},
    // Let go on the board instead of the crack, the bone flies back.
    {"KidBoneMissesTheCrack", "KidHospital", "kid_hospital", 1, "drag @KidHospital.bones[0] to BoardSticker over 0.5",
     "@KidHospital.bones[0]", "BoardSticker", ""},
    {"KidBoneIntoTheCrack", "KidHospital", "kid_hospital", 1,
     "drag @KidHospital.bones[0] to fullBoneCracked over 0.6", "@KidHospital.bones[0]", "fullBoneCracked",
     "tool-match"},
    {"WorkshopStickers", "Assembling", "assembling", 0, "press StickerTool", "StickerTool",
     "Canvas/ParentOfRamp/Ramp/Ambulance_1/SprayPath_5", ""},
    {"WorkshopSiren", "Assembling", "assembling", 0,
     "drag Canvas/DragableSiren/Siren to Canvas/ParentOfRamp/Ramp/Ambulance_1/Motion/siren over 0.7",
     "Canvas/DragableSiren/Siren", "Canvas/ParentOfRamp/Ramp/Ambulance_1/Motion/siren", "tool-match"},
    {"WorkshopWrench", "Assembling", "assembling", 0, "drag Wrench to Canvas/ParentOfRamp/Ramp/Ambulance_1/tyre1 over 0.6",
     "Wrench", "Canvas/ParentOfRamp/Ramp/Ambulance_1/tyre1", "tool-match"},
    {"WorkshopNewTyre", "Assembling", "assembling", 0,
     "drag Canvas/ParentOfRamp/Ramp/Ambulance_1/tyre1/Tyre1 to Canvas/ParentOfRamp/Ramp/Ambulance_1/tyre1 over 0.6",
     "Canvas/ParentOfRamp/Ramp/Ambulance_1/tyre1/Tyre1", "Canvas/ParentOfRamp/Ramp/Ambulance_1/tyre1", "tool-match"},
    {"FuelNozzle", "Fueling", "fueling", 2, "press Nozzle", "Nozzle", "fuelHole", "tool-match"},
    {"CarWashBlower", "CarWash", "car_wash", 1, "press Blower", "Blower",
     "Canvas/Ambulances/Ambulance_1/Motion/Branches/Branches_1", ""},
    // Rubbing tools scrub where tapped and stay in hand.
    {"GirlCottonBud", "GirlHospital", "girl_hospital", 0, "press @GirlHospital.cottonBud", "@GirlHospital.cottonBud",
     "@GirlHospital.mirrorWounds[1]", ""},
    {"CarWashTowel", "CarWash", "car_wash", 1, "press Towel", "Towel",
     "Canvas/Ambulances/Ambulance_1/Motion/WaterDrops/WaterDrops_3", ""},
    {"WorkshopPaint", "Assembling", "assembling", 0, "press PaintSprayTool", "PaintSprayTool",
     "Canvas/ParentOfRamp/Ramp/Ambulance_1/SprayPath_4", ""},
    {"GirlAccidentCar", "GirlAccident", "girl_accident", 0, "drag @GirlAccident.car to CarAccidentPos2 over 0.6",
     "@GirlAccident.car", "CarAccidentPos2", "prop-drop"},
    {"GirlAccidentPatient", "GirlAccident", "girl_accident", 0,
     "drag @GirlAccident.dragablePatient to DragablePatientPos over 0.6", "@GirlAccident.dragablePatient",
     "DragablePatientPos", "prop-drop"},
    {"GirlAccidentBarrier", "GirlAccident", "girl_accident", 0, "drag Barrier_1 to Barriers over 0.5", "Barrier_1",
     "Barriers", "prop-drop"},
    {"GirlAccidentStretcher", "GirlAccident", "girl_accident", 0,
     "drag @GirlAccident.dragablePatient to @GirlAccident.strecher over 0.6", "@GirlAccident.dragablePatient",
     "@GirlAccident.strecher", "prop-drop"},
    {"CarAccidentSecondCar", "CarAccident", "car_accident", 2, "drag @CarAccident.car2 to Car2UpPos over 0.6",
     "@CarAccident.car2", "Car2UpPos", "prop-drop"},
};

class TapToPlaceStep : public ::testing::TestWithParam<StepCase> {};

TEST_P(TapToPlaceStep, TwoTapsPlayTheFingersDragWithTheAssistOnAndDoNothingWithItOff) {
  const StepCase& c = GetParam();
  Played assisted, finger, off;
  {
    StepFinger f(c, true);
    ASSERT_TRUE(f.ready);
    assisted = TapAndTap(f);
  }
  ASSERT_GE(assisted.pickedAt, 0) << "the tap did not pick " << c.tool;
  ASSERT_GE(assisted.path.size(), 2u);
  {
    StepFinger f(c, false);
    ASSERT_TRUE(f.ready);
    finger = FingerAlong(f, assisted.path, !assisted.keptInHand, assisted.keptFrames);
  }
  {
    StepFinger f(c, false);
    ASSERT_TRUE(f.ready);
    off = TapAndTap(f);
  }
  std::vector<json> expected = finger.events;
  std::vector<json> seen = WithoutTheAssist(assisted);
  ASSERT_NEAR(assisted.touchedAt, finger.touchedAt, 1e-6);
  MatchCarryLoops(finger, assisted, expected, seen);
  ASSERT_EQ(seen.size(), expected.size()) << ::testing::PrintToString(seen) << "\n"
                                          << ::testing::PrintToString(expected);
  for (size_t i = 0; i < seen.size(); ++i) EXPECT_EQ(seen[i], expected[i]) << "event " << i;
  if (*c.arrival) {
    EXPECT_TRUE(Arrived(seen, c.arrival)) << "the tool never reached its target";
    EXPECT_FALSE(Arrived(off.events, c.arrival)) << "two taps placed the tool with the assist off";
  }
  EXPECT_FALSE(Arrived(off.events, "assist"));
  // The target's tap came long after the pick: the child's own pace, and the
  // drag at its own pace after it.
  const double dragSeconds = (assisted.path.size() - 1) * play::WorkshopFinger::kFrame;
  EXPECT_GE(dragSeconds, engine::PointerInput::kPlaceRestSeconds);
  if (assisted.keptInHand) {
    EXPECT_NEAR(assisted.keptFrames * play::WorkshopFinger::kFrame, engine::PointerInput::kKeptRestSeconds,
                2 * play::WorkshopFinger::kFrame)
        << "the tool kept in hand is let go after a finger's rest";
  }
}

// A child who picked a tool and then hesitates is shown where to tap: the
// guiding hand goes from the picked tool to its target six quiet seconds on.
TEST_P(TapToPlaceStep, AHesitatingChildIsShownWhereThePickedToolGoes) {
  const StepCase& c = GetParam();
  StepFinger f(c, true);
  ASSERT_TRUE(f.ready);
  f.log.Clear();
  f.Tap(f.tool);
  ASSERT_NE(f.input().Picked(), nullptr);
  ASSERT_TRUE(f.Until([&] { return !f.log.Events("hint").empty(); }, 7)) << "no hint for the picked tool";
  const json hint = f.log.Events("hint").front();
  EXPECT_EQ(hint["tool"], f.tool->name);
  if (*c.arrival) {
    EXPECT_EQ(hint["target"], f.target->name);
  }
  EXPECT_NEAR(hint["t"].get<double>() - f.log.Events("assist").front()["t"].get<double>(),
              game::GuideHand::kQuietSeconds, 0.05);
  EXPECT_EQ(f.input().Picked(), f.tool) << "the hint leaves the tool picked";
}

INSTANTIATE_TEST_SUITE_P(Steps, TapToPlaceStep, ::testing::ValuesIn(kSteps),
                         [](const auto& info) { return std::string(info.param.name); });

// A child who cannot drag does a rubbing step by a tap on the tool and then
// a tap on each spot still to do (one after the other, round again while
// the step is not done): each tap does a finger's rub there, so the step
// takes few taps.
struct RubCase {
  const char* name;
  StepCase step;  // played to the tool; its target is unused
  // Script references of the spots tapped in turn; "Holder/*" is every child
  // of Holder, "Holder/Name_*" those whose name starts so.
  std::vector<std::string> spots;
  const char* done;  // the event kind that says the step is done
  // A third of the taps the step took when every rub was a pick and a
  // carry that let go (18, 18, 16, 12, 26, 18, 16), rounded up.
  int mostTaps;
};

void PrintTo(const RubCase& c, std::ostream* os) { *os << c.name; }

std::vector<engine::GameObject*> Spots(StepFinger& f, const RubCase& c) {
  std::vector<engine::GameObject*> out;
  for (const std::string& ref : c.spots) {
    const size_t star = ref.find('*');
    if (star == std::string::npos) {
      if (engine::GameObject* o = f.Resolve(ref.c_str())) out.push_back(o);
      continue;
    }
    const size_t slash = ref.rfind('/', star);
    const std::string prefix = ref.substr(slash + 1, star - slash - 1);
    engine::GameObject* holder = f.Resolve(ref.substr(0, slash).c_str());
    for (size_t i = 0; holder && i < holder->ChildCount(); ++i)
      if (holder->Child(i)->name.rfind(prefix, 0) == 0) out.push_back(holder->Child(i));
  }
  return out;
}

// Still to do: shown, and its area (if it has one) still on.
bool ToDo(const engine::GameObject* spot) {
  if (!spot->activeInHierarchy()) return false;
  const auto* area = spot->GetComponent<engine::TriggerArea>();
  return !area || area->enabled();
}

class RubbingStep : public ::testing::TestWithParam<RubCase> {};

TEST_P(RubbingStep, TakesATapOnTheToolAndAFewOnTheSpots) {
  const RubCase& c = GetParam();
  StepFinger f(c.step, true);
  ASSERT_TRUE(f.ready);
  const std::vector<engine::GameObject*> spots = Spots(f, c);
  ASSERT_FALSE(spots.empty());
  f.log.Clear();
  int taps = 0;
  size_t next = 0;
  while (f.log.Events(c.done).empty() && taps < 200) {
    if (!f.input().Picked()) {
      if (!Carriable(f.tool)) {
        f.Frame();
        continue;
      }
      f.Tap(f.tool);
      ++taps;
      f.For(0.3);
      continue;
    }
    engine::GameObject* spot = nullptr;
    for (size_t n = 0; n < spots.size() && !spot; ++n, ++next)
      if (ToDo(spots[next % spots.size()])) spot = spots[next % spots.size()];
    ASSERT_NE(spot, nullptr) << "no spot left and the step is not done";
    f.Tap(spot);
    ++taps;
    f.Until([&] { return !f.input().IsPlacing(); }, 10);
    f.For(0.3);
  }
  ASSERT_FALSE(f.log.Events(c.done).empty()) << "not done after " << taps << " taps";
  EXPECT_LE(taps, c.mostTaps);
}

const char* const kWash = "Canvas/Ambulances/Ambulance_1/Motion/";
const char* const kBody = "Canvas/ParentOfRamp/Ramp/Ambulance_1/SprayPath_*";

INSTANTIATE_TEST_SUITE_P(
    Steps, RubbingStep,
    ::testing::Values(
        RubCase{"GirlCottonBud",
                {"", "GirlHospital", "girl_hospital", 0, "press @GirlHospital.cottonBud", "@GirlHospital.cottonBud",
                 "@GirlHospital.cottonBud", ""},
                {"@GirlHospital.mirrorWounds[1]", "@GirlHospital.mirrorWounds[0]"},
                "tool-match",
                6},
        RubCase{"KidCottonBud",
                {"", "KidHospital", "kid_hospital", 1, "press @KidHospital.cottonBud", "@KidHospital.cottonBud",
                 "@KidHospital.cottonBud", ""},
                {"@KidHospital.mirrorWounds[0]", "@KidHospital.mirrorWounds[1]"},
                "tool-match",
                6},
        RubCase{"Shower",
                {"", "CarWash", "car_wash", 1, "press Shower", "Shower", "Shower", ""},
                {std::string(kWash) + "Dust/*"},
                "tool-match",
                6},
        RubCase{"Soap",
                {"", "CarWash", "car_wash", 1, "press Soap", "Soap", "Soap", ""},
                {std::string(kWash) + "SoapBubbles/*"},
                "tool-match",
                4},
        RubCase{"Towel",
                {"", "CarWash", "car_wash", 1, "press Towel", "Towel", "Towel", ""},
                {std::string(kWash) + "WaterDrops/*"},
                "tool-match",
                9},
        RubCase{"Paint",
                {"", "Assembling", "assembling", 0, "press PaintSprayTool", "PaintSprayTool", "PaintSprayTool", ""},
                {kBody},
                "paint-complete",
                6},
        RubCase{"Stickers",
                {"", "Assembling", "assembling", 0, "press StickerTool", "StickerTool", "StickerTool", ""},
                {kBody},
                "paint-complete",
                6}),
    [](const auto& info) { return std::string(info.param.name); });

// The case of kSteps of that name, or null.
const StepCase* StepNamed(const std::string& name) {
  for (const StepCase& s : kSteps)
    if (s.name == name) return &s;
  return nullptr;
}

// A rubbing tool kept in hand after its carry goes quiet once it has rested:
// its looping sound, which plays while a finger holds it, stops with the
// lift the assist gives it, it goes home, and the guiding hand then points
// from there as for any tool on its shelf.
struct QuietCase {
  const char* step;  // a case of kSteps, played to its tool
  game::SFX_VFXManager::Clip game::SFX_VFXManager::*sound;
  bool hinted;  // the scene's guiding hand points at tools (the car wash's at its buttons only)
};

void PrintTo(const QuietCase& c, std::ostream* os) { *os << c.step; }

class KeptToolGoesQuiet : public ::testing::TestWithParam<QuietCase> {};

TEST_P(KeptToolGoesQuiet, AfterAFingersRest) {
  const QuietCase& c = GetParam();
  const StepCase* step = StepNamed(c.step);
  ASSERT_NE(step, nullptr) << c.step;
  StepFinger f(*step, true);
  ASSERT_TRUE(f.ready);
  game::SFX_VFXManager* sfx = game::SFX_VFXManager::instance.Get();
  ASSERT_NE(sfx, nullptr);
  const engine::Vec3 home = f.tool->Position();
  f.Tap(f.tool);
  f.For(kWaitBeforeTarget);
  f.Tap(f.target);
  ASSERT_TRUE(f.Until([&] { return !f.input().IsPlacing(); }, 10));
  ASSERT_EQ(f.input().Picked(), f.tool) << "not kept in hand";
  f.log.Clear();
  f.For(engine::PointerInput::kKeptRestSeconds - 0.2);
  EXPECT_EQ(f.input().Picked(), f.tool) << "let go before its rest was over";
  EXPECT_TRUE(sfx->IsPlaying(sfx->*c.sound)) << "no sound while kept in hand";
  f.For(0.4);
  EXPECT_EQ(f.input().Picked(), nullptr);
  EXPECT_FALSE(f.input().IsHeld());
  EXPECT_FALSE(sfx->IsPlaying(sfx->*c.sound)) << "its sound plays on while it rests";
  if (c.hinted) {
    ASSERT_TRUE(f.Until([&] { return !f.log.Events("hint").empty(); }, 7)) << "no hint after the let-go";
    EXPECT_EQ(f.log.Events("hint").front()["tool"], f.tool->name);
  } else {
    f.For(3);
  }
  EXPECT_NEAR(f.tool->Position().x, home.x, 1e-3) << "not home";
  EXPECT_NEAR(f.tool->Position().y, home.y, 1e-3);
  EXPECT_FALSE(sfx->IsPlaying(sfx->*c.sound));
  // Tapped again, it is picked as ever.
  f.Tap(f.tool);
  EXPECT_EQ(f.input().Picked(), f.tool);
}

// The scene changes while the kept tool rests (the home button, a level's
// end): nothing of it is left behind, held, rubbing or let go later.
TEST_P(KeptToolGoesQuiet, ASceneSwitchMidRestLeavesNothingBehind) {
  const QuietCase& c = GetParam();
  const StepCase* step = StepNamed(c.step);
  ASSERT_NE(step, nullptr) << c.step;
  StepFinger f(*step, true);
  ASSERT_TRUE(f.ready);
  f.Tap(f.tool);
  f.For(kWaitBeforeTarget);
  f.Tap(f.target);
  ASSERT_TRUE(f.Until([&] { return !f.input().IsPlacing(); }, 10));
  ASSERT_EQ(f.input().Picked(), f.tool);
  game::SFX_VFXManager* sfx = game::SFX_VFXManager::instance.Get();
  ASSERT_NE(sfx, nullptr);
  const auto sound = sfx->*c.sound;
  f.For(engine::PointerInput::kKeptRestSeconds / 2);
  ASSERT_TRUE(f.engine.LoadSceneNow("MainMenu"));
  f.log.Clear();
  f.For(engine::PointerInput::kKeptRestSeconds + 1);
  EXPECT_EQ(f.input().AssistHolds(), nullptr);
  EXPECT_FALSE(f.input().IsHeld());
  EXPECT_TRUE(f.log.Events("assist").empty()) << "a gone tool let go";
  for (const engine::AudioSource* source : f.engine.System<engine::AudioSystem>().PlayingSources())
    EXPECT_FALSE(source->clip() == sound) << "its sound plays on in the next scene";
}

INSTANTIATE_TEST_SUITE_P(Tools, KeptToolGoesQuiet,
                         ::testing::Values(QuietCase{"GirlCottonBud", &game::SFX_VFXManager::rubbingSound, true},
                                           QuietCase{"CarWashTowel", &game::SFX_VFXManager::dustingSound, false}),
                         [](const auto& info) { return std::string(info.param.step); });

// A tool whose touch starts a looping sound (a cotton bud's rubbing, a wash
// tool's, a spray's) stays quiet while it only waits picked, however long
// the child takes: its loop starts with the carry, and stops where a
// finger's lift would stop it. Under a finger without the assist the touch
// starts it at once, as ever.
struct LoopCase {
  const char* name;
  StepCase step;     // played to its tool; the carry goes to its target
  const char* clip;  // the tool's looping sound
};

void PrintTo(const LoopCase& c, std::ostream* os) { *os << c.name; }

bool Sounding(StepFinger& f, const std::string& clip) {
  for (const engine::AudioSource* source : f.engine.System<engine::AudioSystem>().PlayingSources())
    if (source->clip() && source->clip()->name == clip && source->loop()) return true;
  return false;
}

bool PlayLogged(StepFinger& f, const std::string& clip) {
  for (const json& e : f.log.Events("sound"))
    if (e.value("clip", "") == clip && e.value("action", "") == "play") return true;
  return false;
}

class CarryLoop : public ::testing::TestWithParam<LoopCase> {};

TEST_P(CarryLoop, WaitsQuietWhilePickedAndPlaysOnlyDuringTheCarry) {
  const LoopCase& c = GetParam();
  StepFinger f(c.step, true);
  ASSERT_TRUE(f.ready);
  f.log.Clear();
  f.Tap(f.tool);
  ASSERT_EQ(f.input().Picked(), f.tool);
  f.For(5);
  EXPECT_FALSE(Sounding(f, c.clip)) << "the loop plays over the picked tool";
  EXPECT_FALSE(PlayLogged(f, c.clip)) << "the loop started while the tool waited picked";
  f.Tap(f.target);
  ASSERT_TRUE(f.input().IsPlacing());
  f.Frames(2);
  EXPECT_TRUE(Sounding(f, c.clip)) << "no loop during the carry";
  ASSERT_TRUE(f.Until([&] { return !f.input().IsPlacing(); }, 10));
  // A rubbing tool kept in hand after its scrub goes home after its rest.
  ASSERT_TRUE(f.Until([&] { return f.input().AssistHolds() == nullptr; },
                      engine::PointerInput::kKeptRestSeconds + 1));
  f.Frame();
  EXPECT_FALSE(Sounding(f, c.clip)) << "the loop plays on after the let-go";
}

TEST_P(CarryLoop, APickLetGoUncarriedNeverSounds) {
  const LoopCase& c = GetParam();
  StepFinger f(c.step, true);
  ASSERT_TRUE(f.ready);
  f.log.Clear();
  f.Tap(f.tool);
  ASSERT_EQ(f.input().Picked(), f.tool);
  f.For(1);
  f.Tap(f.tool);  // on the picked tool itself: let go where it is
  EXPECT_EQ(f.input().AssistHolds(), nullptr);
  f.For(1);
  EXPECT_FALSE(PlayLogged(f, c.clip));
  EXPECT_FALSE(Sounding(f, c.clip));
}

TEST_P(CarryLoop, AFingersTouchStartsItAtOnceWithoutTheAssist) {
  const LoopCase& c = GetParam();
  StepFinger f(c.step, false);
  ASSERT_TRUE(f.ready);
  f.PressOn(f.tool);
  EXPECT_TRUE(Sounding(f, c.clip)) << "a finger's touch did not start the loop";
  f.For(0.5);
  EXPECT_TRUE(Sounding(f, c.clip)) << "the loop stopped under a resting finger";
  f.Lift();
  f.Frame();
  EXPECT_FALSE(Sounding(f, c.clip)) << "the loop plays on after the lift";
}

const StepCase& Step(const char* name) {
  const StepCase* s = StepNamed(name);
  EXPECT_NE(s, nullptr) << name;
  return s ? *s : kSteps[0];
}

INSTANTIATE_TEST_SUITE_P(
    Tools, CarryLoop,
    ::testing::Values(
        LoopCase{"GirlCottonBud", Step("GirlCottonBud"), "rubbingSound"},
        LoopCase{"KidCottonBud",
                 {"", "KidHospital", "kid_hospital", 1, "press @KidHospital.cottonBud", "@KidHospital.cottonBud",
                  "@KidHospital.mirrorWounds[0]", ""},
                 "rubbingSound"},
        LoopCase{"BoyCottonBud",
                 {"", "BoyHospital", "boy_hospital", 2, "press @BoyHospital.cottonBud", "@BoyHospital.cottonBud",
                  "@BoyHospital.cottonWoundPoint", ""},
                 "rubbingSound"},
        LoopCase{"Blower", Step("CarWashBlower"), "blowerSound"},
        LoopCase{"Towel", Step("CarWashTowel"), "dustingSound"},
        LoopCase{"Shower",
                 {"", "CarWash", "car_wash", 1, "press Shower", "Shower",
                  "Canvas/Ambulances/Ambulance_1/Motion/Dust/Dust_1", ""},
                 "showerSound"},
        LoopCase{"Soap",
                 {"", "CarWash", "car_wash", 1, "press Soap", "Soap",
                  "Canvas/Ambulances/Ambulance_1/Motion/SoapBubbles/SoapBubbles_1", ""},
                 "soapSound"},
        LoopCase{"Paint", Step("WorkshopPaint"), "blowerSound"},
        LoopCase{"Stickers", Step("WorkshopStickers"), "soapSound"}),
    [](const auto& info) { return std::string(info.param.name); });

// A tap on another draggable object while a tool is picked carries the
// tool there only where the tool has work there (else that object is picked
// instead): each tool answers for its own targets, by name or by tag, the
// tapped object holding the target or lying in it.
struct WorkCase {
  const char* step;    // a case of kSteps, played to its tool
  const char* object;  // asked about
  bool works;
};

void PrintTo(const WorkCase& c, std::ostream* os) { *os << c.step << " at " << c.object; }

class ToolWorksAt : public ::testing::TestWithParam<WorkCase> {};

TEST_P(ToolWorksAt, ItsTargetsAndNothingElse) {
  const WorkCase& c = GetParam();
  const StepCase* step = StepNamed(c.step);
  ASSERT_NE(step, nullptr) << c.step;
  StepFinger f(*step, true);
  ASSERT_TRUE(f.ready);
  engine::GameObject* object = f.Resolve(c.object);
  ASSERT_NE(object, nullptr);
  bool works = false;
  for (const auto& comp : f.tool->Components()) works = works || comp->WorksAt(*object);
  EXPECT_EQ(works, c.works);
}

INSTANTIATE_TEST_SUITE_P(
    Tools, ToolWorksAt,
    ::testing::Values(WorkCase{"GirlAccidentStretcher", "@GirlAccident.strecher", true},
                      WorkCase{"GirlAccidentStretcher", "Barriers", false},
                      WorkCase{"GirlAccidentBarrier", "Barriers", true},
                      WorkCase{"GirlAccidentBarrier", "@GirlAccident.car", false},
                      WorkCase{"CarAccidentSecondCar", "Car2UpPos", true},
                      WorkCase{"CarAccidentSecondCar", "CarAccidentPos2", false},
                      WorkCase{"GirlCottonBud", "@GirlHospital.mirrorWounds[0]", true},
                      WorkCase{"GirlCottonBud", "@GirlHospital.tweezer", false},
                      WorkCase{"CarWashTowel", "Canvas/Ambulances/Ambulance_1/Motion/WaterDrops/WaterDrops_3", true},
                      WorkCase{"CarWashTowel", "Blower", false},
                      WorkCase{"WorkshopNewTyre", "Canvas/ParentOfRamp/Ramp/Ambulance_1/tyre1", true},
                      WorkCase{"WorkshopNewTyre", "Wrench", false}),
    [](const auto& info) { return std::string(info.param.step) + "_" + std::to_string(info.index); });

// The switch is a stored key: switched on in one run, a tap picks a tool in
// the next; a fresh install leaves a tap a tap.
TEST(TapToPlaceKey, LastsAcrossARestartAndIsOffOnAFreshInstall) {
  engine::Log::SetEchoToStderr(false);
  testing_support::TempDir dir;
  auto run = [&](const std::string& script, const std::string& scene, const std::string& data) {
    std::ofstream(dir / "s.txt") << script;
    app::Options o;
    o.headless = true;
    o.dataDir = (dir / data).string();
    o.scene = scene;
    o.scriptFile = (dir / "s.txt").string();
    return app::RunApp(o, app::DefaultScenes(), app::DefaultFirstScene(), app::DefaultHooks());
  };
  const std::string pick = "wait 1.6\ntap @BoyHospital.injection\nwait 0.1\nexpect-event \"action\":\"pick\"\n";
  std::filesystem::create_directory(dir / "kept");
  std::filesystem::create_directory(dir / "fresh");
  EXPECT_EQ(run("wait 0.2\npref tap_to_place 1\nwait 0.2\n", "MainMenu", "kept"), 0);
  EXPECT_EQ(run("expect-pref tap_to_place 1\n" + pick, "BoyHospital", "kept"), 0) << "on after the restart";
  EXPECT_EQ(run(pick, "BoyHospital", "fresh"), 1) << "a fresh install picks nothing";
  engine::Log::SetEchoToStderr(true);
}

}  // namespace
