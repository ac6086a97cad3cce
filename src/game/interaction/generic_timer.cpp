/*
 * Runs a clock dial for a given time through one routine: it pops the dial up, fills the bar at an
 * even rate, then shrinks and hides it. Tools call the static Start, which reaches the registered
 * instance and does nothing if there is none. The caller is not held up, so a tool must wait out
 * the same time itself.
 */
#include "game/interaction/generic_timer.h"

#include "engine/engine.h"
#include "engine/scene.h"
#include "engine/tween.h"
#include "game/core/sfx_vfx_manager.h"

namespace game {
namespace {

const engine::Vec3 kSmall{0.3f, 0.3f, 1.f};
const engine::Vec3 kPeak{1.2f, 1.2f, 1.f};
const engine::Vec3 kFull{1.f, 1.f, 1.f};

engine::ClipRef TimerSound() {
  SFX_VFXManager* sfx = SFX_VFXManager::instance.Get();
  return sfx ? sfx->timerSound : nullptr;
}

}  // namespace

void GenericTimer::OnSceneStart() { engine::RegisterInstance(instance, this); }

void GenericTimer::DescribeFields(engine::Fields& f) {
  f.Add("timerObj", timerObj);
  f.Add("timerFillBar", timerFillBar);
  f.Add("timerInterval", timerInterval);
  // The operation takes whole seconds, while calls from code may pass fractions.
  f.AddOperation("StartTimer", [this](int seconds) { StartTimer(static_cast<float>(seconds)); });
}

void GenericTimer::StartTimer(float seconds) {
  timerInterval = seconds;
  StartRoutine(RunClock(seconds));
}

void GenericTimer::Start(float seconds) {
  if (GenericTimer* clock = instance.Get()) clock->StartTimer(seconds);
}

engine::Routine GenericTimer::RunClock(float seconds) {
  engine::GameObject* dial = timerObj.Get();
  // Without a dial the run ends here, before any sound starts.
  if (!dial) co_return;
  engine::Tweens& tweens = engine().tweens();
  if (engine::Image* bar = timerFillBar.Get()) bar->SetFillAmount(0.f);
  // Set before the dial is shown, so it does not appear at its old size for a moment.
  dial->localScale = kSmall;
  dial->SetActive(true);
  if (SFX_VFXManager* sfx = SFX_VFXManager::instance.Get()) sfx->PlaySound(TimerSound(), true);
  if (engine::Image* bar = timerFillBar.Get())
    engine::FillImage(tweens, bar, 1.f, {.duration = seconds, .ease = engine::Ease::Linear});
  engine::Ref<engine::GameObject> dialRef(dial);
  // The pop goes from 0.3 to 1.2 in 0.1 s and settles at 1 in another 0.1 s, within the filling
  // time.
  tweens.Scale(dial, kPeak, {.duration = 0.1f, .onComplete = [dialRef] {
                               if (engine::GameObject* d = dialRef.Get())
                                 d->engine().tweens().Scale(d, kFull, {.duration = 0.1f});
                             }});

  co_await engine::Wait(seconds);

  if ((dial = timerObj.Get()) != nullptr) {
    tweens.Scale(dial, kPeak, {.duration = 0.15f, .onComplete = [dialRef] {
                                 if (engine::GameObject* d = dialRef.Get())
                                   d->engine().tweens().Scale(d, kSmall, {.duration = 0.15f});
                               }});
  }
  if (SFX_VFXManager* sfx = SFX_VFXManager::instance.Get()) sfx->StopSound(TimerSound());

  // Covers both closing tweens, 0.15 s up and 0.15 s down, so a 3 s clock stays visible for about
  // 3.3 s.
  co_await engine::Wait(0.3f);
  if ((dial = timerObj.Get()) != nullptr) dial->SetActive(false);
}

}  // namespace game
