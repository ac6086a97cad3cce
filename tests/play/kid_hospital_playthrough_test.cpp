// The whole kid's hospital room played by a finger on the real scene: every
// tool dragged from its tray onto the kid, the injection once let go too
// early, both shards pulled, both cuts rubbed clean in one go, the x-ray
// screens, one bone piece first dropped beside the bone, then every piece
// into its gap. What happened is read back from the log and the scene.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "game/interaction/home_flight.h"
#include "engine/audio_system.h"
#include "engine/engine.h"
#include "engine/hint_animation.h"
#include "engine/log.h"
#include "engine/pointer_input.h"
#include "engine/ui_image.h"
#include "game/core/game_manager.h"
#include "game/core/gen_ref.h"
#include "game/core/services.h"
#include "game/core/ui_manager.h"
#include "game/hospital/bone_drag_kid.h"
#include "game/hospital/kid_hospital.h"
#include "game/interaction/standard_tool.h"
#include "scenes/scene_table.h"
#include "play/hospital_finger.h"

namespace play {
namespace {

using engine::GameObject;
using engine::Vec2;

const std::string kSad = "kid_face_sad.svg";
const std::string kHappy = "kid_face_happy.svg";
const std::string kShocked = "kid_face_shocked.svg";

struct Run {
  const char* name;
  int width, height;
  int vibrationsKey;  // 0: vibration on
  const char* pauseIn = nullptr;  // the tool whose work the pause panel interrupts
  double pauseAfter = 0;          // seconds into that tool's work
};

void PrintTo(const Run& r, std::ostream* os) { *os << r.name; }

class KidHospitalPlaythrough : public HospitalFinger<game::KidHospital, Run> {
 protected:
  KidHospitalPlaythrough() {
    game::GameManager::Instance().selectedLevel = 1;
  }

