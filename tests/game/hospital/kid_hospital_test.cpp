// The kid's room controller: its decoration, how it offers the tools that
// work on two targets, the x-ray screens and the bones, which completions
// celebrate, and the level-complete routine.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "game/hospital/kid_room_rig.h"

namespace {

using engine::GameObject;
using kid_rig::Rig;

// Adds to the shared rig what the controller tests need beyond a single wired tool: plain trays
// for tools that the room merely hides or shows, and a count of its cheers.
class KidHospitalTest : public Rig {
 protected:
  // A tool object in its holder, as the room hides and shows them.
  GameObject* Tray(const std::string& name) {
    GameObject* h = canvasObject->CreateChild(name + "Holder");
    GameObject* t = h->CreateChild(name);
    // Starts off, so a hint seen on later was turned on by the room.
    t->AddComponent<engine::HintAnimation>()->SetOn(false);
    return t;
  }
  // Counts from the start of the log, so a test that wants one step's cheer compares the count
  // before and after.
  int Cheers() const { return SoundCount("appreciation", "play"); }
};

using testing_support::DecorationCase;

class KidHospitalDecoration : public Rig, public ::testing::WithParamInterface<DecorationCase> {};

TEST_P(KidHospitalDecoration, OnlyAStoredOneShowsTheAlternativeRoom) { ExpectDecoration(GetParam()); }

// Covers a key that was never stored as well as a stored 0; 2 shows that the value must be exactly
// 1.
INSTANTIATE_TEST_SUITE_P(Keys, KidHospitalDecoration,
                         ::testing::Values(DecorationCase{"One", 1, true}, DecorationCase{"Zero", 0, false},
                                           DecorationCase{"Missing", std::nullopt, false},
                                           DecorationCase{"Two", 2, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(KidHospitalTest, TheTweezerOpensBothShardsOnlyWhenItHasSettled) {
  AddTweezer();
  for (const auto& shard : room->mirrors) {
    // The rig builds its areas open and their indicators shown, so both are shut first; otherwise
    // the checks below would pass without the room doing anything.
    shard->GetComponent<engine::TriggerArea>()->SetEnabled(false);
    shard->GetComponent<game::GenRef>()->indicator->SetActive(false);
  }
  holder->SetActive(false);
  Frames(1);
  room->IntroduceTweezer();
  EXPECT_TRUE(holder->activeSelf());
  // The rig adds the shards and their indicators to the canvas after the holder, so it is last
  // only if the room moved it there.
  EXPECT_EQ(holder->SiblingIndex(), static_cast<int>(canvasObject->ChildCount()) - 1) << "drawn over any tray left out";
  // The waits bracket half a second: at 0.45 the areas and the hint are still off, at 0.55 they
  // are on.
  Seconds(0.45);
  EXPECT_FALSE(room->mirrors[1]->GetComponent<engine::TriggerArea>()->enabled());
  EXPECT_FALSE(hint->isOn());
  Seconds(0.1);
  EXPECT_TRUE(hint->isOn());
  for (const auto& shard : room->mirrors) {
    EXPECT_TRUE(shard->GetComponent<engine::TriggerArea>()->enabled());
    EXPECT_TRUE(shard->GetComponent<game::GenRef>()->indicator->activeSelf());
  }
}

TEST_F(KidHospitalTest, TheXrayFadesThroughBlackToThePictureAndThroughBlackToTheBoard) {
  AddXrayPanel({{0, 0}}, {0});
  GameObject* panel = room->xrayPanel.Get();
  GameObject* view = panel->Child(0);
  GameObject* scanning = view->Child(0);
  GameObject* board = panel->Child(1);
  // A reference, so each pass of the loop reads the layer's current alpha.
  const float& alpha = room->fadingLayer->color.a;
  const double start = Time();
  room->DoXRayActivity();

  struct Moment {
    double at;
    // A range, because some moments fall in the middle of a fade; where both ends are 0 the layer
    // must be fully clear.
    float alphaAtLeast, alphaAtMost;
    // These are the objects' own flags, not whether they can be seen. The view is true while its
    // panel is still hidden, and the scanning effect stays true after its view is switched off.
    bool panelShown, scanningShown, viewShown, boardShown, pieceShown, xrayPlaying;
  };
  // Times are seconds from the start. Neighbouring rows sit close around the switches, at 1.48 and
  // 1.52 and again at 4.23 and 4.27, to show that the pictures change while the screen is dark.
  const Moment moments[] = {
      {0.98, 0.f, 0.f, false, false, true, false, false, false},   // the first second: nothing yet
      {1.48, 0.9f, 1.f, false, false, true, false, false, false},  // black
      {1.52, 0.6f, 1.f, true, false, true, false, false, false},   // the picture under the black
      {1.77, 0.f, 0.f, true, true, true, false, false, true},      // scanning, with its sound
      {3.73, 0.f, 0.f, true, true, true, false, false, true},
      {4.23, 0.9f, 1.f, true, true, true, false, false, false},    // black again, quiet
      {4.27, 0.6f, 1.f, true, true, false, true, false, false},    // the board under the black
      {4.52, 0.f, 0.f, true, true, false, true, true, false},      // the first piece
  };
  for (const Moment& m : moments) {
    SCOPED_TRACE(m.at);
    // Runs to a time measured from the start, so a frame's overshoot at one moment does not add up
    // over the later ones.
    RunUntil(start + m.at);
    EXPECT_GE(alpha, m.alphaAtLeast);
    EXPECT_LE(alpha, m.alphaAtMost);
    EXPECT_EQ(panel->activeSelf(), m.panelShown);
    EXPECT_EQ(scanning->activeSelf(), m.scanningShown);
    EXPECT_EQ(view->activeSelf(), m.viewShown);
    EXPECT_EQ(board->activeSelf(), m.boardShown);
    EXPECT_EQ(room->bones[0]->activeSelf(), m.pieceShown);
    EXPECT_EQ(sfx->IsPlaying(sfx->xraySound), m.xrayPlaying);
  }
  EXPECT_EQ(room->boneCounter, 0) << "the first piece is the first of the list";
  EXPECT_TRUE(room->boneDragIndicator->activeSelf());
  EXPECT_EQ(SoundCount("xraySound", "play"), 1);
}

TEST_F(KidHospitalTest, WithNoPiecesTheBoardShowsForOneSecondAndTheStepEnds) {
  AddXrayPanel();
  GameObject* scanner = Tray("Xray");
  room->xrayTool = scanner;
  GameObject* bandage = Tray("Bandage");
  room->bandage = bandage;
  // Hidden beforehand, so finding it shown at the end proves that the room brought it out.
  bandage->Parent()->SetActive(false);
  const double start = Time();
  room->DoXRayActivity();
  RunUntil(start + 4.55);
  EXPECT_TRUE(room->xrayPanel->Child(1)->activeSelf());
  EXPECT_EQ(StepTime("XrayCompleted"), -1);
  const int cheers = Cheers();
  RunUntil(start + 5.55);
  // The run with a piece shows it by 4.52 seconds; with none, the board stays for its second and
  // the step ends at 5.5.
  EXPECT_NEAR(StepTime("XrayCompleted") - start, 5.5, 1e-4);
  EXPECT_FALSE(room->xrayPanel->activeSelf());
  EXPECT_FALSE(scanner->activeSelf());
  EXPECT_TRUE(scanner->Parent()->activeSelf()) << "the scanner goes, its tray stays";
  EXPECT_EQ(Cheers(), cheers + 1);
  EXPECT_TRUE(bandage->Parent()->activeSelf()) << "the bandage comes next";
}

struct CompletionCase {
  const char* operation;
  // A pointer to a member, so one test body can put its tool into whichever field of the room the
  // case names.
  engine::Ref<GameObject> game::KidHospital::*tool;
  bool cheers;
};

void PrintTo(const CompletionCase& c, std::ostream* os) { *os << c.operation; }

class KidHospitalCompletion : public Rig, public ::testing::WithParamInterface<CompletionCase> {};

TEST_P(KidHospitalCompletion, EveryStepCheersButTheMedicineThatLeadsToTheBigCelebration) {
  const CompletionCase& c = GetParam();
  GameObject* h = canvasObject->CreateChild("Holder");
  room->*c.tool = h->CreateChild("Tool");
  Frames(1);
  // Taken before the step, as bursts are judged by growth in the log and not by an exact number.
  const size_t bursts = log.Events("particles").size();
  engine::Fields fields;
  room->DescribeFields(fields);
  // Calls the step through its registered name, so a step missing from the room's described
  // operations fails here too.
  fields.FindOperation(c.operation)->call(0);
  EXPECT_FALSE(h->activeSelf()) << "the holder goes";
  EXPECT_EQ(SoundCount("appreciation", "play"), c.cheers ? 1 : 0);
  EXPECT_EQ(log.Events("particles").size() > bursts, c.cheers);
}

// The x-ray step is left out because it hides the scanner and keeps its tray, which the test
// without pieces checks.
INSTANTIATE_TEST_SUITE_P(Steps, KidHospitalCompletion,
                         ::testing::Values(CompletionCase{"InjectionCompleted", &game::KidHospital::injection, true},
                                           CompletionCase{"TweezerCompleted", &game::KidHospital::tweezer, true},
                                           CompletionCase{"CottonBudCompleted", &game::KidHospital::cottonBud, true},
                                           CompletionCase{"CreamCompleted", &game::KidHospital::Cream, true},
                                           CompletionCase{"BandageCompleted", &game::KidHospital::bandage, true},
                                           CompletionCase{"MedicineCompleted", &game::KidHospital::medicine, false}),
                         [](const auto& info) { return std::string(info.param.operation); });

using LevelCase = testing_support::LevelCompleteCase;

class KidHospitalLevelComplete : public Rig, public ::testing::WithParamInterface<LevelCase> {};

TEST_P(KidHospitalLevelComplete, StoresTheRoomsKeyReportsTheLevelAndVibratesIfAllowed) {
  // The key is the same for all three cases, even the one for the third level, because it belongs
  // to this room and not to the selected level.
  ExpectLevelComplete(GetParam(), "Level_2_Played", &game::KidHospital::MedicineCompleted);
}

INSTANTIATE_TEST_SUITE_P(Cases, KidHospitalLevelComplete,
                         ::testing::Values(LevelCase{"SecondLevelVibrationOn", 0, 1, 1, "Level_2_3Treatment"},
                                           LevelCase{"SecondLevelVibrationOff", 1, 1, 0, "Level_2_3Treatment"},
                                           LevelCase{"ThirdLevel", 0, 2, 1, "Level_3_3Treatment"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
