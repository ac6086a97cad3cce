// The boy's room controller: its decoration, how it offers a tool, and the
// level-complete routine.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "game/hospital/boy_room_rig.h"

namespace {

using boy_rig::Rig;

// Checks the room controller through a rig that builds one tool at a time. Add leaves a tool
// already offered, with its holder showing and its target open, so the introduction tests first
// switch those parts off, run a frame, and only then call the room's Introduce method and step the
// clock past each change. Completions are called directly by their operation name, with no finger
// involved. The decoration and level-complete suites only supply cases; the shared rig's Expect
// helpers do the checking.
class BoyHospitalTest : public Rig {};

using testing_support::DecorationCase;

class BoyHospitalDecoration : public Rig, public ::testing::WithParamInterface<DecorationCase> {};

TEST_P(BoyHospitalDecoration, OnlyAStoredOneShowsTheAlternativeRoom) { ExpectDecoration(GetParam()); }

// Only a stored 1 may choose the alternative room. Two and MinusOne would fail if the room merely
// tested for a non-zero value, and Missing covers a key that was never stored.
INSTANTIATE_TEST_SUITE_P(Keys, BoyHospitalDecoration,
                         ::testing::Values(DecorationCase{"One", 1, true}, DecorationCase{"Zero", 0, false},
                                           DecorationCase{"Missing", std::nullopt, false},
                                           DecorationCase{"Two", 2, false}, DecorationCase{"MinusOne", -1, false}),
                         [](const auto& info) { return std::string(info.param.name); });

struct BounceCase {
  const char* name;
  bool heldOnTheTarget;  // the child grabs the injection during the bounce and holds it on the arm
};

void PrintTo(const BounceCase& c, std::ostream* os) { *os << c.name; }

class InjectionBounce : public Rig, public ::testing::WithParamInterface<BounceCase> {};

TEST_P(InjectionBounce, ComesInWithABounceAndOnlyThenOpensItsTarget) {
  Add(boy_rig::ToolCases()[0]);
  auto* areaTrigger = area->GetComponent<engine::TriggerArea>();
  // Puts the scene back to how it stands before the offer. Without these three lines the later
  // checks that things appear would pass on the state Add left behind.
  areaTrigger->SetEnabled(false);
  holder->SetActive(false);
  dragInd->SetActive(false);
  Frames(1);

  room->IntroduceInjection();
  EXPECT_TRUE(holder->activeSelf());
  if (GetParam().heldOnTheTarget) {
    CarryToTarget();  // 15 frames: a quarter second
  } else {
    Frames(15);
  }
  // A quarter second in, the holder is at 1.2 times its size and the target must still be shut,
  // even with the injection already lying on it.
  EXPECT_NEAR(holder->localScale.x, 1.2f, 1e-3f);
  EXPECT_FALSE(areaTrigger->enabled());
  EXPECT_FALSE(component->hasMatched());
  Seconds(0.2);
  // 0.25 + 0.2 = 0.45 s: still bouncing. The next step ends at 0.51 s, so the two checks pin the
  // opening to the time between them.
  EXPECT_FALSE(areaTrigger->enabled());
  EXPECT_FALSE(component->hasMatched());
  Seconds(0.06);
  EXPECT_EQ(holder->localScale, (engine::Vec3{1, 1, 1}));
  EXPECT_TRUE(areaTrigger->enabled());
  if (GetParam().heldOnTheTarget) {
    // Held where it belongs, it matches the moment the target opens; the hint
    // and the drag indicator have nothing left to show.
    EXPECT_TRUE(component->hasMatched());
    EXPECT_FALSE(hint->isOn());
    EXPECT_FALSE(dragInd->activeSelf());
  } else {
    EXPECT_FALSE(component->hasMatched());
    EXPECT_TRUE(hint->isOn());
    EXPECT_TRUE(dragInd->activeSelf());
    // Half a second more with the target open and the tool untouched in its holder, to show that
    // opening alone never causes a match.
    Frames(30);
    EXPECT_FALSE(component->hasMatched()) << "an open target waits for the tool";
  }
}

INSTANTIATE_TEST_SUITE_P(Grabs, InjectionBounce,
                         ::testing::Values(BounceCase{"HeldOnTheTarget", true}, BounceCase{"LeftInItsHolder", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BoyHospitalTest, OtherToolsShowTheirTargetsRingsWhenTheyHaveSettled) {
  Add(boy_rig::ToolCases()[2]);  // the ice pack
  area->GetComponent<engine::TriggerArea>()->SetEnabled(false);
  holder->SetActive(false);
  indicator->SetActive(false);
  Frames(1);
  room->IntroduceIcePack();
  // The checks at 0.45 s and 0.55 s bracket the moment the ring, hint and target come on together.
  Seconds(0.45);
  EXPECT_FALSE(indicator->activeSelf());
  EXPECT_FALSE(hint->isOn());
  Seconds(0.1);
  EXPECT_TRUE(indicator->activeSelf());
  EXPECT_TRUE(hint->isOn());
  EXPECT_TRUE(area->GetComponent<engine::TriggerArea>()->enabled());
}

TEST_F(BoyHospitalTest, EveryCompletionCelebratesAndHidesItsHolder) {
  for (const auto& c : boy_rig::ToolCases()) {
    SCOPED_TRACE(c.className);
    Add(c);
    // The log runs on through the whole loop, so each tool's cheer and particles are measured
    // against the counts taken just before its completion.
    const int cheers = SoundCount("appreciation", "play");
    const size_t bursts = log.Events("particles").size();
    engine::GameObject* h = holder;
    ASSERT_TRUE(h->activeSelf());
    engine::Fields fields;
    room->DescribeFields(fields);
    fields.FindOperation(c.completion)->call(0);
    EXPECT_FALSE(h->activeSelf());
    EXPECT_EQ(SoundCount("appreciation", "play"), cheers + 1);
    EXPECT_GT(log.Events("particles").size(), bursts);
    Seconds(1);  // lets the cheer end, so the next one finds a free source
  }
}

using CompletionCase = testing_support::LevelCompleteCase;

class BoyHospitalLevelComplete : public Rig, public ::testing::WithParamInterface<CompletionCase> {};

TEST_P(BoyHospitalLevelComplete, StoresTheRoomsKeyReportsTheLevelAndVibratesIfAllowed) {
  // The drip's completion is the one that ends the level. The room's own key is the same in each
  // case, whichever level is being played.
  ExpectLevelComplete(GetParam(), "Level_3_Played", &game::BoyHospital::DripCompleted);
}

// The level is counted from zero in the cases and from one in the reported name, so 2 gives
// Level_3_4Treatment. A vibration key of 0 allows one vibration, while 1 and the odd 5 both allow
// none.
INSTANTIATE_TEST_SUITE_P(
    Cases, BoyHospitalLevelComplete,
    ::testing::Values(CompletionCase{"ThirdLevelVibrationOn", 0, 2, 1, "Level_3_4Treatment"},
                      CompletionCase{"ThirdLevelVibrationOff", 1, 2, 0, "Level_3_4Treatment"},
                      CompletionCase{"FirstLevel", 0, 0, 1, "Level_1_4Treatment"},
                      CompletionCase{"OddVibrationKey", 5, 1, 0, "Level_2_4Treatment"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