  // Small circles over a spot, as a child rubs, until `done` or 10 s.
  void RubOn(GameObject* spot, const std::function<bool()>& done) {
    SlideTo(engine::ScreenPointOf(spot));
    const Vec2 at = engine::ScreenPointOf(spot);
    const float rub = 0.012f * static_cast<float>(GetParam().height);
    for (int i = 0; i < 600 && !done(); ++i) {
      finger = {at.x + rub * std::cos(i * 0.3f), at.y + rub * std::sin(i * 0.3f)};
      input().Move(0, finger.x, finger.y);
      Frame();
    }
  }
  // The room has offered `tool`: it is out, draggable and invites the drag.
  bool Offered(GameObject* tool) override {
    return Until([tool] {
      auto* hint = tool->GetComponent<engine::HintAnimation>();
      auto* standard = tool->GetComponent<game::StandardTool>();
      return tool->activeInHierarchy() && hint && hint->isOn() && standard->is_dragable;
    });
  }
  // Picks the tool up, carries it onto its target and lets go once it has
  // matched.
  void Treat(GameObject* tool, GameObject* target) {
    ASSERT_TRUE(Offered(tool)) << tool->name << " was never offered";
    PressOn(tool);
    EXPECT_EQ(room->CurrentFace(), kShocked) << "touching " << tool->name;
    SlideTo(engine::ScreenPointOf(target));
    Frame();
    EXPECT_FALSE(tool->GetComponent<game::StandardTool>()->is_dragable) << tool->name << " never reached " << target->name;
    Lift();
  }
  float FadeAlpha() const { return room->fadingLayer->color.a; }
};

TEST_P(KidHospitalPlaythrough, TheWholeRoomByFinger) {
  ASSERT_TRUE(engine.LoadSceneNow("KidHospital"));
  room = engine.FindObjectOfType<game::KidHospital>(true);
  ASSERT_TRUE(room);
  game::UiManager* ui = game::UiManager::instance.Get();
  ASSERT_NE(ui, nullptr);
  Frame();
  EXPECT_EQ(room->CurrentFace(), kSad);
  EXPECT_EQ(room->boneCounter, -1);
  const double started = Now();
  ASSERT_TRUE(Until([&] { return room->injection->activeInHierarchy(); }, 2));
  EXPECT_NEAR(Now() - started, 1.0, 2 * kFrame) << "the injection comes in a second after the start";

  // --- 1. Injection, first let go half way, then into the arm.
  LetTheInjectionGoHalfWay(kSad);
  if (HasFatalFailure()) return;
  GameObject* injection = room->injection.Get();
  Treat(injection, room->injectionPoint.Get());
  ASSERT_TRUE(Until([&] { return Completed("InjectionCompleted"); }));

  // --- 2. Tweezer: one shard, back to the tray, the other shard.
  GameObject* tweezer = room->tweezer.Get();
  ASSERT_EQ(room->mirrors.size(), 2u);
  for (const auto& shard : room->mirrors) {
    Treat(tweezer, shard.Get());
    ASSERT_TRUE(Until([&] { return !shard->activeSelf(); })) << "the shard never came out";
    EXPECT_EQ(room->CurrentFace(), kSad);
  }
  ASSERT_TRUE(Until([&] { return Completed("TweezerCompleted"); }));

  // --- 3. Cotton bud: both cuts in one go, the bud never let go between.
  GameObject* bud = room->cottonBud.Get();
  ASSERT_TRUE(Offered(bud));
  PressOn(bud);
  EXPECT_EQ(room->CurrentFace(), kShocked);
  auto* budTool = bud->GetComponent<game::StandardTool>();
  for (const auto& cut : room->mirrorWounds) {
    auto* image = cut->GetComponent<engine::Image>();
    RubOn(cut.Get(), [image] { return image->color.a == 0.f; });
    EXPECT_EQ(image->color.a, 0.f) << cut->name << " was never clean";
  }
  EXPECT_FALSE(budTool->is_dragable);
  EXPECT_EQ(budTool->counter, 2);
  Lift();
  ASSERT_TRUE(Until([&] { return Completed("CottonBudCompleted"); }));

  // --- 4. Cream; then the ad break covers the x-ray coming in.
  Treat(room->Cream.Get(), room->faceWound.Get());
  ASSERT_TRUE(Until([&] { return Completed("CreamCompleted"); }));
  EXPECT_EQ(room->CurrentFace(), kSad);
  GameObject* loading = ui->LoadingPanel.Get();
  EXPECT_TRUE(loading->activeSelf());
  GameObject* xrayRings = room->xrayPoint->GetComponent<game::GenRef>()->indicator.Get();
  ASSERT_TRUE(Until([&] { return xrayRings->activeSelf(); }, 1));
  EXPECT_TRUE(loading->activeSelf()) << "the x-ray was offered behind the loading screen";
  ASSERT_TRUE(Until([&] { return !loading->activeSelf(); }, 4));

  // --- 5. X-ray: through black to the picture, through black to the board.
  GameObject* panel = room->xrayPanel.Get();
  GameObject* view = panel->Child(0);
  GameObject* scanning = view->Child(0);
  GameObject* board = panel->Child(1);
  Treat(room->xrayTool.Get(), room->xrayPoint.Get());
  EXPECT_EQ(room->CurrentFace(), kSad);
  const double xrayAt = TimeOf("tool-match", "tool", "XrayDrag_Kid");
  EXPECT_FALSE(panel->activeSelf());
  auto at = [&](double t) { For(xrayAt + t - Now()); };
  at(1.48);
  EXPECT_GT(FadeAlpha(), 0.9f) << "black before the picture";
  EXPECT_FALSE(panel->activeSelf());
  at(1.8);
  EXPECT_TRUE(panel->activeSelf());
  EXPECT_TRUE(view->activeSelf());
  EXPECT_FALSE(board->activeSelf());
  EXPECT_TRUE(scanning->activeSelf());
  EXPECT_EQ(FadeAlpha(), 0.f);
  at(4.23);
  EXPECT_GT(FadeAlpha(), 0.9f) << "black between the picture and the board";
  EXPECT_TRUE(view->activeSelf());
  at(4.55);
  EXPECT_FALSE(view->activeSelf());
  EXPECT_TRUE(board->activeSelf());
  EXPECT_EQ(FadeAlpha(), 0.f);
  EXPECT_NEAR(TimeOf("xray", "stage", "bone board") - xrayAt, 4.5, 1e-4);

  // --- 6. The bones: the first one dropped beside the bone, then each into
  // its own gap, whatever order they come in.
  GameObject* crackedBone = board->Find("fullBoneCracked");
  ASSERT_NE(crackedBone, nullptr);
  ASSERT_EQ(room->bones.size(), 3u);
  {
    GameObject* first = room->bones[0].Get();
    ASSERT_TRUE(Until([&] { return first->activeSelf(); }, 1));
    EXPECT_TRUE(room->boneDragIndicator->activeSelf());
    const engine::Vec3 trayScale = first->Parent()->localScale;
    const std::string face = room->CurrentFace();
    PressOn(first);
    EXPECT_EQ(room->CurrentFace(), face) << "a bone piece leaves the face alone";
    SlideTo(engine::ScreenPointOf(board->Find("BoardSticker")));
    Lift();
    For(game::HomeFlight::kSeconds);
    EXPECT_EQ(first->anchoredPosition(), (Vec2{0, 0})) << "back in its tray";
    EXPECT_EQ(first->Parent()->localScale, trayScale);
    EXPECT_TRUE(first->GetComponent<game::StandardTool>()->is_dragable);
    EXPECT_TRUE(room->boneDragIndicator->activeSelf());
  }
  for (size_t i = 0; i < room->bones.size(); ++i) {
    GameObject* piece = room->bones[i].Get();
    SCOPED_TRACE(piece->name);
    ASSERT_TRUE(Until([&] { return piece->activeSelf(); }, 2));
    EXPECT_EQ(room->boneCounter, static_cast<int>(i));
    for (size_t later = i + 1; later < room->bones.size(); ++later) EXPECT_FALSE(room->bones[later]->activeSelf());
    PressOn(piece);
    SlideTo(engine::ScreenPointOf(crackedBone));
    Lift();
    EXPECT_FALSE(room->boneDragIndicator->activeSelf());
    For(0.55);
    const int gap = piece->GetComponent<game::BoneDrag_Kid>()->BoneNumber;
    const engine::Vec3 at = piece->Position(), place = crackedBone->Child(static_cast<size_t>(gap))->Position();
    EXPECT_NEAR(at.x, place.x, 1e-4f);
    EXPECT_NEAR(at.y, place.y, 1e-4f);
    EXPECT_EQ(piece->localScale, (engine::Vec3{1, 1, 1}));
  }
  ASSERT_TRUE(Until([&] { return Completed("XrayCompleted"); }, 3));
  EXPECT_FALSE(panel->activeSelf());
  EXPECT_FALSE(room->xrayTool->activeSelf());

  // --- 7. Bandage on the mended leg, 8. the medicine.
  Treat(room->bandage.Get(), room->bandagePoint.Get());
  EXPECT_EQ(room->CurrentFace(), kHappy);
  ASSERT_TRUE(Until([&] { return Completed("BandageCompleted"); }));
  Treat(room->medicine.Get(), room->medicinePoint.Get());
  EXPECT_EQ(room->CurrentFace(), kHappy);
  ASSERT_TRUE(Until([&] { return Completed("MedicineCompleted"); }));
  const double medicineDone = TimeOf("treatment", "step", "MedicineCompleted");
  Until([&] { return Now() > medicineDone + 6; }, 7);

  // The completions, in order, each answering its tool's arrival in time.
  EXPECT_EQ(Steps(), (std::vector<std::string>{"InjectionCompleted", "TweezerCompleted", "CottonBudCompleted",
                                               "CreamCompleted", "XrayCompleted", "BandageCompleted",
                                               "MedicineCompleted"}));
  struct Timing {
    const char* tool;
    const char* completion;
    double seconds;  // from the (last) match to the completion
  };
  const std::vector<Timing> timings = {
      {"Injection_Kid", "InjectionCompleted", 2.55}, {"TweezerDrag_Kid", "TweezerCompleted", 3.25},
      {"CottonBudDrag_Kid", "CottonBudCompleted", 2.0}, {"CreamDrag_Kid", "CreamCompleted", 2.5},
      {"BoneDrag_Kid", "XrayCompleted", 1.5},        {"Bandage_Kid", "BandageCompleted", 0.5},
      {"Medicine_Kid", "MedicineCompleted", 0.5},
  };
  for (const Timing& t : timings) {
    SCOPED_TRACE(t.tool);
    const auto matches = TimesOf("tool-match", "tool", t.tool);
    ASSERT_FALSE(matches.empty());
    EXPECT_NEAR(TimeOf("treatment", "step", t.completion) - matches.back(), t.seconds, 1e-4);
  }
  EXPECT_EQ(TimesOf("tool-match", "tool", "TweezerDrag_Kid").size(), 2u);
  EXPECT_EQ(TimesOf("tool-match", "tool", "BoneDrag_Kid").size(), 3u);

  // The face at every step.
  const std::vector<std::string> expectedFaces = {
      kSad,                               // waiting on the bed
      kShocked, kSad, kShocked, kSad,     // injection: let go early, then the needle
      kShocked, kSad, kShocked, kSad,     // a shard out, then the other
      kShocked, kSad,                     // both cuts clean
      kShocked, kSad,                     // cream fades in
      kShocked, kSad,                     // the x-ray over the leg; the bones change nothing
      kShocked, kHappy,                   // the bandage lands
      kShocked, kHappy,                   // the medicine, happy to the end
  };
  EXPECT_EQ(faces, expectedFaces);

  // One ad break in the room, after the cream; the next request is the scene
  // switch's own.
  const auto ads = log.Events("interstitial-request");
  ASSERT_EQ(ads.size(), 2u);
  EXPECT_NEAR(ads[0]["t"].get<double>() - TimeOf("treatment", "step", "CreamCompleted"), 0.8, 1e-4);

  // Level complete: the reports, the room's key, the vibration, the way on.
  const std::vector<std::string> progression = Progression();
  // The car wash the room switches to reports its own start.
  EXPECT_EQ(progression, (std::vector<std::string>{"start Level_2_3Treatment", "complete Level_2_3Treatment",
                                                   "start Level_2_4Wash"}));
  EXPECT_EQ(services.prefs.GetInt("Level_2_Played", 0), 1);
  EXPECT_EQ(services.device.vibrations, GetParam().vibrationsKey == 0 ? 1 : 0);

  ExpectCarWashFollows(medicineDone, ads[1]["t"].get<double>());
}

INSTANTIATE_TEST_SUITE_P(Screens, KidHospitalPlaythrough,
                         ::testing::Values(Run{"Wide16x9VibrationOn", 1280, 720, 0},
                                           Run{"Phone20x9VibrationOff", 2340, 1080, 1},
                                           Run{"Tablet4x3VibrationOn", 1024, 768, 0},
                                           Run{"Wide16x9PausedDuringTheXray", 1280, 720, 0, "XrayDrag_Kid", 2.0}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace play
