/*
 * Leads the kid's room through its treatments as a chain of introductions and completions. Each
 * introduction bounces a tool in and opens its targets once it settles; the matching completion
 * logs the step, clears the tool away and introduces the next. The x-ray takes a longer way:
 * DoXRayActivity runs the timed screens, then ActiveNextBone is called once per piece until the
 * list runs out and XrayCompleted goes on. The medicine ends the chain by starting the drive to
 * the car wash. The only progress kept here is boneCounter; otherwise the order lies in which
 * method calls which.
 */
#include "game/hospital/kid_hospital.h"

#include <utility>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/tween.h"
#include "game/analytics/ga_aanalytics.h"
#include "game/core/sfx_vfx_manager.h"
#include "game/core/ui_manager.h"
#include "game/interaction/standard_tool.h"

namespace game {
namespace {

SFX_VFXManager* Sfx() { return SFX_VFXManager::instance.Get(); }

void SetShown(engine::GameObject* o, bool shown) {
  if (o) o->SetActive(shown);
}

// Child `i` of `o`, or null when either is missing (no log line for a gap).
engine::GameObject* ChildOf(engine::GameObject* o, size_t i) {
  // With two children, index 1 gives the second and index 2 gives null.
  return o && o->ChildCount() > i ? o->Child(i) : nullptr;
}

}  // namespace

// --- Scene start -------------------------------------------------------------------

void KidHospital::OnSceneStart() {
  StartRoutine(InitializeScene());
  GA_Aanalytics::GA_LevelStartEvent(LevelEventName());
}

// Used for both the start and the complete event, so the two names match as long as selectedLevel
// stays the same in between.
std::string KidHospital::LevelEventName() const { return LevelEvent("3Treatment"); }

engine::Routine KidHospital::InitializeScene() {
  ShowUnlockedRoom();
  co_await engine::Wait(1.f);
  // Starts the chain; from here on each completion brings in the next tool.
  IntroduceInjection();
}

// --- Introductions --------------------------------------------------------------------------

void KidHospital::Introduce(engine::GameObject* tool, std::function<void()> armed) {
  // The x-ray's tray stays out after its step (only the scanner goes), and
  // a tray it was brought to the front of would hide the next tool.
  if (engine::GameObject* holder = tool ? tool->Parent() : nullptr) holder->SetAsLastSibling();
  // A tool that is null or has no parent ends here: BounceIn returns and its targets stay closed.
  BounceIn(tool, std::move(armed));
}

void KidHospital::Arm(engine::GameObject* area) {
  SetTriggerEnabled(area, true);
  ShowPointIndicator(area, true);
}

// The lambdas below read the room's fields when the bounce ends; Introduce
// runs them only while the room is still there.
void KidHospital::IntroduceInjection() {
  // The injection has indicators of its own, so Arm is not used. Only the drag indicator shows at
  // first; the injection tool brings up the point indicator when it is touched.
  Introduce(injection.Get(), [this] {
    SetShown(injectionDragInd.Get(), true);
    SetTriggerEnabled(injectionPoint.Get(), true);
  });
}

void KidHospital::IntroduceTweezer() {
  // All the shards open at once, not one after another; an empty list opens nothing.
  Introduce(tweezer.Get(), [this] {
    for (const auto& shard : mirrors) Arm(shard.Get());
  });
}

void KidHospital::IntroduceCottonBud() {
  Introduce(cottonBud.Get(), [this] {
    for (const auto& wound : mirrorWounds) Arm(wound.Get());
  });
}

void KidHospital::IntroduceCream() {
  Introduce(Cream.Get(), [this] { Arm(faceWound.Get()); });
}
void KidHospital::IntroduceXray() {
  Introduce(xrayTool.Get(), [this] { Arm(xrayPoint.Get()); });
}
void KidHospital::IntroduceBandage() {
  Introduce(bandage.Get(), [this] { Arm(bandagePoint.Get()); });
}
void KidHospital::IntroduceMedicine() {
  Introduce(medicine.Get(), [this] { Arm(medicinePoint.Get()); });
}

// --- Completions -------------------------------------------------------------------------------

void KidHospital::InjectionCompleted() {
  // To be called once per step, as each call logs, cheers and brings the tweezer in.
  Report("InjectionCompleted");
  Cheer();
  HideHolderOf(injection.Get());
  IntroduceTweezer();
}

void KidHospital::TweezerCompleted() {
  Report("TweezerCompleted");
  Cheer();
  HideHolderOf(tweezer.Get());
  IntroduceCottonBud();
}

void KidHospital::CottonBudCompleted() {
  Report("CottonBudCompleted");
  Cheer();
  HideHolderOf(cottonBud.Get());
  IntroduceCream();
}

void KidHospital::CreamCompleted() {
  Report("CreamCompleted");
  Cheer();
  HideHolderOf(Cream.Get());
  // The room's one ad break; the x-ray comes in behind its loading screen.
  if (UiManager* ui = UiManager::instance.Get()) ui->CallInterstatialAds();
  IntroduceXray();
}

void KidHospital::XrayCompleted() {
  Report("XrayCompleted");
  Cheer();
  // The tool itself goes, not its tray.
  SetShown(xrayTool.Get(), false);
  // XrayRoutine leaves the panel open for the bones, so it is closed here.
  SetShown(xrayPanel.Get(), false);
  IntroduceBandage();
}

// The bandage cheers as every step before it; the medicine leads straight on
// to the big celebration.
void KidHospital::BandageCompleted() {
  Report("BandageCompleted");
  Cheer();
  HideHolderOf(bandage.Get());
  IntroduceMedicine();
}

void KidHospital::MedicineCompleted() {
  Report("MedicineCompleted");
  HideHolderOf(medicine.Get());
  // The holder is already hidden by now; the routine plays its fanfare about 0.5 s later.
  StartRoutine(ShowLevelCompelete());
}

// --- The x-ray and the bones -------------------------------------------------------------------

void KidHospital::FadeTo(float alpha, float seconds) {
  // Without a fading layer the fades drop out, but XrayRoutine keeps its waits and still switches
  // the views.
  if (engine::Image* layer = fadingLayer.Get()) engine::FadeImage(engine().tweens(), layer, alpha, {.duration = seconds});
}

void KidHospital::DoXRayActivity() { StartRoutine(XrayRoutine()); }

// The panel opens and the scanning view gives way to the bone board only while the layer is
// opaque, which is why each fade to 1 is waited out first. The first bone shows 4.5 s after the
// start: 1 + 0.5 + 0.25 + 2 + 0.5 + 0.25.
engine::Routine KidHospital::XrayRoutine() {
  co_await engine::Wait(1.f);
  FadeTo(1.f, 0.5f);
  co_await engine::Wait(0.5f);

  SetShown(xrayPanel.Get(), true);
  FadeTo(0.f, 0.25f);
  co_await engine::Wait(0.25f);

  SFX_VFXManager* sfx = Sfx();
  if (sfx) sfx->PlaySound(sfx->xraySound, true);
  SetShown(ChildOf(ChildOf(xrayPanel.Get(), 0), 0), true);
  engine::Log::Event({{"kind", "xray"}, {"stage", "scanning"}});
  co_await engine::Wait(2.f);

  // Looked up again, as the pointer taken before the 2 s wait may no longer hold.
  if ((sfx = Sfx()) != nullptr) sfx->StopSound(sfx->xraySound);
  FadeTo(1.f, 0.5f);
  co_await engine::Wait(0.5f);

  SetShown(ChildOf(xrayPanel.Get(), 0), false);
  SetShown(ChildOf(xrayPanel.Get(), 1), true);
  FadeTo(0.f, 0.25f);
  co_await engine::Wait(0.25f);
  engine::Log::Event({{"kind", "xray"}, {"stage", "bone board"}});

  ActiveNextBone();
}

// Moves on by one piece per call. With three bones the first three calls give 0, 1 and 2 and show
// a piece; the fourth gives 3 and ends the x-ray one second later. An empty list ends it on the
// first call. Earlier pieces are not hidden here.
void KidHospital::ActiveNextBone() {
  ++boneCounter;
  // boneCounter is public and listed in the table, so both ends are checked before it is used as
  // an index.
  if (boneCounter < 0 || static_cast<size_t>(boneCounter) >= bones.size()) {
    Invoke(1.f, [this] { XrayCompleted(); });
    return;
  }
  SetShown(bones[static_cast<size_t>(boneCounter)].Get(), true);
  SetShown(boneDragIndicator.Get(), true);
}

// --- Level complete -------------------------------------------------------------------------------

engine::Routine KidHospital::ShowLevelCompelete() { return DriveOnToCarWash(LevelEventName(), "Level_2_Played"); }

// --- Reference table ---------------------------------------------------------------------------------

void KidHospital::DescribeFields(engine::Fields& f) {
  DescribeRoomFields(f);
  f.Add("tweezer", tweezer);
  f.Add("mirrors", mirrors);
  f.Add("cottonBud", cottonBud);
  f.Add("mirrorWounds", mirrorWounds);
  f.Add("Cream", Cream);
  f.Add("faceWound", faceWound);
  f.Add("xrayTool", xrayTool);
  f.Add("xrayPoint", xrayPoint);
  f.Add("xrayPanel", xrayPanel);
  f.Add("bones", bones);
  f.Add("boneDragIndicator", boneDragIndicator);
  f.Add("bandage", bandage);
  f.Add("bandagePoint", bandagePoint);
  f.Add("medicine", medicine);
  f.Add("medicinePoint", medicinePoint);
  f.Add("fadingLayer", fadingLayer);
  // The one entry here that is running state and not a scene reference.
  f.Add("boneCounter", boneCounter);

  // The operations hold a bare `this`, so they may be run only while the room exists.
  DescribeFaceOperations(f);
  f.AddOperation("IntroduceInjection", [this] { IntroduceInjection(); });
  f.AddOperation("IntroduceTweezer", [this] { IntroduceTweezer(); });
  f.AddOperation("IntroduceCottonBud", [this] { IntroduceCottonBud(); });
  f.AddOperation("IntroduceCream", [this] { IntroduceCream(); });
  f.AddOperation("IntroduceXray", [this] { IntroduceXray(); });
  f.AddOperation("IntroduceBandage", [this] { IntroduceBandage(); });
  f.AddOperation("IntroduceMedicine", [this] { IntroduceMedicine(); });
  f.AddOperation("InjectionCompleted", [this] { InjectionCompleted(); });
  f.AddOperation("TweezerCompleted", [this] { TweezerCompleted(); });
  f.AddOperation("CottonBudCompleted", [this] { CottonBudCompleted(); });
  f.AddOperation("CreamCompleted", [this] { CreamCompleted(); });
  f.AddOperation("DoXRayActivity", [this] { DoXRayActivity(); });
  f.AddOperation("ActiveNextBone", [this] { ActiveNextBone(); });
  f.AddOperation("XrayCompleted", [this] { XrayCompleted(); });
  f.AddOperation("BandageCompleted", [this] { BandageCompleted(); });
  f.AddOperation("MedicineCompleted", [this] { MedicineCompleted(); });
}

}  // namespace game
