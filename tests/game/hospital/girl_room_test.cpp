// The girl's room controller and its departing tools, on the real scene with
// the game clock driven a frame at a time: the design board's buttons and
// the pack's lock, the decoration, the start report, the monitor's and the
// cuff's readings, and the cotton bud that works over two cuts.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/animation_controller.h"
#include "engine/audio_system.h"
#include "engine/engine.h"
#include "engine/hint_animation.h"
#include "engine/log.h"
#include "engine/pointer_input.h"
#include "engine/trigger_area.h"
#include "engine/ui_image.h"
#include "engine/ui_text.h"
#include "game/core/game_manager.h"
#include "game/core/gen_ref.h"
#include "game/core/services.h"
#include "game/hospital/bp_apparatus_drag.h"
#include "game/hospital/cotton_bud_drag.h"
#include "game/hospital/girl_hospital.h"
#include "game/hospital/heart_beat_machine_drag.h"
#include "scenes/scene_table.h"

namespace {

using engine::GameObject;

// One step of the game clock. Waits advance in whole steps, so they can end up to a frame late,
// and the two-second check at the end of this file allows two steps either way.
constexpr float kFrame = 1.f / 60.f;

// Plays the real scene by hand. A test stores its prefs or level, calls Load, moves time with
// Frame, For or Until, and reads the outcome from the room's objects or the captured log. Frame is
// the one place that ticks the engine.
class GirlRoom : public ::testing::Test {
 protected:
  GirlRoom() : engine(scenes::MakeSceneTable()) {
    engine::Log::SetEchoToStderr(false);
    engine::Log::SetTimeSource([this] { return engine.Now(); });
    game::GameManager::ResetForTests();
    engine.System<engine::AudioSystem>().clips().SetSoundsFolder(AC_SOURCE_DIR "/assets/sounds");
    engine.System<engine::PointerInput>().SetScreenSize(1920, 1080);
  }
  // The time source set in the constructor reads this fixture's engine through a captured this, so
  // it is cleared here, before the members are destroyed. The game manager is shared between tests
  // and is reset at both ends, so a selected level does not carry over.
  ~GirlRoom() override {
    engine::Log::SetTimeSource(nullptr);
    game::GameManager::ResetForTests();
    engine::Log::SetEchoToStderr(true);
  }

  // ASSERT macros need a void function, so the controller is handed over through the room member
  // instead of a return value.
  void Load() {
    ASSERT_TRUE(engine.LoadSceneNow("GirlHospital"));
    room = engine.FindObjectOfType<game::GirlHospital>(true);
    ASSERT_NE(room, nullptr);
  }
  double Now() const { return engine.clock().time(); }
  void Frame() {
    engine.Tick(kFrame);
    // The hook runs after the tick, so it sees the state that frame left behind.
    if (onFrame) onFrame();
  }
  void For(double seconds) {
    // The slack of 1e-9 in the loop keeps a rounding error in the clock from adding a frame: half
    // a second is 30 ticks, even if their sum falls a hair short.
    const double end = Now() + seconds;
    while (Now() < end - 1e-9) Frame();
  }
  bool Until(const std::function<bool()>& done, double limit = 15) {
    const double end = Now() + limit;
    // The condition is tried before the first frame, so one that already holds costs no time. A
    // false result means it failed for the whole limit, which the cotton bud test uses to show
    // that nothing happens.
    while (!done()) {
      if (Now() > end) return false;
      Frame();
    }
    return true;
  }
  int Sounds(const std::string& clip, const std::string& action) const {
    int n = 0;
    for (const auto& e : log.Events("sound"))
      if (e["clip"] == clip && e["action"] == action) ++n;
    return n;
  }
  // Waits for the room to offer `tool`, then drags it onto `target` by finger.
  void DragOnto(GameObject* tool, GameObject* target) {
    // The tool's holder may still be hidden and its hint off for a while after the room introduces
    // it; pressing earlier would test a tool that is not on offer yet.
    ASSERT_TRUE(Until([tool] {
      auto* hint = tool->GetComponent<engine::HintAnimation>();
      return tool->activeInHierarchy() && hint && hint->isOn();
    }));
    auto& input = engine.System<engine::PointerInput>();
    engine::Vec2 at = engine::ScreenPointOf(tool);
    const engine::Vec2 to = engine::ScreenPointOf(target);
    input.Press(0, at.x, at.y);
    Frame();
    // One move per frame, a twentieth of the way each, so the tool travels instead of jumping. At
    // i = 20 the fraction is 1 and the finger is on the target, where it rests one more frame
    // before the release.
    for (int i = 1; i <= 20; ++i) {
      const engine::Vec2 p = at + (to - at) * (static_cast<float>(i) / 20);
      input.Move(0, p.x, p.y);
      Frame();
    }
    Frame();
    input.Release(0, to.x, to.y);
    Frame();
  }
  // Reads each child's own flag, so a design counts as picked even while the bandage's holder is
  // hidden. A refused press must therefore leave the designs themselves off.
  std::vector<std::string> DesignsShown() const {
    std::vector<std::string> shown;
    GameObject* bandage = room->bandage.Get();
    for (size_t i = 0; i < bandage->ChildCount(); ++i)
      if (bandage->Child(i)->activeSelf()) shown.push_back(bandage->Child(i)->name);
    return shown;
  }

