// The whole girl's hospital room played by a finger on the real scene: every
// tool dragged from its tray onto the girl, the injection once let go too
// early, the blood-pressure cuff tapped before it has settled, the tweezer
// used twice, the cotton bud let go between the two cuts, a design picked on
// the board and the bandage onto her forehead, then the level-complete
// dialog's button. What happened is read back from the log and the scene.
#include <gtest/gtest.h>

#include <cmath>
#include <algorithm>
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
#include "game/hospital/bp_apparatus_drag.h"
#include "game/hospital/cotton_bud_drag.h"
#include "game/hospital/girl_hospital.h"
#include "game/hospital/tweezer_drag.h"
#include "game/interaction/standard_tool.h"
#include "scenes/scene_table.h"
#include "play/hospital_finger.h"

namespace play {
namespace {

using engine::GameObject;
using engine::Vec2;

const std::string kSad = "girl_face_sad.svg";
const std::string kHappy = "girl_face_happy.svg";
const std::string kShocked = "girl_face_shocked.svg";

struct Run {
  const char* name;
  int width, height;
  int selectedLevel;  // the girl's room belongs to the first level, but its key does not depend on it
  int vibrationsKey;  // 0: vibration on
  const char* pauseIn = nullptr;  // the tool whose work the pause panel interrupts
  double pauseAfter = 0;          // seconds into that tool's work
};

void PrintTo(const Run& r, std::ostream* os) { *os << r.name; }

class GirlHospitalPlaythrough : public HospitalFinger<game::GirlHospital, Run> {
 protected:
  GirlHospitalPlaythrough() {
    game::GameManager::Instance().selectedLevel = GetParam().selectedLevel;
    // The run picks a design of the bandage pack: the pack is open here.
    services.prefs.SetInt("hasUnlockedBandagePack", 1);
  }

