#include "game/accident/vehicle.h"

#include "engine/engine.h"
#include "engine/tween.h"

namespace game {

void Vehicle::Spin(float targetAngle, float speed) {
  // A speed that is not positive would make an endless loop of no length.
  const float loop = kSpinLoopSeconds * (speed > 0.f ? speed : 1.f);
  for (const auto& ref : tyres) {
    engine::GameObject* tyre = ref.Get();
    if (!tyre) continue;
    engine().tweens().Kill(tyre);
    engine().tweens().LocalRotate(tyre, {0, 0, targetAngle},
                                  {.duration = loop,
                                   .ease = engine::Ease::Linear,
                                   .loops = -1,
                                   .loopType = engine::LoopType::Incremental,
                                   .rotateMode = engine::RotateMode::Fast});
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
