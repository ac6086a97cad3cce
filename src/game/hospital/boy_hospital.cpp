/*
 * Runs the treatments as a chain: each completion method celebrates its own tool and introduces
 * the next. The first tool comes one second after the scene starts; after that the chain moves
 * only when a tool reports, as Bandage_Boy does through BandageCompleted. No step counter is kept
 * here, so the order lives entirely in which Introduce call each completion makes, and a tool
 * should report only once.
 */
#include "game/hospital/boy_hospital.h"

#include "engine/engine.h"
#include "game/analytics/ga_aanalytics.h"
#include "game/core/gen_ref.h"
#include "game/core/ui_manager.h"
#include "game/interaction/standard_tool.h"

namespace game {
namespace {

// Finds an area's hint through its GenRef. A missing area, a missing GenRef or an unset indicator
// gives null, which Introduce accepts as a tool without a hint.
engine::GameObject* IndicatorOf(engine::GameObject* area) {
  if (!area) return nullptr;
  GenRef* ref = area->GetComponent<GenRef>();
  return ref ? ref->indicator.Get() : nullptr;
}

}  // namespace

// --- Scene start -------------------------------------------------------------------

void BoyHospital::OnSceneStart() {
  StartRoutine(InitializeScene());
  GA_Aanalytics::GA_LevelStartEvent(LevelEventName());
}

// Shared by the start event and the level-complete drive, so both carry the same name.
std::string BoyHospital::LevelEventName() const { return LevelEvent("4Treatment"); }

engine::Routine BoyHospital::InitializeScene() {
  ShowUnlockedRoom();
  co_await engine::Wait(1.f);
  IntroduceInjection();
}

// --- Introductions --------------------------------------------------------------------------

void BoyHospital::Introduce(engine::GameObject* tool, engine::GameObject* area, engine::GameObject* indicator) {
  // The callback runs when the bounce is over, by which time the objects may be gone; handles let
  // it check, where raw pointers could dangle.
  engine::Ref<engine::GameObject> areaRef(area), indicatorRef(indicator);
  BounceIn(tool, [areaRef, indicatorRef] {
    // Opened only now, so the tool cannot match its area while it is still bouncing in.
    SetTriggerEnabled(areaRef.Get(), true);
    if (engine::GameObject* i = indicatorRef.Get()) i->SetActive(true);
  });
}

// The injection has a hint field of its own, while the other tools find theirs through the area's
// GenRef.
void BoyHospital::IntroduceInjection() { Introduce(injection.Get(), injectionPoint.Get(), injectionDragInd.Get()); }
void BoyHospital::IntroduceThermometer() {
  Introduce(thermometer.Get(), thermometerPoint.Get(), IndicatorOf(thermometerPoint.Get()));
}
void BoyHospital::IntroduceIcePack() { Introduce(icePack.Get(), icePackPoint.Get(), IndicatorOf(icePackPoint.Get())); }
void BoyHospital::IntroduceCottonBud() {
  Introduce(cottonBud.Get(), cottonWoundPoint.Get(), IndicatorOf(cottonWoundPoint.Get()));
}
void BoyHospital::IntroduceCream() { Introduce(Cream.Get(), faceWound.Get(), IndicatorOf(faceWound.Get())); }
void BoyHospital::IntroduceBandage() { Introduce(bandage.Get(), bandagePoint.Get(), IndicatorOf(bandagePoint.Get())); }
void BoyHospital::IntroduceDrip() { Introduce(drip.Get(), dripPoint.Get(), IndicatorOf(dripPoint.Get())); }

// --- Completions -------------------------------------------------------------------------------

void BoyHospital::InjectionCompleted() {
  Celebrate(injection.Get(), "InjectionCompleted");
  IntroduceThermometer();
}

void BoyHospital::ThermometerCompleted() {
  Celebrate(thermometer.Get(), "ThermometerCompleted");
  IntroduceIcePack();
}

void BoyHospital::IcePackCompleted() {
  Celebrate(icePack.Get(), "IcePackCompleted");
  // The room's one ad break; the cotton bud comes in behind its loading screen.
  if (UiManager* ui = UiManager::instance.Get()) ui->CallInterstatialAds();
  // Does not depend on the ad request: the chain goes on even in a scene without a UiManager.
  IntroduceCottonBud();
}

void BoyHospital::CottonBudCompleted() {
  Celebrate(cottonBud.Get(), "CottonBudCompleted");
  IntroduceCream();
}

void BoyHospital::CreamCompleted() {
  Celebrate(Cream.Get(), "CreamCompleted");
  IntroduceBandage();
}

void BoyHospital::BandageCompleted() {
  Celebrate(bandage.Get(), "BandageCompleted");
  IntroduceDrip();
}

void BoyHospital::DripCompleted() {
  Celebrate(drip.Get(), "DripCompleted");
  // End of the chain: no tool follows, so the level-complete routine starts instead. It needs
  // StartRoutine, since it returns a routine rather than finishing in this call.
  StartRoutine(ShowLevelCompelete());
}

// --- Level complete -------------------------------------------------------------------------------

engine::Routine BoyHospital::ShowLevelCompelete() { return DriveOnToCarWash(LevelEventName(), "Level_3_Played"); }

// --- Reference table ---------------------------------------------------------------------------------

void BoyHospital::DescribeFields(engine::Fields& f) {
  // The injection's handles are inherited from the room's base class, so they are not in the list
  // below.
  DescribeRoomFields(f);
  f.Add("thermometer", thermometer);
  f.Add("thermometerPoint", thermometerPoint);
  f.Add("icePack", icePack);
  f.Add("icePackPoint", icePackPoint);
  f.Add("cottonBud", cottonBud);
  f.Add("cottonWoundPoint", cottonWoundPoint);
  f.Add("Cream", Cream);
  f.Add("faceWound", faceWound);
  f.Add("bandage", bandage);
  f.Add("bandagePoint", bandagePoint);
  f.Add("drip", drip);
  f.Add("dripPoint", dripPoint);

  DescribeFaceOperations(f);
  // Each entry pairs a name with a call on this room, so a single step can be started by name. The
  // lambdas hold a raw `this`; the table must not be used after the room is destroyed.
  f.AddOperation("IntroduceInjection", [this] { IntroduceInjection(); });
  f.AddOperation("IntroduceThermometer", [this] { IntroduceThermometer(); });
  f.AddOperation("IntroduceIcePack", [this] { IntroduceIcePack(); });
  f.AddOperation("IntroduceCottonBud", [this] { IntroduceCottonBud(); });
  f.AddOperation("IntroduceCream", [this] { IntroduceCream(); });
  f.AddOperation("IntroduceBandage", [this] { IntroduceBandage(); });
  f.AddOperation("IntroduceDrip", [this] { IntroduceDrip(); });
  f.AddOperation("InjectionCompleted", [this] { InjectionCompleted(); });
  f.AddOperation("ThermometerCompleted", [this] { ThermometerCompleted(); });
  f.AddOperation("IcePackCompleted", [this] { IcePackCompleted(); });
  f.AddOperation("CottonBudCompleted", [this] { CottonBudCompleted(); });
  f.AddOperation("CreamCompleted", [this] { CreamCompleted(); });
  f.AddOperation("BandageCompleted", [this] { BandageCompleted(); });
  f.AddOperation("DripCompleted", [this] { DripCompleted(); });
}

}  // namespace game
