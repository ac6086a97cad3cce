#include "game/accident/vehicle.h"

#include <cmath>

#include "engine/engine.h"
#include "engine/tween.h"

namespace game {

void Vehicle::Spin(float turn, float speed) {
  // A speed that is not positive would make an endless loop of no length.
  const float loop = kSpinLoopSeconds * (speed > 0.f ? speed : 1.f);
  for (const auto& ref : tyres) {
    engine::GameObject* tyre = ref.Get();
    if (!tyre) continue;
    engine().tweens().Kill(tyre);
    // Every loop turns the tyre by the same amount from wherever the last
    // spin left it. A target angle taken as an absolute, less whole turns,
    // would make each press turn at a speed (and even a direction) that
    // depends on how far the wheel had turned before. The angle is first
    // brought within half a turn of zero, which looks the same and keeps it
    // small however long the drive.
    const float from = std::remainder(tyre->localEulerAngles.z, 360.f);
    tyre->localEulerAngles.z = from;
    engine().tweens().LocalRotate(tyre, {0, 0, from + turn},
                                  {.duration = loop,
                                   .ease = engine::Ease::Linear,
                                   .loops = -1,
                                   .loopType = engine::LoopType::Incremental,
                                   .rotateMode = engine::RotateMode::Beyond360});
  }
}

void Vehicle::StopTyres() {
  for (const auto& ref : tyres)
    if (engine::GameObject* tyre = ref.Get()) engine().tweens().Kill(tyre);
}

bool Vehicle::TyresSpinning() const {
  for (const auto& ref : tyres)
    if (engine::GameObject* tyre = ref.Get(); tyre && engine().tweens().IsTweening(tyre)) return true;
  return false;
}

engine::AnimationController* Vehicle::Animator() const {
  return gameObject()->GetComponent<engine::AnimationController>();
}

void Vehicle::PlayBody(const char* state, bool enable) {
  engine::AnimationController* anim = Animator();
  if (!anim) return;
  if (enable) anim->SetEnabled(true);
  anim->Play(state);
}

void Vehicle::MoveInForwardDirection() {
  StopTyres();
  RotateTyresForward();
  PlayBody("startmoving", true);
}

void Vehicle::MoveInForwardDirection(float speed) {
  RotateTyresForward(speed);
  PlayBody("startmoving", true);
}

void Vehicle::MoveInReverseDirection(float speed) {
  StopTyres();
  RotateTyresBackward(speed);
}

void Vehicle::StopVehicle(bool goToIdleAnim) {
  StopTyres();
  if (engine::AnimationController* anim = Animator()) {
    anim->SetBool("cangotoidle", goToIdleAnim);
    anim->Play("stop");
  }
}

void Vehicle::DescribeFields(engine::Fields& f) {
  f.Add("body", body);
  f.Add("tyres", tyres);
  f.Add("smoke", smoke);
  f.Add("skidSmoke", skidSmoke, true);
  f.AddOperation("MoveInForwardDirection", [this] { MoveInForwardDirection(); });
  f.AddOperation("StopVehicle", [this](int idle) { StopVehicle(idle != 0); });
  f.AddOperation("StopTyres", [this] { StopTyres(); });
}

}  // namespace game
