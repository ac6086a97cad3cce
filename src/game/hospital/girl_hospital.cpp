/*
 * Drives the girl's treatment as a chain in which each step opens the next. An Introduce method
 * bounces a tool in and arms its target when the bounce has ended; the matching Completed method
 * celebrates and introduces the following tool. Cream leads to the bandage panel instead, where
 * OnClickBandageBtns picks the design, and StartLevelComplete ends the level. Two flags,
 * bandageChosen_ and levelComplete_, keep those last two stages from running twice. The bounce
 * callbacks hold copies of the object references rather than the room.
 */
#include "game/hospital/girl_hospital.h"

#include <utility>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/tween.h"
#include "engine/ui_image.h"
#include "game/analytics/ga_aanalytics.h"
#include "game/core/game_manager.h"
#include "game/core/gen_ref.h"
#include "game/core/sfx_vfx_manager.h"
#include "game/core/ui_manager.h"
#include "game/interaction/standard_tool.h"

namespace game {
namespace {

SFX_VFXManager* Sfx() { return SFX_VFXManager::instance.Get(); }

// Takes a Ref so that callbacks can pass an object that may be gone by then; an empty one is
// skipped.
void SetShown(const engine::Ref<engine::GameObject>& object, bool shown) {
  if (engine::GameObject* o = object.Get()) o->SetActive(shown);
}

// Opens a target: its trigger on and, if asked, its point indicator shown.
void Arm(const engine::Ref<engine::GameObject>& area, bool showIndicator) {
  // Steps that show a drag indicator, and the cream, whose scratch is its own mark, pass false and
  // open the trigger alone.
  SetTriggerEnabled(area.Get(), true);
  if (showIndicator) ShowPointIndicator(area.Get(), true);
}

}  // namespace

// --- Scene start -------------------------------------------------------------------

void GirlHospital::OnSceneStart() { StartRoutine(InitializeScene()); }

std::string GirlHospital::LevelEventName() const { return LevelEvent("3Treatment"); }

// The unlocked room is shown first and the injection follows a second later; the level-start event
// goes out only then.
engine::Routine GirlHospital::InitializeScene() {
  ShowUnlockedRoom();
  co_await engine::Wait(1.f);
  IntroduceInjection();
  GA_Aanalytics::GA_LevelStartEvent(LevelEventName());
}

// --- Introductions --------------------------------------------------------------------------

void GirlHospital::IntroduceInjection() {
  engine::Ref<engine::GameObject> ind = injectionDragInd, area = injectionPoint;
  // Indicator and trigger come on together after the bounce, so the child is not prompted while
  // the tool is still coming in.
  BounceIn(injection.Get(), [ind, area] {
    SetShown(ind, true);
    Arm(area, false);
  });
}

void GirlHospital::IntroduceOxygenMask() {
  engine::Ref<engine::GameObject> ind = oxygenDragInd, area = oxygenPoint;
  BounceIn(oxygenMask.Get(), [ind, area] {
    SetShown(ind, true);
    Arm(area, false);
  });
}

void GirlHospital::IntroduceHeartBeat() {
  engine::Ref<engine::GameObject> ind = heartbeatMachineInd, area = heartBeatMachinePoint;
  BounceIn(heartbeatMachine.Get(), [ind, area] {
    SetShown(ind, true);
    Arm(area, false);
  });
}

void GirlHospital::IntroduceBpApparatus() {
  engine::Ref<engine::GameObject> ind = bpMachineInd, area = bpMachinePoint;
  BounceIn(bpMachine.Get(), [ind, area] {
    SetShown(ind, true);
    Arm(area, false);
  });
}

void GirlHospital::IntroduceTweezer() {
  // All the shards open at once, each with its own indicator, so they can be pulled in either
  // order. The callback works on its own copy of the list.
  std::vector<engine::Ref<engine::GameObject>> shards = mirrors;
  BounceIn(tweezer.Get(), [shards] {
    for (const auto& shard : shards) Arm(shard, true);
  });
}

// Reached from TweezerCompleted, so the cuts open to the bud once the shards are out.
void GirlHospital::IntroduceCottonBud() {
  std::vector<engine::Ref<engine::GameObject>> wounds = mirrorWounds;
  BounceIn(cottonBud.Get(), [wounds] {
    for (const auto& wound : wounds) Arm(wound, true);
  });
}

void GirlHospital::IntroduceCream() {
  // The scratch itself shows where the cream goes; no rings.
  engine::Ref<engine::GameObject> area = faceWound;
  BounceIn(Cream.Get(), [area] { Arm(area, false); });
}

void GirlHospital::OpenBandagePanel() {
  engine::GameObject* panel = bandagePanel.Get();
  if (!panel) return;
  panel->SetActive(true);
  // Child 0 is the part that pops; a panel without children stays open unscaled.
  engine::GameObject* board = panel->ChildCount() > 0 ? panel->Child(0) : nullptr;
  if (!board) return;
  engine::Ref<engine::GameObject> boardRef(board);
  // The board overshoots to 1.5 and settles at 1.3 in a second tween, half a second in all. The
  // callback takes the engine from the board, since it does not capture the room.
  engine().tweens().Scale(board, {1.5f, 1.5f, 1}, {.duration = 0.25f, .onComplete = [boardRef] {
    if (engine::GameObject* b = boardRef.Get()) b->engine().tweens().Scale(b, {1.3f, 1.3f, 1}, {.duration = 0.25f});
  }});
}

void GirlHospital::OnClickBandageBtns(int n) {
  if (SFX_VFXManager* sfx = Sfx()) sfx->PlayClickSound();
  // One design per visit: the panel is gone after the first working press.
  if (bandageChosen_ || n < 0) return;
  GameManager& gm = GameManager::Instance();
  // Designs 0 and 1 are never held back. With the lock set and the stored key not 1, a press on 2
  // returns here without using up the choice, so another button still works.
  if (n >= 2 && extraDesignsLocked && gm.GetPrefValue(gm.hasUnlockedBandagePack) != 1) return;
  engine::GameObject* tool = bandage.Get();
  // The index is checked against the bandage's children, so a button without a design leaves the
  // panel open.
  if (!tool || static_cast<size_t>(n) >= tool->ChildCount()) return;
  // Set only after the checks above have passed; from here on a further press gets no further than
  // its click sound.
  bandageChosen_ = true;
  engine::Log::Event({{"kind", "bandage-design"}, {"index", n}});
  SetShown(bandagePanel, false);
  tool->Child(static_cast<size_t>(n))->SetActive(true);
  // The wound's trigger and rings are on inside it, so they come with it.
  engine::Ref<engine::GameObject> wound = foreHeadWound;
  BounceIn(tool, [wound] { SetShown(wound, true); });
}

// --- Completions -------------------------------------------------------------------------------

void GirlHospital::InjectionCompleted() {
  Celebrate(injection.Get(), "InjectionCompleted");
  IntroduceOxygenMask();
}

void GirlHospital::OxygenMaskCompleted() {
  Celebrate(oxygenMask.Get(), "OxygenMaskCompleted");
  IntroduceHeartBeat();
}

void GirlHospital::HeartBeatCompleted() {
  Celebrate(heartbeatMachine.Get(), "HeartBeatCompleted");
  IntroduceBpApparatus();
}

void GirlHospital::BpApparatusCompleted() {
  Celebrate(bpMachine.Get(), "BpApparatusCompleted");
  IntroduceTweezer();
}

void GirlHospital::TweezerCompleted() {
  Celebrate(tweezer.Get(), "TweezerCompleted");
  IntroduceCottonBud();
}

void GirlHospital::CottonBudCompleted() {
  Celebrate(cottonBud.Get(), "CottonBudCompleted");
  IntroduceCream();
}

// No tool follows the cream directly: the panel opens first, and the bandage comes in once a
// design is chosen.
void GirlHospital::CreamCompleted() {
  Celebrate(Cream.Get(), "CreamCompleted");
  OpenBandagePanel();
}

void GirlHospital::StartLevelComplete() {
  // Ignores repeat calls; a second run would send the completion events again and open the dialog
  // twice.
  if (levelComplete_) return;
  levelComplete_ = true;
  StartRoutine(ShowLevelCompelete());
}

// --- Level complete -------------------------------------------------------------------------------

engine::Routine GirlHospital::ShowLevelCompelete() {
  engine::Log::Event({{"kind", "treatment"}, {"step", "ShowLevelCompelete"}});
  GA_Aanalytics::GA_LevelCompleteEvent("Level_1");
  GA_Aanalytics::GA_LevelCompleteEvent(LevelEventName());
  // The first level's key, whichever level led here.
  GameManager::Instance().SetPrefValue("Level_1_Played", 1);
  VibrateIfWanted();
  // The child sees the healed girl through her whole celebration before the
  // trophy covers her; no ad comes in between.
  if (UiManager* ui = UiManager::instance.Get()) ui->HoldAdsForCelebration(kHealedSeconds + 0.5f);
  // This wait and the next add up to the 3.5 s passed to HoldAdsForCelebration, so change them
  // together.
  co_await engine::Wait(0.5f);
  PlayFanfare();
  co_await engine::Wait(kHealedSeconds);
  // The manager is fetched again because it may have gone during the waits.
  if (UiManager* ui = UiManager::instance.Get()) ui->OPEN_DIALOGUE(ui->levelcompleteDialogue.Get());
  // Started as its own routine, so this one ends without waiting for the poppers.
  StartRoutine(ShowerPartyPoppers());
}

// --- Reference table ---------------------------------------------------------------------------------

void GirlHospital::DescribeFields(engine::Fields& f) {
  // Each entry ties a text name to a member. The compiler does not check that the two agree, so a
  // rename has to be weighed on both sides.
  DescribeRoomFields(f);
  f.Add("oxygenMask", oxygenMask);
  f.Add("oxygenDragInd", oxygenDragInd);
  f.Add("oxygenPoint", oxygenPoint);
  f.Add("heartbeatMachine", heartbeatMachine);
  f.Add("heartBeatMachinePoint", heartBeatMachinePoint);
  f.Add("heartbeatMachineInd", heartbeatMachineInd);
  f.Add("bpMachine", bpMachine);
  f.Add("bpMachinePoint", bpMachinePoint);
  f.Add("bpMachineInd", bpMachineInd);
  f.Add("tweezer", tweezer);
  f.Add("mirrors", mirrors);
  f.Add("cottonBud", cottonBud);
  f.Add("mirrorWounds", mirrorWounds);
  f.Add("Cream", Cream);
  f.Add("faceWound", faceWound);
  f.Add("bandagePanel", bandagePanel);
  f.Add("bandage", bandage);
  f.Add("foreHeadWound", foreHeadWound);
  f.Add("extraDesignBtns", extraDesignBtns);
  f.Add("extraDesignsLocked", extraDesignsLocked);

  DescribeFaceOperations(f);
  f.AddOperation("IntroduceInjection", [this] { IntroduceInjection(); });
  f.AddOperation("IntroduceOxygenMask", [this] { IntroduceOxygenMask(); });
  f.AddOperation("IntroduceHeartBeat", [this] { IntroduceHeartBeat(); });
  f.AddOperation("IntroduceBpApparatus", [this] { IntroduceBpApparatus(); });
  f.AddOperation("IntroduceTweezer", [this] { IntroduceTweezer(); });
  f.AddOperation("IntroduceCottonBud", [this] { IntroduceCottonBud(); });
  f.AddOperation("IntroduceCream", [this] { IntroduceCream(); });
  f.AddOperation("OpenBandagePanel", [this] { OpenBandagePanel(); });
  f.AddOperation("OnClickBandageBtns", [this](int n) { OnClickBandageBtns(n); });
  f.AddOperation("InjectionCompleted", [this] { InjectionCompleted(); });
  f.AddOperation("OxygenMaskCompleted", [this] { OxygenMaskCompleted(); });
  f.AddOperation("HeartBeatCompleted", [this] { HeartBeatCompleted(); });
  f.AddOperation("BpApparatusCompleted", [this] { BpApparatusCompleted(); });
  f.AddOperation("TweezerCompleted", [this] { TweezerCompleted(); });
  f.AddOperation("CottonBudCompleted", [this] { CottonBudCompleted(); });
  f.AddOperation("CreamCompleted", [this] { CreamCompleted(); });
  // Goes through StartLevelComplete, not the routine of that name, so the levelComplete_ guard
  // holds for calls made by name too.
  f.AddOperation("ShowLevelCompelete", [this] { StartLevelComplete(); });
}

}  // namespace game
