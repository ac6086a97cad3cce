#include "game/workshop/car_wash_tool.h"

#include <utility>

#include "engine/engine.h"
#include "engine/hint_animation.h"
#include "engine/trigger_area.h"
#include "engine/tween.h"
#include "game/interaction/guide_hand.h"
#include "game/workshop/car_wash.h"

namespace game {
namespace {

SFX_VFXManager* Sfx() { return SFX_VFXManager::instance.Get(); }

}  // namespace

CarWashTool::CarWashTool(Kind kind)
    : StandardTool(kind.tag, ToolOverlap::First, ToolExtras{.onlyWhileHeld = true}, /*targetIsTag=*/true),
      kind_(std::move(kind)) {
  // Offered by the car wash when its activity starts.
  is_dragable = false;
}

void CarWashTool::DescribeFields(engine::Fields& f) {
  f.Add("_script", _script);
  f.Add("canvas", canvas);
  if (kind_.usesPar) f.Add("par", par);
  f.Add("progressBarImage", progressBarImage);
  f.Add("rectTransform", rectTransform, /*optional=*/true);
  f.Add("inCollision", inCollision);
  f.Add("is_dragable", is_dragable);
  f.Add("counter", counter);
  f.Add("isPointerDown", isPointerDown);
  f.Add("hasDone", hasDone);
  DescribeOwnFields(f);
}

void CarWashTool::OnTouch(const engine::PointerEvent&) {
  if (!is_dragable) {
    NotYet();
    return;
  }
  isPointerDown = true;
  TakeHold();
  if (engine::HintAnimation* h = hint()) {
    if (kind_.resetHintOnTouch)
      h->StopAndReset();
    else
      h->SetOn(false);
  }
  if (kind_.usesPar)
    if (engine::ParticleEffect* p = par.Get()) p->Play();
  if (SFX_VFXManager* sfx = Sfx(); sfx && kind_.sound) PlayWhileCarried(sfx->*kind_.sound);
}

// A tool on the shelf before its step: it shakes its head with a soft
// sound, and the guiding hand shows what to do now (its step's button).
void CarWashTool::NotYet() {
  engine::GameObject* h = holder();
  if (!h || engine().tweens().IsTweening(h)) return;
  if (SFX_VFXManager* sfx = Sfx()) sfx->PlayWrongDragSound();
  h->localEulerAngles.z = 0.f;
  engine().tweens().LocalRotate(h, {0, 0, kNotYetDegrees},
                                {.duration = 0.07f, .loops = 4, .loopType = engine::LoopType::Yoyo});
  PointTheWay(engine());
}

void CarWashTool::OnLift(const engine::PointerEvent&) {
  if (is_dragable) {
    isPointerDown = false;
    LetGo();
    if (SFX_VFXManager* sfx = Sfx()) sfx->PlayPickupSound();
    FlyBackToHolder(/*softSound=*/false);
    if (engine::GameObject* h = holder()) h->localScale = {1, 1, 1};
    StopSpray();
  }
  StopOwnSound();
}

void CarWashTool::OnOverlapBegin(engine::TriggerArea& other) {
  if (!OverlapCounts(other, true) || !isPointerDown) return;
  engine::GameObject* o = other.gameObject();
  if (!o) return;
  if (IsTarget(other))
    Entered(*o);
  else
    EnteredOther(*o);
}

void CarWashTool::OnOverlapStay(engine::TriggerArea& other) {
  if (!OverlapCounts(other, false) || !isPointerDown || !IsTarget(other)) return;
  if (engine::GameObject* o = other.gameObject()) Staying(*o);
}

void CarWashTool::SpotFinished(engine::GameObject& spot) {
  // A spot whose area is off was counted already (or is not in play).
  engine::TriggerArea* area = spot.GetComponent<engine::TriggerArea>();
  if (!area || !area->enabled()) return;
  area->SetEnabled(false);
  counter += 1;
  engine::GameObject* holder = Spots();
  const int spots = holder ? static_cast<int>(holder->ChildCount()) : 0;
  if (engine::Image* bar = progressBarImage.Get(); bar && spots > 0)
    engine::FillImage(engine().tweens(), bar, static_cast<float>(counter) / static_cast<float>(spots),
                      {.duration = 0.1f});
  if (counter >= spots - kind_.allowance) Finish();
}

void CarWashTool::StopSpray() {
  if (!kind_.usesPar) return;
  if (engine::ParticleEffect* p = par.Get()) p->Stop();
}

void CarWashTool::StopOwnSound() {
  if (SFX_VFXManager* sfx = Sfx(); sfx && kind_.sound) sfx->StopSound(sfx->*kind_.sound);
}

void CarWashTool::Finish() {
  is_dragable = false;
  if (engine::HintAnimation* h = hint()) h->SetOn(false);
  if (engine::Image* img = image()) img->raycastTarget = false;
  if (engine::TriggerArea* own = ownArea()) own->SetEnabled(false);
  isPointerDown = false;
  StopSpray();
  StopOwnSound();
  if (engine::Image* bar = progressBarImage.Get()) engine::FillImage(engine().tweens(), bar, 1.f, {.duration = 0.1f});
  if (hasDone) return;
  hasDone = true;
  ReportArrival(*gameObject());
  SwingAway();
}

// A little wave of the tool to say "done", then off to the right; the car
// wash hears of it as the tool starts to leave, 1 s after the last spot.
void CarWashTool::SwingAway() {
  engine::GameObject* tool = gameObject();
  engine::Tweens& tweens = engine().tweens();
  // The finger may still be on it: the tool flies from wherever it is now.
  tweens.Kill(tool);
  const engine::Ref<CarWashTool> self(this);
  tweens.Rotate(tool, {0, 0, 30}, {.duration = 0.5f, .delay = 0.5f});
  tweens.MoveX(tool, tool->Position().x - 2.f, {.duration = 0.5f, .delay = 0.5f, .onComplete = [self] {
    CarWashTool* t = self.Get();
    if (!t) return;
    engine::GameObject* o = t->gameObject();
    engine::Tweens& tw = t->engine().tweens();
    tw.Rotate(o, {0, 0, -30}, {.duration = 0.2f});
    tw.MoveX(o, 15.f, {.duration = 1.f});
    if (CarWash* wash = t->_script.Get()) t->Completed(*wash);
  }});
}

}  // namespace game
