/*
 * Starts the looping engine and siren sounds, the smoke and a two-second slide, then returns at
 * once; the caller waits out the drive and stops the vehicle.
 */
#include "game/workshop/drive_off.h"

#include "engine/engine.h"
#include "engine/particles.h"
#include "engine/tween.h"
#include "game/accident/ambulance.h"
#include "game/core/sfx_vfx_manager.h"

namespace game {

void DriveOff(Ambulance* ambulance) {
  if (SFX_VFXManager* sfx = SFX_VFXManager::instance.Get()) {
    sfx->PlaySound(sfx->carEngineDrivingSound, true);
    sfx->PlaySound(sfx->siren1Sound, true);
    sfx->PlaySound(sfx->tyreBurnoutSound, false);
  }
  if (!ambulance) return;
  if (engine::ParticleEffect* smoke = ambulance->smoke.Get()) smoke->Play();
  // Without a way-out point the slide is left out, but the vehicle is still told to move.
  if (engine::GameObject* out = ambulance->outPos.Get())
    ambulance->engine().tweens().MoveX(ambulance->gameObject(), out->Position().x, {.duration = 2.f});
  ambulance->MoveInForwardDirection(Vehicle::kShortMoveSpeed);
}

}  // namespace game