  // Picks the tool up and carries it onto `target`; rubs there (small
  // circles, as a child rubs) until `done` holds, then lets go.
  void Carry(GameObject* tool, GameObject* target, const std::string& faceOnTouch, const std::function<bool()>& done) {
    PressOn(tool);
    EXPECT_EQ(room->CurrentFace(), faceOnTouch) << "touching " << tool->name;
    const Vec2 onTarget = engine::ScreenPointOf(target);
    SlideTo(onTarget);
    const float rub = 0.012f * static_cast<float>(GetParam().height);
    for (int i = 0; i < 600 && !done(); ++i) {
      input().Move(0, onTarget.x + rub * std::cos(i * 0.3f), onTarget.y + rub * std::sin(i * 0.3f));
      Frame();
    }
    EXPECT_TRUE(done()) << tool->name << " never finished on " << target->name;
    Lift();
  }
  void Treat(GameObject* tool, GameObject* target, const std::string& faceOnTouch = kShocked) {
    ASSERT_TRUE(Offered(tool)) << tool->name << " was never offered";
    auto* standard = tool->GetComponent<game::StandardTool>();
    Carry(tool, target, faceOnTouch, [standard] { return !standard->is_dragable; });
  }
};

TEST_P(GirlHospitalPlaythrough, TheWholeRoomByFinger) {
  ASSERT_TRUE(engine.LoadSceneNow("GirlHospital"));
  room = engine.FindObjectOfType<game::GirlHospital>(true);
  ASSERT_TRUE(room);
  game::UiManager* ui = game::UiManager::instance.Get();
  ASSERT_NE(ui, nullptr);
  Frame();
  EXPECT_EQ(room->CurrentFace(), kSad);
  EXPECT_FALSE(room->bandagePanel->activeSelf());
  EXPECT_FALSE(room->foreHeadWound->activeSelf());

  // --- 1. Injection, first let go half way, then into the arm.
  LetTheInjectionGoHalfWay(kSad);
  if (HasFatalFailure()) return;
  GameObject* injection = room->injection.Get();
  Treat(injection, room->injectionPoint.Get());
  ASSERT_TRUE(Until([&] { return Completed("InjectionCompleted"); }));

  // --- 2. Oxygen mask: picking it up does not frighten her; she smiles after.
  GameObject* mask = room->oxygenMask.Get();
  ASSERT_TRUE(Offered(mask));
  EXPECT_TRUE(room->oxygenDragInd->activeSelf());
  Treat(mask, room->oxygenPoint.Get(), kSad);
  EXPECT_FALSE(room->oxygenDragInd->activeSelf());
  ASSERT_TRUE(Until([&] { return Completed("OxygenMaskCompleted"); }));
  EXPECT_EQ(room->CurrentFace(), kHappy);

  // --- 3. Heart-beat monitor on her chest, first picked up and put back.
  GameObject* monitor = room->heartbeatMachine.Get();
  ASSERT_TRUE(Offered(monitor));
  EXPECT_TRUE(room->heartbeatMachineInd->activeSelf());
  PressOn(monitor);
  EXPECT_FALSE(room->heartbeatMachineInd->activeSelf());
  // Its ring on her chest shows while it is held, not only after a miss.
  GameObject* ring = room->heartBeatMachinePoint->GetComponent<game::GenRef>()->indicator.Get();
  ASSERT_NE(ring, nullptr);
  EXPECT_TRUE(ring->activeInHierarchy());
  SlideTo(finger + Vec2{-0.1f * static_cast<float>(GetParam().height), 0});
  Lift();
  EXPECT_TRUE(room->heartbeatMachineInd->activeSelf());
  EXPECT_FALSE(ring->activeInHierarchy());
  For(game::HomeFlight::kSeconds);
  EXPECT_EQ(monitor->anchoredPosition(), (Vec2{0, 0}));
  EXPECT_EQ(room->CurrentFace(), kShocked) << "only the work itself calms her";
  Treat(monitor, room->heartBeatMachinePoint.Get());
  EXPECT_FALSE(room->heartbeatMachineInd->activeSelf());
  // While it reads, its trace runs across the screen instead of pulsing in place.
  GameObject* trace = monitor->Find("Trace");
  ASSERT_NE(trace, nullptr);
  ASSERT_TRUE(Until([&] { return trace->activeInHierarchy(); }, 3));
  auto* line = trace->GetComponent<engine::Image>();
  int grew = 0;
  for (int i = 0; i < 30; ++i) {
    const float before = line->fillAmount();
    Frame();
    grew += line->fillMethod == engine::FillMethod::Horizontal && line->fillAmount() != before;
  }
  EXPECT_GE(grew, 28);
  EXPECT_EQ(trace->localScale.x, 1.f) << "no pulse";
  ASSERT_TRUE(Until([&] { return Completed("HeartBeatCompleted"); }));
  EXPECT_EQ(room->CurrentFace(), kSad);

  // --- 4. Blood-pressure cuff: tapped while it settles (nothing), then once
  // it asks for the tap; a second tap changes nothing.
  GameObject* bp = room->bpMachine.Get();
  auto* cuff = bp->GetComponent<game::BpApparatusDrag>();
  Treat(bp, room->bpMachinePoint.Get(), kSad);
  EXPECT_FALSE(cuff->hasApplied);
  EXPECT_FALSE(cuff->tapIndicator->activeSelf());
  Tap(bp);
  EXPECT_TRUE(log.Events("tool-tap").empty()) << "a tap before the cuff settled started it";
  ASSERT_TRUE(Until([&] { return cuff->hasApplied; }, 1));
  EXPECT_TRUE(cuff->tapIndicator->activeSelf());
  EXPECT_FALSE(room->bpMachineInd->activeSelf());
  For(0.5);
  EXPECT_TRUE(log.Events("tool-tap").empty()) << "the cuff must wait for the tap";
  Tap(bp);
  ASSERT_EQ(log.Events("tool-tap").size(), 1u);
  EXPECT_FALSE(cuff->tapIndicator->activeSelf());
  For(1.0);
  Tap(bp);
  EXPECT_EQ(log.Events("tool-tap").size(), 1u);
  ASSERT_TRUE(Until([&] { return Completed("BpApparatusCompleted"); }));
  EXPECT_EQ(room->CurrentFace(), kSad);

  // --- 5. Tweezer: one shard, back in the tray, the other shard.
  GameObject* tweezer = room->tweezer.Get();
  auto* tw = tweezer->GetComponent<game::TweezerDrag>();
  GameObject* near = room->mirrors[1].Get();
  GameObject* far = room->mirrors[0].Get();
  Treat(tweezer, near);
  ASSERT_TRUE(Until([&] { return tw->is_dragable; }, 4));
  EXPECT_NEAR(Now() - TimeOf("tool-match", "tool", "TweezerDrag"), 2.75, kFrame + 1e-4) << "a shard takes 2.75 s";
  EXPECT_FALSE(near->activeSelf()) << "the pulled shard is gone";
  EXPECT_TRUE(far->activeSelf());
  EXPECT_EQ(tweezer->anchoredPosition(), (Vec2{0, 0}));
  EXPECT_FALSE(Completed("TweezerCompleted"));
  For(0.6);
  EXPECT_NEAR(tw->frontJaw->localEulerAngles.z, 0.f, 1e-3) << "the jaws open again";
  Treat(tweezer, far);
  ASSERT_TRUE(Until([&] { return Completed("TweezerCompleted"); }));
  EXPECT_FALSE(far->activeSelf());

  // --- 6. Cotton bud: one cut clean, let go, then the other.
  GameObject* bud = room->cottonBud.Get();
  auto* cb = bud->GetComponent<game::CottonBudDrag>();
  auto alpha = [](GameObject* o) { return o->GetComponent<engine::Image>()->color.a; };
  GameObject* cutNear = room->mirrorWounds[1].Get();
  GameObject* cutFar = room->mirrorWounds[0].Get();
  ASSERT_TRUE(Offered(bud));
  Carry(bud, cutNear, kShocked, [&] { return alpha(cutNear) == 0.f; });
  EXPECT_EQ(cb->counter, 1);
  EXPECT_TRUE(cb->is_dragable) << "the bud stays in hand for the second cut";
  For(game::HomeFlight::kSeconds);
  EXPECT_EQ(bud->anchoredPosition(), (Vec2{0, 0}));
  EXPECT_FALSE(cutNear->GetComponent<game::GenRef>()->indicator->activeSelf());
  For(0.5);
  Carry(bud, cutFar, kShocked, [&] { return !cb->is_dragable; });
  EXPECT_EQ(cb->counter, 2);
  EXPECT_EQ(alpha(cutFar), 0.f);
  ASSERT_TRUE(Until([&] { return Completed("CottonBudCompleted"); }));

  // --- 7. Cream: the scratch opens without rings.
  ASSERT_TRUE(Offered(room->Cream.Get()));
  EXPECT_FALSE(room->faceWound->GetComponent<game::GenRef>()->indicator->activeSelf());
  Treat(room->Cream.Get(), room->faceWound.Get());
  ASSERT_TRUE(Until([&] { return Completed("CreamCompleted"); }));

  // --- 8. The design board, then 9. the bandage in the picked design.
  ASSERT_TRUE(room->bandagePanel->activeSelf());
  GameObject* board = room->bandagePanel->Child(0);
  For(0.6);
  EXPECT_NEAR(board->localScale.x, 1.3f, 1e-4);
  GameObject* button = room->extraDesignBtns[1].Get();  // design 3, one of the pack
  Tap(button);
  EXPECT_FALSE(room->bandagePanel->activeSelf());
  GameObject* bandage = room->bandage.Get();
  for (size_t i = 0; i < bandage->ChildCount(); ++i)
    EXPECT_EQ(bandage->Child(i)->activeSelf(), i == 3) << "design " << i;
  ASSERT_TRUE(Offered(bandage));
  EXPECT_TRUE(room->foreHeadWound->activeSelf());
  Treat(bandage, room->foreHeadWound.Get());
  EXPECT_EQ(room->CurrentFace(), kHappy);
  room->StartLevelComplete();  // asked again, as a script may: the level still completes once
  const double landed = TimeOf("tool-match", "tool", "BandageDrag");
  // The healed girl is seen through her celebration before the trophy comes.
  ASSERT_TRUE(Until([&] { return Now() > landed + 3.4; }, 6));
  EXPECT_FALSE(ui->levelcompleteDialogue->activeInHierarchy()) << "the trophy waits for the celebration";
  ASSERT_TRUE(Until([&] { return Now() > landed + 6.1; }, 6));
  EXPECT_EQ(room->CurrentFace(), kHappy);
  EXPECT_TRUE(bandage->activeInHierarchy()) << "the bandage stays on her forehead";

  // The completions in order, each timed from its tool's arrival.
  struct Step {
    const char* tool;
    const char* completion;
    const char* from;  // the event the time counts from
    double seconds;
  };
  const std::vector<Step> steps = {
      {"InjectionGirl", "InjectionCompleted", "tool-match", 2.55},
      {"OxygenMaskGirl", "OxygenMaskCompleted", "tool-match", 3.5},
      {"HeartBeatMachineDrag", "HeartBeatCompleted", "tool-match", 6.0},
      {"BpApparatusDrag", "BpApparatusCompleted", "tool-tap", 7.75},
      {"TweezerDrag", "TweezerCompleted", "tool-match", 2.75},  // from the second shard
      {"CottonBudDrag", "CottonBudCompleted", "tool-match", 2.0},  // from the second clean cut
      {"CreamDrag", "CreamCompleted", "tool-match", 2.5},
      {"BandageDrag", "ShowLevelCompelete", "tool-match", 0.0},
  };
  std::vector<std::string> completions, expected;
  for (const auto& e : log.Events("treatment")) completions.push_back(e["step"]);
  for (const Step& s : steps) expected.push_back(s.completion);
  EXPECT_EQ(completions, expected);
  for (const Step& s : steps) {
    SCOPED_TRACE(s.tool);
    const auto from = TimesOf(s.from, "tool", s.tool);
    ASSERT_FALSE(from.empty());
    EXPECT_NEAR(TimeOf("treatment", "step", s.completion) - from.back(), s.seconds, 1e-4);
  }
  ASSERT_EQ(TimesOf("tool-match", "tool", "TweezerDrag").size(), 2u);

  // What the girl hears from the tools, in order (the cotton bud's rubbing
  // follows the finger and is left out).
  const std::vector<std::string> named = {"injectionSound", "OxygenmaskSound", "heartBeatSound", "bpMachineSound",
                                          "ouchSound",      "tweezerSound",    "creamOutSound"};
  std::vector<std::string> heard;
  for (const auto& e : log.Events("sound")) {
    const std::string clip = e["clip"], action = e["action"];
    if (std::find(named.begin(), named.end(), clip) == named.end()) continue;
    heard.push_back(action + " " + clip + (action == "play" && e["loop"].get<bool>() ? " loop" : ""));
  }
  EXPECT_EQ(heard, (std::vector<std::string>{
                       "play injectionSound",                                       // the needle
                       "play OxygenmaskSound loop", "stop OxygenmaskSound",         // the mask
                       "play heartBeatSound loop",  "stop heartBeatSound",          // the monitor
                       "play bpMachineSound loop",  "stop bpMachineSound",          // the cuff
                       "play ouchSound", "play tweezerSound", "play ouchSound", "play tweezerSound",  // two shards
                       "play creamOutSound"}));

  const std::vector<std::string> expectedFaces = {
      kSad,                      // waiting in bed
      kShocked, kSad,            // injection let go early
      kShocked, kSad,            // the needle
      kHappy,                    // oxygen (the mask frightens nobody)
      kShocked, kSad,            // heart-beat monitor picked up, put back, then the reading
      kShocked, kSad,            // first shard (the cuff changed nothing)
      kShocked, kSad,            // second shard
      kShocked, kSad,            // first cut clean
      kShocked, kSad,            // second cut clean
      kShocked, kSad,            // cream
      kShocked, kHappy,          // the bandage, happy to the end
  };
  EXPECT_EQ(faces, expectedFaces);

  // No ad break anywhere in the treatment.
  EXPECT_TRUE(log.Events("interstitial-request").empty());

  // Level complete: the reports, the first level's key, the vibration, the
  // fanfare's burst 0.5 s after the bandage landed, the dialog 3 s after that,
  // the poppers 1 s and 2.5 s after the dialog.
  const std::string level = "Level_" + std::to_string(GetParam().selectedLevel + 1);
  const std::vector<std::string> progression = Progression();
  EXPECT_EQ(progression, (std::vector<std::string>{"start " + level + "_3Treatment", "complete Level_1",
                                                   "complete " + level + "_3Treatment"}));
  EXPECT_EQ(services.prefs.GetInt("Level_1_Played", 0), 1);
  EXPECT_EQ(services.device.vibrations, GetParam().vibrationsKey == 0 ? 1 : 0);
  GameObject* dialog = ui->levelcompleteDialogue.Get();
  EXPECT_TRUE(dialog->activeInHierarchy());
  EXPECT_EQ(ui->activeDialogue.Get(), dialog);
  std::vector<double> bursts;
  for (const auto& e : log.Events("particles")) {
    const std::string object = e.value("object", "");
    const bool big = object == "PartyPopperLeftBurst" || object == "PartyPopperRightBurst" || object == "ConfettiRain";
    const double t = e["t"].get<double>();
    if (big && e.value("action", "") == "play" && (bursts.empty() || t - bursts.back() > 0.1)) bursts.push_back(t);
  }
  ASSERT_EQ(bursts.size(), 3u) << "the level-complete burst and the two party poppers";
  EXPECT_NEAR(bursts[0] - landed, 0.5, 1e-4);
  EXPECT_NEAR(bursts[1] - landed, 4.5, 1e-4);
  EXPECT_NEAR(bursts[2] - landed, 6.0, 1e-4);

  // The dialog's button leads back to the level selection.
  GameObject* next = dialog->Find("NextBtn");
  ASSERT_NE(next, nullptr);
  Tap(next);
  ASSERT_TRUE(Until([&] { return TimeOf("scene-request", "name", "LevelSelection") >= 0; }, 5));
}

INSTANTIATE_TEST_SUITE_P(Screens, GirlHospitalPlaythrough,
                         ::testing::Values(Run{"Wide16x9FirstLevel", 1920, 1080, 0, 0},
                                           Run{"Phone20x9ThirdLevelVibrationOff", 2340, 1080, 2, 1},
                                           Run{"Tablet4x3FirstLevel", 1024, 768, 0, 0},
                                           Run{"Wide16x9PausedWhileTheHeartIsHeard", 1920, 1080, 0, 0, "HeartBeatMachineDrag", 2.5}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace play