  // Declared before the engine, as is the log, so both exist before it is built and outlive it
  // when the members are destroyed in reverse order.
  game::ScopedServices services;
  engine::LogCapture log;
  engine::Engine engine;
  game::GirlHospital* room = nullptr;
  // Hooks hold references to locals of the test body, so they must not run after it; Frame is
  // their only caller.
  std::function<void()> onFrame;
};

// --- The design board ---------------------------------------------------------------

struct ButtonCase {
  const char* name;
  bool packLocked;  // a lock covers the pack's buttons in this scene
  int packKey;      // the stored "hasUnlockedBandagePack"
  // Counts from zero, while the designs are named from one: button 4 picks "Design5".
  int button;
  bool works;
};

// gtest finds this by argument type and prints the case's name in failures instead of its raw
// bytes.
void PrintTo(const ButtonCase& c, std::ostream* os) { *os << c.name; }

class GirlRoomBoard : public GirlRoom, public ::testing::WithParamInterface<ButtonCase> {};

TEST_P(GirlRoomBoard, AButtonPicksItsDesignUnlessThePackIsShut) {
  const ButtonCase& c = GetParam();
  services.prefs.SetInt("hasUnlockedBandagePack", c.packKey);
  Load();
  room->extraDesignsLocked = c.packLocked;
  room->OpenBandagePanel();
  GameObject* board = room->bandagePanel->Child(0);
  float largest = 0;
  // Keeps the peak over the frames, since the final scale of 1.3 alone would not show that the
  // board went up to 1.5 first.
  onFrame = [&] { largest = std::max(largest, board->localScale.x); };
  For(0.6);
  onFrame = nullptr;
  EXPECT_NEAR(largest, 1.5f, 1e-4) << "the board pops to 1.5";
  EXPECT_NEAR(board->localScale.x, 1.3f, 1e-4) << "and settles at 1.3";

  room->OnClickBandageBtns(c.button);
  // Either click clip will do, but the sum must be 1, so silence and a double click both fail.
  // Refused presses are held to this too.
  EXPECT_EQ(Sounds("click_sound_1", "play") + Sounds("click_sound_2", "play"), 1) << "every press clicks";
  Frame();
  EXPECT_EQ(room->bandagePanel->activeSelf(), !c.works);
  EXPECT_EQ(room->bandage->Parent()->activeSelf(), c.works);
  const std::vector<std::string> expected =
      c.works ? std::vector<std::string>{"Design" + std::to_string(c.button + 1)} : std::vector<std::string>{};
  EXPECT_EQ(DesignsShown(), expected);
  // The forehead's target comes with the bandage once it has bounced in.
  For(0.6);
  EXPECT_EQ(room->foreHeadWound->activeSelf(), c.works);
}

// With a lock in place, the stored key must be exactly 1 to open buttons past the first two: 2 is
// refused just like 0. The two out-of-range cases have no lock, so nothing but the index can be
// the reason for their refusal.
INSTANTIATE_TEST_SUITE_P(
    Buttons, GirlRoomBoard,
    ::testing::Values(ButtonCase{"PackOpenUntilALockComes", false, 0, 4, true},
                      ButtonCase{"FirstFreeDesign", true, 0, 0, true},
                      ButtonCase{"SecondFreeDesign", true, 0, 1, true},
                      ButtonCase{"PackShut", true, 0, 2, false},
                      ButtonCase{"PackShutWithAnyOtherValue", true, 2, 5, false},
                      ButtonCase{"PackUnlocked", true, 1, 3, true},
                      ButtonCase{"NoSuchDesign", false, 0, 6, false},
                      ButtonCase{"NegativeIndex", false, 1, -1, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(GirlRoom, OnlyTheFirstWorkingPressPicksADesign) {
  Load();
  room->OpenBandagePanel();
  room->OnClickBandageBtns(1);
  // Button 0 works even with the pack shut, so only the earlier press can be why it is ignored and
  // "Design2" stays alone.
  room->OnClickBandageBtns(0);  // a free design too
  EXPECT_EQ(DesignsShown(), std::vector<std::string>{"Design2"});
}

// --- Start of the room --------------------------------------------------------------

struct DecorationCase {
  int key;
  bool alternative;
};

void PrintTo(const DecorationCase& c, std::ostream* os) { *os << "key " << c.key; }

class GirlRoomDecoration : public GirlRoom, public ::testing::WithParamInterface<DecorationCase> {};

TEST_P(GirlRoomDecoration, OnlyAStoredOneShowsTheOtherRoom) {
  services.prefs.SetInt("hasUnlockedNewRoom", GetParam().key);
  Load();
  Frame();
  EXPECT_EQ(room->bgSet1->activeSelf(), !GetParam().alternative);
  EXPECT_EQ(room->bgSet2->activeSelf(), GetParam().alternative);
}

// The keys 2 and -1 tell a test for exactly 1 from a test for non-zero or for positive.
INSTANTIATE_TEST_SUITE_P(Keys, GirlRoomDecoration,
                         ::testing::Values(DecorationCase{0, false}, DecorationCase{1, true}, DecorationCase{2, false},
                                           DecorationCase{-1, false}));

TEST_F(GirlRoom, TheLevelStartIsReportedWithTheInjectionAfterOneSecond) {
  // Set before the scene loads, because the report is due one second into it. The level counts
  // from zero, so 1 is reported as "Level_2".
  game::GameManager::Instance().selectedLevel = 1;
  Load();
  // The two waits bracket the one-second delay: nothing at 0.95 seconds, both the report and the
  // injection by 1.05.
  For(0.95);
  EXPECT_TRUE(services.gameAnalytics.events.empty());
  EXPECT_FALSE(room->injection->Parent()->activeSelf());
  For(0.1);
  ASSERT_EQ(services.gameAnalytics.events.size(), 1u);
  EXPECT_EQ(services.gameAnalytics.events[0]["status"], "start");
  EXPECT_EQ(services.gameAnalytics.events[0]["name"], "Level_2_3Treatment");
  EXPECT_TRUE(room->injection->Parent()->activeSelf());
}

// --- Readings -------------------------------------------------------------------------

// Every pair of readings a label pair shows, in order, without repeats.
std::function<void()> Record(engine::Text* a, engine::Text* b, std::vector<std::string>& out) {
  return [a, b, &out] {
    const std::string now = a->text + "/" + b->text;
    // Only a repeat of the last entry is dropped. A reading that came back later would be added
    // again, so comparing with the expected list also checks the order.
    if (!a->text.empty() && (out.empty() || out.back() != now)) out.push_back(now);
  };
}

std::vector<std::string> ExpectedReadings() {
  std::vector<std::string> r;
  // Fifty pairs, the second number 35 below the first, from "85/50" to "134/99".
  for (int v = 85; v <= 134; ++v) r.push_back(std::to_string(v) + "/" + std::to_string(v - 35));
  return r;
}

TEST_F(GirlRoom, TheMonitorCountsFiftyReadingsWithTheHeartAndTraceShownOnlyMeanwhile) {
  Load();
  room->IntroduceHeartBeat();
  GameObject* monitor = room->heartbeatMachine.Get();
  auto* tool = monitor->GetComponent<game::HeartBeatMachineDrag>();
  std::vector<std::string> readings;
  // Hooked up before the drag, so the first reading cannot slip by while the finger is still
  // moving.
  onFrame = Record(tool->text1.Get(), tool->text2.Get(), readings);
  DragOnto(monitor, room->heartBeatMachinePoint.Get());
  EXPECT_EQ(Sounds("heartBeatSound", "play"), 1);
  For(0.5);
  EXPECT_TRUE(tool->lines->activeSelf());
  EXPECT_TRUE(tool->heartAnimation->activeSelf());
  ASSERT_TRUE(Until([&] { return !tool->lines->activeSelf(); }));
  EXPECT_FALSE(tool->heartAnimation->activeSelf());
  EXPECT_EQ(Sounds("heartBeatSound", "stop"), 1);
  EXPECT_EQ(readings, ExpectedReadings());
  EXPECT_EQ(monitor->anchoredPosition(), (engine::Vec2{0, 0})) << "back in its tray";
}

TEST_F(GirlRoom, TheCuffPumpsAndCountsOnlyAfterTheTap) {
  Load();
  room->IntroduceBpApparatus();
  GameObject* apparatus = room->bpMachine.Get();
  auto* tool = apparatus->GetComponent<game::BpApparatusDrag>();
  auto* pump = tool->bulb->GetComponent<engine::AnimationController>();
  std::vector<std::string> readings;
  onFrame = Record(tool->text1.Get(), tool->text2.Get(), readings);
  DragOnto(apparatus, room->bpMachinePoint.Get());
  ASSERT_TRUE(Until([&] { return tool->hasApplied; }, 1));
  // Two idle seconds after the cuff is on: the labels keep their dashes, which the recorder stores
  // as a single entry.
  For(2);
  EXPECT_EQ(readings, std::vector<std::string>{"- -/- -"}) << "nothing runs before the tap";
  EXPECT_FALSE(pump->enabled());

  tool->TapOnApparatus();
  EXPECT_TRUE(pump->enabled());
  EXPECT_EQ(Sounds("bpMachineSound", "play"), 1);
  ASSERT_TRUE(Until([&] { return !pump->enabled(); }));
  EXPECT_EQ(Sounds("bpMachineSound", "stop"), 1);
  // Drops the dashes recorded before the tap, leaving the count itself to compare.
  readings.erase(readings.begin());
  EXPECT_EQ(readings, ExpectedReadings());
  ASSERT_TRUE(Until([&] { return !apparatus->activeSelf(); }, 3)) << "it hides itself once it has left";
}

// --- The cotton bud over two cuts -------------------------------------------------------

TEST_F(GirlRoom, TheBudStaysInHandAfterTheFirstCutAndLeavesAfterTheSecond) {
  Load();
  room->IntroduceCottonBud();
  GameObject* bud = room->cottonBud.Get();
  auto* tool = bud->GetComponent<game::CottonBudDrag>();
  auto* tip = tool->redCotton.Get();
  GameObject* first = room->mirrorWounds[0].Get();
  GameObject* second = room->mirrorWounds[1].Get();
  auto* firstArea = first->GetComponent<engine::TriggerArea>();
  auto* secondArea = second->GetComponent<engine::TriggerArea>();
  auto cut = [](GameObject* o) { return o->GetComponent<engine::Image>(); };

  // Nothing on the bud but the wound's tag counts.
  GameObject* other = room->faceWound.Get();
  // The overlap handler is called directly, without finger or frames, so one call is exactly one
  // cleaning step.
  tool->OnOverlapStay(*other->GetComponent<engine::TriggerArea>());
  EXPECT_EQ(cut(other)->color.a, 1.f);

  // A step takes 0.01 off the cut's alpha and adds 0.005 to the tip's, so ten steps give 0.9 and
  // 0.05.
  for (int i = 0; i < 10; ++i) tool->OnOverlapStay(*firstArea);
  EXPECT_NEAR(cut(first)->color.a, 0.9f, 1e-5);
  EXPECT_NEAR(tip->color.a, 0.05f, 1e-5) << "the tip reddens half as fast as the cut clears";
  // Brings the total to 90 steps. The cut is then still just above 0.1, and the 91st step sets it
  // to exactly 0, not to 0.09.
  for (int i = 10; i < 90; ++i) tool->OnOverlapStay(*firstArea);
  EXPECT_GT(cut(first)->color.a, 0.1f) << "not clean after 90 steps";
  tool->OnOverlapStay(*firstArea);
  EXPECT_EQ(cut(first)->color.a, 0.f);
  EXPECT_FALSE(firstArea->enabled());
  EXPECT_EQ(tool->counter, 1);
  EXPECT_TRUE(tool->is_dragable);
  EXPECT_EQ(room->CurrentFace(), room->sadExp);
  // Three seconds is longer than the two that completion takes after the second cut, so a step
  // wrongly finished by the first would show up here.
  EXPECT_FALSE(Until([&] { return !log.Events("treatment").empty(); }, 3)) << "one cut does not finish the step";

  for (int i = 0; i < 91; ++i) tool->OnOverlapStay(*secondArea);
  EXPECT_EQ(tool->counter, 2);
  EXPECT_FALSE(tool->is_dragable);
  // Two cuts of 91 steps make 182, and 182 times 0.005 is 0.91; the tip is not reset between cuts.
  EXPECT_NEAR(tip->color.a, 0.91f, 1e-4);
  const double clean = Now();
  ASSERT_TRUE(Until([&] { return !log.Events("treatment").empty(); }, 3));
  EXPECT_EQ(log.Events("treatment")[0]["step"], "CottonBudCompleted");
  EXPECT_NEAR(Now() - clean, 2.0, 2 * kFrame);
}

}  // namespace
