/*
 * Runs the fuel stop as a chain of routines and callbacks. Arrival parks the ambulance and shows
 * the nozzle with a guiding hand; the nozzle's slide into the filler ends in FuelHandleApplied,
 * which shows the tap button, and an accepted tap runs FillFuel once. counter holds the finished
 * pours and picks the next fill level. After the third pour the nozzle slides off and Leave starts
 * MoveOut, which records the visit, drives out and switches the scene.
 */
#include "game/workshop/fueling.h"

#include "engine/animation_controller.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/particles.h"
#include "engine/tween.h"
#include "engine/ui_button.h"
#include "game/accident/ambulance.h"
#include "game/analytics/ga_aanalytics.h"
#include "game/core/game_manager.h"
#include "game/core/sfx_vfx_manager.h"
#include "game/core/sprites_data_container.h"
#include "game/core/ui_manager.h"
#include "game/workshop/drive_off.h"
#include "game/workshop/fuel_handle_drag.h"

namespace game {
namespace {

using engine::GameObject;

SFX_VFXManager* Sfx() { return SFX_VFXManager::instance.Get(); }

std::string StepName() {
  // selectedLevel counts from 0, so index 2 gives Level_3_2Fueling.
  return "Level_" + std::to_string(GameManager::Instance().selectedLevel + 1) + "_2Fueling";
}

}  // namespace

// pour is the number of pours already finished: 0 gives 0.33, 1 gives 0.66, and from 2 on the
// gauge is exactly full.
float Fueling::FillAfterPour(int pour) {
  if (pour <= 0) return 0.33f;
  if (pour == 1) return 0.66f;
  return 1.f;
}

Ambulance* Fueling::ambulance() const {
  GameObject* o = selAmbualance.Get();
  return o ? o->GetComponent<Ambulance>() : nullptr;
}

GameObject* Fueling::Nozzle() const {
  GameObject* handle = fuelHandle.Get();
  return handle && handle->ChildCount() > 0 ? handle->Child(0) : nullptr;
}

// --- Arrival ----------------------------------------------------------------------------

void Fueling::OnSceneStart() {
  const int chosen = GameManager::Instance().selAmbulance;
  if (chosen >= 0 && static_cast<size_t>(chosen) < allAmbulances.size()) selAmbualance = allAmbulances[chosen].Get();
  // An ambulance number this scene does not have drives in the first one.
  if (!selAmbualance && !allAmbulances.empty()) selAmbualance = allAmbulances[0].Get();
  if (GameObject* a = selAmbualance.Get()) a->SetActive(true);
  if (Ambulance* a = ambulance())
    if (GameObject* siren = a->siren.Get())
      if (auto* image = siren->GetComponent<engine::Image>()) {
        const SpritesDataContainer* sprites = SpritesDataContainer::instance.Get();
        const std::string sprite =
            sprites ? SpritesDataContainer::At(sprites->sirenSprites, GameManager::Instance().selSiren) : "";
        // An empty name keeps the sprite the scene gave the siren; the image is switched on either
        // way.
        if (!sprite.empty()) image->sprite = sprite;
        image->SetEnabled(true);
      }
  StartRoutine(MoveAmbulanceInGarage());
  GA_Aanalytics::GA_LevelStartEvent(StepName());
}

engine::Routine Fueling::MoveAmbulanceInGarage() {
  co_await engine::Wait(0.5f);

  if (SFX_VFXManager* sfx = Sfx()) sfx->PlaySound(sfx->carEngineDrivingSound, true);
  if (Ambulance* a = ambulance()) {
    if (GameObject* park = a->scenePos.Get()) engine().tweens().MoveX(a->gameObject(), park->Position().x, {.duration = 1.f});
    a->MoveInForwardDirection(Vehicle::kShortMoveSpeed);
  }
  // As long as the slide above, so the vehicle stops when it reaches its parking point.
  co_await engine::Wait(1.f);

  // Looked up again, because the ambulance may have gone while the routine was waiting.
  Ambulance* a = ambulance();
  if (a) a->StopVehicle(false);
  if (SFX_VFXManager* sfx = Sfx()) {
    sfx->StopSound(sfx->carEngineDrivingSound);
    sfx->PlaySound(sfx->skidSound, false);
  }
  if (a)
    if (engine::AnimationController* anim = a->Animator()) anim->SetEnabled(false);
  if (GameObject* handle = fuelHandle.Get()) handle->SetActive(true);
  GameObject* cover = a ? a->fuelCover.Get() : nullptr;
  if (cover) cover->SetActive(true);
  if (GameObject* ring = fuelRing.Get()) ring->SetActive(true);
  if (GameObject* hand = fuelIndicator.Get()) {
    // The hand keeps repeating its way to the cover until the nozzle's Matched hides it. Without a
    // cover it is shown standing still.
    if (cover) engine().tweens().Move(hand, cover->Position(), {.duration = 2.f, .loops = -1});
    hand->SetActive(true);
  }
}

// --- Pouring ----------------------------------------------------------------------------------

void Fueling::FuelHandleApplied() {
  if (GameObject* ring = fuelRing.Get()) ring->SetActive(false);
  if (GameObject* tap = tapBtn.Get()) tap->SetActive(true);
}

void Fueling::SetTapLook(const std::string& sprite) {
  if (GameObject* tap = tapBtn.Get())
    if (auto* image = tap->GetComponent<engine::Image>()) image->sprite = sprite;
}

void Fueling::EnableTap(bool enabled) {
  if (GameObject* tap = tapBtn.Get())
    if (auto* button = tap->GetComponent<engine::Button>()) button->interactable = enabled;
}

void Fueling::OnClickTapBtn() {
  GameObject* tap = tapBtn.Get();
  auto* button = tap ? tap->GetComponent<engine::Button>() : nullptr;
  // The button is the only way in; a tap it would not take is no pour.
  if (pouring_ || leaving_ || counter >= kPours || !tap || !tap->activeInHierarchy() || (button && !button->interactable))
    return;
  StartRoutine(FillFuel());
}

engine::Routine Fueling::FillFuel() {
  pouring_ = true;
  if (SFX_VFXManager* sfx = Sfx()) sfx->PlayClickSound();
  EnableTap(false);
  SetTapLook(downSp);
  if (SFX_VFXManager* sfx = Sfx()) sfx->PlaySound(sfx->showerSound, true);
  // counter has not moved on yet, so the first tap asks for FillAfterPour(0) and fills to 0.33.
  const float fill = FillAfterPour(counter);
  engine::Log::Event({{"kind", "fueling"}, {"step", "pour"}, {"fill", fill}});
  if (engine::Image* bar = fillBar.Get())
    engine::FillImage(engine().tweens(), bar, fill, {.duration = 1.5f, .ease = engine::Ease::Linear});
  // The pour animation sits on child 0 of the nozzle's held look. A gap anywhere in that chain
  // leaves pour null, and the fuel flows without it.
  engine::AnimationController* pour = nullptr;
  if (GameObject* nozzle = Nozzle())
    if (auto* tool = nozzle->GetComponent<FuelHandleDrag>())
      if (GameObject* held = tool->selectedForm.Get(); held && held->ChildCount() > 0)
        pour = held->Child(0)->GetComponent<engine::AnimationController>();
  // A Ref, because the controller could vanish during the wait and leave a raw pointer dangling.
  const engine::Ref<engine::AnimationController> pourRef(pour);
  if (pour) pour->SetEnabled(true);
  // Also the length of the gauge's fill, so the button does not come back while the bar is still
  // growing.
  co_await engine::Wait(1.5f);

  if (SFX_VFXManager* sfx = Sfx()) sfx->StopSound(sfx->showerSound);
  SetTapLook(upSp);
  if (engine::AnimationController* p = pourRef.Get()) {
    p->SetEnabled(false);
    p->ResetPose();
  }
  // The index of the pour just ended: after 0 and 1 the button opens again, after 2 the departure
  // begins.
  const int poured = counter;
  counter += 1;
  pouring_ = false;
  if (poured + 1 < kPours) {
    EnableTap(true);
    co_return;
  }
  leaving_ = true;
  if (GameObject* t = tapBtn.Get()) t->SetActive(false);
  GameObject* nozzle = Nozzle();
  // With no nozzle to slide off there is no callback to wait for, so the drive starts directly.
  if (!nozzle) {
    Leave();
    co_return;
  }
  const engine::Ref<Fueling> self(this);
  engine().tweens().MoveX(nozzle, 15.f, {.duration = 1.f, .onComplete = [self] {
    if (Fueling* f = self.Get()) f->Leave();
  }});
}

// --- Leaving --------------------------------------------------------------------------------------

void Fueling::VehicleFueled() {
  // Goes straight to the drive, whatever has been poured. A pour still running ends by itself,
  // leaving_ refuses further taps, and a second Leave is stopped by drivingOff_.
  leaving_ = true;
  Leave();
}

void Fueling::Leave() {
  if (drivingOff_) return;
  drivingOff_ = true;
  StartRoutine(MoveOut());
}

engine::Routine Fueling::MoveOut() {
  // The visit and the level event are recorded before the drive, so they stand even if the scene
  // ends during it.
  GameManager::Instance().SetPrefValue("hasVisitedFueling", 1);
  GA_Aanalytics::GA_LevelCompleteEvent(StepName());
  DriveOff(ambulance());
  // Matches the two-second slide that DriveOff starts.
  co_await engine::Wait(2.f);

  if (Ambulance* a = ambulance()) a->StopVehicle(false);
  if (UiManager* ui = UiManager::instance.Get()) ui->SwitchScene("CarAccident", true);
}

void Fueling::LoadTargetScene() {
  // Switches at once, without the drive, the stored visit or the completion event of MoveOut.
  if (UiManager* ui = UiManager::instance.Get()) ui->SwitchScene("CarAccident", true);
}

// --- Reference table ---------------------------------------------------------------------------------

void Fueling::DescribeFields(engine::Fields& f) {
  f.Add("allAmbulances", allAmbulances);
  f.Add("selAmbualance", selAmbualance, /*optional=*/true);
  f.Add("fuelHandle", fuelHandle);
  f.Add("fuelIndicator", fuelIndicator);
  f.Add("fuelRing", fuelRing);
  f.Add("tapBtn", tapBtn);
  f.Add("fillBar", fillBar);
  f.Add("skipBtn", skipBtn);
  f.Add("counter", counter);

  f.AddOperation("FuelHandleApplied", [this] { FuelHandleApplied(); });
  f.AddOperation("OnClickTapBtn", [this] { OnClickTapBtn(); });
  f.AddOperation("VehicleFueled", [this] { VehicleFueled(); });
  f.AddOperation("LoadTargetScene", [this] { LoadTargetScene(); });
}

}  // namespace game
