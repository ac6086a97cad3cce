// The whole boy's hospital room played by a finger on the real scene: every
// tool dragged from its tray onto the boy, the injection once let go too
// early, the cotton bud rubbed until the wound is clean. What happened is read
// back from the log and the scene.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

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
#include "game/hospital/boy_hospital.h"
#include "game/interaction/standard_tool.h"
#include "scenes/scene_table.h"
#include "play/hospital_finger.h"

namespace play {
namespace {

using engine::GameObject;
using engine::Vec2;

const std::string kSad = "face_boy_sad.svg";
const std::string kHappy = "face_boy_happy.svg";
const std::string kShocked = "face_boy_shocked.svg";

struct Run {
  const char* name;
  int width, height;
  int vibrationsKey;  // 0: vibration on
  const char* pauseIn = nullptr;  // the tool whose work the pause panel interrupts
  double pauseAfter = 0;          // seconds into that tool's work
};

void PrintTo(const Run& r, std::ostream* os) { *os << r.name; }

class BoyHospitalPlaythrough : public HospitalFinger<game::BoyHospital, Run> {
 protected:
  BoyHospitalPlaythrough() {
    game::GameManager::Instance().selectedLevel = 2;
  }

  // Picks the tool up, carries it onto its target and lets go once it has
  // matched (the cotton bud rubs on the wound until it is clean).
  void Treat(GameObject* tool, GameObject* target) {
    ASSERT_TRUE(Offered(tool)) << tool->name << " was never offered";
    PressOn(tool);
    EXPECT_EQ(room->CurrentFace(), kShocked) << "touching " << tool->name;
    const Vec2 onTarget = engine::ScreenPointOf(target);
    SlideTo(onTarget);
    auto* standard = tool->GetComponent<game::StandardTool>();
    const float rub = 0.012f * static_cast<float>(GetParam().height);
    for (int i = 0; i < 600 && standard->is_dragable; ++i) {
      // Small circles over the wound, as a child rubs.
      input().Move(0, onTarget.x + rub * std::cos(i * 0.3f), onTarget.y + rub * std::sin(i * 0.3f));
      Frame();
    }
    EXPECT_FALSE(standard->is_dragable) << tool->name << " never reached " << target->name;
    Lift();
  }
};

TEST_P(BoyHospitalPlaythrough, TheWholeRoomByFinger) {
  ASSERT_TRUE(engine.LoadSceneNow("BoyHospital"));
  room = engine.FindObjectOfType<game::BoyHospital>(true);
  ASSERT_TRUE(room);
  game::UiManager* ui = game::UiManager::instance.Get();
  ASSERT_NE(ui, nullptr);
  Frame();
  EXPECT_EQ(room->CurrentFace(), kSad);

  // --- 1. Injection, first let go half way, then into the arm.
  LetTheInjectionGoHalfWay(kSad);
  if (HasFatalFailure()) return;
  GameObject* injection = room->injection.Get();
  Treat(injection, room->injectionPoint.Get());
  EXPECT_EQ(room->CurrentFace(), kSad);
  ASSERT_TRUE(Until([&] { return Completed("InjectionCompleted"); }));

  // --- 2. Thermometer, 3. ice pack.
  Treat(room->thermometer.Get(), room->thermometerPoint.Get());
  ASSERT_TRUE(Until([&] { return Completed("ThermometerCompleted"); }));
  EXPECT_EQ(room->CurrentFace(), kSad);
  Treat(room->icePack.Get(), room->icePackPoint.Get());
  ASSERT_TRUE(Until([&] { return room->CurrentFace() == kHappy; }));
  ASSERT_TRUE(Until([&] { return Completed("IcePackCompleted"); }));
  EXPECT_EQ(room->CurrentFace(), kSad);

  // The ad break: the loading screen covers the room while the cotton bud
  // comes in behind it, and the bud waits with its rings shown when it goes.
  GameObject* loading = ui->LoadingPanel.Get();
  EXPECT_TRUE(loading->activeSelf());
  EXPECT_TRUE(room->cottonBud->activeInHierarchy());
  GameObject* cottonRings = room->cottonWoundPoint->GetComponent<game::GenRef>()->indicator.Get();
  ASSERT_TRUE(Until([&] { return cottonRings->activeSelf(); }, 1));
  EXPECT_TRUE(loading->activeSelf()) << "the bud was offered behind the loading screen";
  ASSERT_TRUE(Until([&] { return !loading->activeSelf(); }, 4));
  EXPECT_TRUE(cottonRings->activeSelf());
  EXPECT_TRUE(room->cottonBud->GetComponent<engine::HintAnimation>()->isOn());

  // --- 4. Cotton bud, 5. cream, 6. bandage, 7. drip.
  Treat(room->cottonBud.Get(), room->cottonWoundPoint.Get());
  EXPECT_EQ(room->CurrentFace(), kSad);
  EXPECT_EQ(room->cottonWoundPoint->GetComponent<engine::Image>()->color.a, 0.f);
  ASSERT_TRUE(Until([&] { return Completed("CottonBudCompleted"); }));
  Treat(room->Cream.Get(), room->faceWound.Get());
  ASSERT_TRUE(Until([&] { return Completed("CreamCompleted"); }));
  EXPECT_EQ(room->CurrentFace(), kSad);
  Treat(room->bandage.Get(), room->bandagePoint.Get());
  EXPECT_EQ(room->CurrentFace(), kSad);
  ASSERT_TRUE(Until([&] { return Completed("BandageCompleted"); }));
  Treat(room->drip.Get(), room->dripPoint.Get());
  EXPECT_EQ(room->CurrentFace(), kHappy);
  ASSERT_TRUE(Until([&] { return Completed("DripCompleted"); }));
  const double dripDone = TimeOf("treatment", "step", "DripCompleted");
  // Happy up to the moment the room is left.
  Until([&] { return Now() > dripDone + 5.4; }, 6);
  EXPECT_EQ(room->CurrentFace(), kHappy);
  Until([&] { return Now() > dripDone + 6; }, 1);

  // The seven completions, in order, each answering its own tool's arrival.
  struct Step {
    const char* tool;
    const char* completion;
    double seconds;  // from the match (for the bud: the clean wound) to the completion
  };
  const std::vector<Step> steps = {
      {"Injection_Boy", "InjectionCompleted", 2.55}, {"Thermometer_Boy", "ThermometerCompleted", 7.3},
      {"IcePack_Boy", "IcePackCompleted", 4.0},      {"CottonBudDrag_Boy", "CottonBudCompleted", 2.0},
      {"CreamDrag_Boy", "CreamCompleted", 2.5},      {"Bandage_Boy", "BandageCompleted", 0.5},
      {"Drip_Boy", "DripCompleted", 3.5},
  };
  std::vector<std::string> completions;
  for (const auto& e : log.Events("treatment")) completions.push_back(e["step"]);
  std::vector<std::string> expected;
  for (const Step& s : steps) expected.push_back(s.completion);
  EXPECT_EQ(completions, expected);
  ASSERT_EQ(log.Events("tool-match").size(), steps.size());
  for (const Step& s : steps) {
    SCOPED_TRACE(s.tool);
    const double matched = TimeOf("tool-match", "tool", s.tool);
    ASSERT_GE(matched, 0);
    EXPECT_NEAR(TimeOf("treatment", "step", s.completion) - matched, s.seconds, 1e-4);
  }

  // The face at every step.
  const std::vector<std::string> expectedFaces = {
      kSad,                                    // waiting in bed
      kShocked, kSad, kShocked, kSad,          // injection: let go early, then the needle
      kShocked, kSad,                          // thermometer
      kShocked, kHappy, kSad,                  // ice pack cools, then done
      kShocked, kSad,                          // cotton bud: clean
      kShocked, kSad,                          // cream fades in
      kShocked, kSad,                          // bandage lands
      kShocked, kHappy,                        // the drip, happy to the end
  };
  EXPECT_EQ(faces, expectedFaces);

  // One ad break in the room, 0.8 s after the ice pack; the next request is
  // the scene switch's own.
  const auto ads = log.Events("interstitial-request");
  ASSERT_EQ(ads.size(), 2u);
  EXPECT_NEAR(ads[0]["t"].get<double>() - TimeOf("treatment", "step", "IcePackCompleted"), 0.8, 1e-4);

  // Level complete: the reports, the room's key, the vibration, the way on.
  const std::vector<std::string> progression = Progression();
  // The car wash the room switches to reports its own start.
  EXPECT_EQ(progression, (std::vector<std::string>{"start Level_3_4Treatment", "complete Level_3_4Treatment",
                                                   "start Level_3_5Wash"}));
  EXPECT_EQ(services.prefs.GetInt("Level_3_Played", 0), 1);
  EXPECT_EQ(services.device.vibrations, GetParam().vibrationsKey == 0 ? 1 : 0);

  ExpectCarWashFollows(dripDone, ads[1]["t"].get<double>());
}

INSTANTIATE_TEST_SUITE_P(Screens, BoyHospitalPlaythrough,
                         ::testing::Values(Run{"Wide16x9VibrationOn", 1920, 1080, 0},
                                           Run{"Phone19x9VibrationOff", 2340, 1080, 1},
                                           Run{"Tablet4x3VibrationOn", 1024, 768, 0},
                                           Run{"Wide16x9PausedWhileTheThermometerReads", 1920, 1080, 0, "Thermometer_Boy", 3.0}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace play
