#include "game/hospital/boy_hospital.h"

#include "engine/engine.h"
#include "engine/hint_animation.h"
#include "engine/log.h"
#include "engine/tween.h"
#include "engine/ui_image.h"
#include "game/analytics/ga_aanalytics.h"
#include "game/core/game_manager.h"
#include "game/core/gen_ref.h"
#include "game/core/services.h"
#include "game/core/sfx_vfx_manager.h"
#include "game/core/ui_manager.h"
#include "game/interaction/standard_tool.h"

namespace game {
namespace {

const engine::Vec3 kBounce{1.2f, 1.2f, 1.f};
const engine::Vec3 kRest{1.f, 1.f, 1.f};
constexpr float kBounceSeconds = 0.25f;

engine::GameObject* IndicatorOf(engine::GameObject* area) {
  if (!area) return nullptr;
  GenRef* ref = area->GetComponent<GenRef>();
  return ref ? ref->indicator.Get() : nullptr;
}

SFX_VFXManager* Sfx() { return SFX_VFXManager::instance.Get(); }

void SetShown(const engine::Ref<engine::GameObject>& object, bool shown) {
  if (engine::GameObject* o = object.Get()) o->SetActive(shown);
}

}  // namespace

// --- Scene start -------------------------------------------------------------------

void BoyHospital::OnSceneStart() {
  StartRoutine(InitializeScene());
  GA_Aanalytics::GA_LevelStartEvent(LevelEventName());
}

std::string BoyHospital::LevelEventName() const {
  return "Level_" + std::to_string(GameManager::Instance().selectedLevel + 1) + "_4Treatment";
}

engine::Routine BoyHospital::InitializeScene() {
  GameManager& gm = GameManager::Instance();
  if (gm.GetPrefValue(gm.hasUnlockedNewRoom) == 1) {
    SetShown(bgSet1, false);
    SetShown(bgSet2, true);
  }
  co_await engine::Wait(1.f);
  IntroduceInjection();
}

// --- Faces -------------------------------------------------------------------------------

void BoyHospital::SetFace(const std::string& sprite) {
  engine::GameObject* face = faceExpression.Get();
  if (!face) return;
  if (engine::Image* img = face->GetComponent<engine::Image>()) img->sprite = sprite;
}

const std::string& BoyHospital::CurrentFace() const {
  static const std::string none;
  engine::GameObject* face = faceExpression.Get();
  engine::Image* img = face ? face->GetComponent<engine::Image>() : nullptr;
  return img ? img->sprite : none;
}

void BoyHospital::ChangeToShockExpression() { SetFace(shockingSp); }
void BoyHospital::ChangeToSadExpression() { SetFace(sadExp); }
void BoyHospital::ChangeToHappyExpression() { SetFace(happyExp); }

// --- Introductions --------------------------------------------------------------------------

void BoyHospital::Introduce(engine::GameObject* tool, engine::GameObject* area, engine::GameObject* indicator) {
  engine::GameObject* holder = tool ? tool->Parent() : nullptr;
  if (!holder) return;
  holder->SetActive(true);
  engine::Ref<engine::GameObject> holderRef(holder), toolRef(tool), areaRef(area), indicatorRef(indicator);
  auto settle = [holderRef, toolRef, areaRef, indicatorRef] {
    engine::GameObject* h = holderRef.Get();
    if (!h) return;
    h->engine().tweens().Scale(h, kRest, {.duration = kBounceSeconds, .onComplete = [toolRef, areaRef, indicatorRef] {
      if (engine::GameObject* t = toolRef.Get())
        if (auto* hint = t->GetComponent<engine::HintAnimation>()) hint->SetOn(true);
      SetTriggerEnabled(areaRef.Get(), true);
      if (engine::GameObject* i = indicatorRef.Get()) i->SetActive(true);
    }});
  };
  engine().tweens().Scale(holder, kBounce, {.duration = kBounceSeconds, .onComplete = settle});
}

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

void BoyHospital::Celebrate(engine::GameObject* tool, const char* step) {
  engine::Log::Event({{"kind", "treatment"}, {"step", step}});
  if (SFX_VFXManager* sfx = Sfx()) {
    sfx->PlayAppreciationSound();
    sfx->PlayCelebrationParticles();
  }
  if (engine::GameObject* holder = tool ? tool->Parent() : nullptr) holder->SetActive(false);
}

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
  StartRoutine(ShowLevelCompelete());
}

// --- Level complete -------------------------------------------------------------------------------

engine::Routine BoyHospital::ShowLevelCompelete() {
  GA_Aanalytics::GA_LevelCompleteEvent(LevelEventName());
  // The key is this room's own, whichever level led here.
  GameManager::Instance().SetPrefValue("Level_3_Played", 1);
  if (ReadStoredKey("vibrations") == 0)
    CallService(GameServices().device, "Vibrate", [](platform::DeviceServices& d) { d.Vibrate(); });
  co_await engine::Wait(0.5f);
  if (SFX_VFXManager* sfx = Sfx()) {
    sfx->PlayGameCompletionSound();
    sfx->PlayAppreciationSound();
    sfx->PlayLevelCompletionParticles();
  }
  co_await engine::Wait(2.f);
  if (UiManager* ui = UiManager::instance.Get()) ui->SwitchScene("CarWash", true);
  StartRoutine(ShowerPartyPoppers());
}

engine::Routine BoyHospital::ShowerPartyPoppers() {
  co_await engine::Wait(1.f);
  if (SFX_VFXManager* sfx = Sfx()) sfx->PlayLevelCompletionParticles();
  co_await engine::Wait(1.5f);
  if (SFX_VFXManager* sfx = Sfx()) sfx->PlayLevelCompletionParticles();
}

// --- Reference table ---------------------------------------------------------------------------------

void BoyHospital::DescribeFields(engine::Fields& f) {
  f.Add("bgSet1", bgSet1);
  f.Add("bgSet2", bgSet2);
  f.Add("faceExpression", faceExpression);
  f.Add("injection", injection);
  f.Add("injectionDragInd", injectionDragInd);
  f.Add("injectionPointInd", injectionPointInd);
  f.Add("injectionPoint", injectionPoint);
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

  f.AddOperation("ChangeToShockExpression", [this] { ChangeToShockExpression(); });
  f.AddOperation("ChangeToSadExpression", [this] { ChangeToSadExpression(); });
  f.AddOperation("ChangeToHappyExpression", [this] { ChangeToHappyExpression(); });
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
