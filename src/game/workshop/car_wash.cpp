/*
 * Runs an ambulance wash from arrival to the level's end through blower, shower, soap, vertical
 * brush and towel. A click on the current button brings in its tool and switches on the spots it
 * works on; the matching completion call tidies up missed spots, ticks the button and brings in
 * the next one, or drives off after the towel. currentBtnCounter decides which clicks and
 * completions count, and leaving_ closes the chain at the end. Tween callbacks hold handles and
 * look their objects up again, because an object may be gone by the time they run.
 */
#include "game/workshop/car_wash.h"

#include <string>

#include "engine/animation_controller.h"
#include "engine/engine.h"
#include "engine/hint_animation.h"
#include "engine/log.h"
#include "engine/particles.h"
#include "engine/trigger_area.h"
#include "engine/tween.h"
#include "engine/ui_button.h"
#include "engine/ui_image.h"
#include "game/accident/ambulance.h"
#include "game/analytics/ga_aanalytics.h"
#include "game/core/game_manager.h"
#include "game/core/sfx_vfx_manager.h"
#include "game/core/ui_manager.h"
#include "game/interaction/standard_tool.h"
#include "game/workshop/drive_off.h"

namespace game {
namespace {

using engine::GameObject;

constexpr float kToolSlideSeconds = 1.f;
constexpr float kBarSeconds = 0.5f;
// The sweep outlasts its progress bar by three seconds: the bar is full and the foam stops at 5 s,
// but the step completes only when the brush arrives at 8 s.
constexpr float kBrushSweepSeconds = 8.f;
constexpr float kBrushBarSeconds = 5.f;

SFX_VFXManager* Sfx() { return SFX_VFXManager::instance.Get(); }

void SetShown(GameObject* o, bool shown) {
  if (o) o->SetActive(shown);
}

engine::Image* ImageOf(GameObject* o) { return o ? o->GetComponent<engine::Image>() : nullptr; }

GameObject* FirstChild(GameObject* o) { return o && o->ChildCount() > 0 ? o->Child(0) : nullptr; }

// Runs `fn` on every spot of a holder.
template <class Fn>
void EachSpot(const engine::Ref<GameObject>& holder, Fn&& fn) {
  // A missing holder simply means no spots. The child count is read anew on each pass, so `fn`
  // must not add, remove or reorder the holder's children.
  GameObject* h = holder.Get();
  if (!h) return;
  for (size_t i = 0; i < h->ChildCount(); ++i)
    if (GameObject* spot = h->Child(i)) fn(*spot);
}

// An enabled area marks a spot still waiting to be dealt with. BranchesRemoved and ShowerCompleted
// rely on this to find what the tool did not reach.
bool AreaOn(GameObject& spot) {
  auto* area = spot.GetComponent<engine::TriggerArea>();
  return area && area->enabled();
}

// Scales the bubble's first child rather than the bubble itself, so the object that carries the
// trigger area keeps its own scale even at size 0. The running tween is killed first, or it would
// go on writing over the new size.
void SetBubbleSize(GameObject& bubble, float size) {
  if (GameObject* visible = FirstChild(&bubble)) {
    visible->engine().tweens().Kill(visible);
    visible->localScale = {size, size, size};
  }
}

void FadeSpot(GameObject& spot, float alpha, float seconds) {
  if (engine::Image* image = ImageOf(&spot)) engine::FadeImage(spot.engine().tweens(), image, alpha, {.duration = seconds});
}

// Sets the alpha at once, where FadeSpot takes time. A fade still running on the image has to be
// killed first, or its next update would undo the value.
void SetSpotColour(GameObject& spot, float alpha) {
  if (engine::Image* image = ImageOf(&spot)) {
    spot.engine().tweens().Kill(image);
    image->color = {1, 1, 1, alpha};
  }
}

// A wash tool on the holder's first child, made ready for the finger.
void OfferTool(GameObject* holder) {
  // The holder is what slides; the tool the finger drags is its first child. This runs when the
  // slide ends, so the finger and the tween do not both move the tool.
  GameObject* tool = FirstChild(holder);
  if (!tool) return;
  if (auto* t = tool->GetComponent<StandardTool>()) t->is_dragable = true;
  SetTriggerEnabled(tool, true);
  if (engine::Image* image = ImageOf(tool)) image->raycastTarget = true;
  if (auto* hint = tool->GetComponent<engine::HintAnimation>()) hint->SetOn(true);
}

engine::Button* ButtonOf(GameObject* o) { return o ? o->GetComponent<engine::Button>() : nullptr; }

engine::HintAnimation* IconHint(GameObject* button) {
  GameObject* icon = FirstChild(button);
  return icon ? icon->GetComponent<engine::HintAnimation>() : nullptr;
}

// The wash's step name in the level's progression events, or empty in a
// level whose route has no car wash.
std::string WashEventName(int level) {
  if (level == 1) return "Level_2_4Wash";
  if (level == 2) return "Level_3_5Wash";
  return {};
}

}  // namespace

void BlowBranchAway(GameObject& branch) {
  // Switching the area off at once takes the branch out of AreaOn, so BranchesRemoved does not
  // blow away a branch that is already flying.
  SetTriggerEnabled(&branch, false);
  engine::Engine& e = branch.engine();
  // Off the screen it is gone for good: it must not ride out with the ambulance.
  const engine::Ref<GameObject> ref(&branch);
  e.tweens().MoveX(&branch, -12.f, {.duration = 1.f, .onComplete = [ref] {
    if (GameObject* b = ref.Get()) b->SetActive(false);
  }});
  // Each half-second loop adds the same angle again, without end: 350 turns the branch 700 degrees
  // a second, and a negative value turns it the other way.
  const float angle = e.RandomRange(-350.f, 350.f);
  e.tweens().Rotate(&branch, {0, 0, angle},
                    {.duration = 0.5f,
                     .loops = -1,
                     .loopType = engine::LoopType::Incremental,
                     .rotateMode = engine::RotateMode::Fast});
}

// Null when no ambulance is chosen or the object has no Ambulance component. The routines ask
// again after every wait instead of keeping a pointer across it.
Ambulance* CarWash::ambulance() const {
  GameObject* o = selAmbualance.Get();
  return o ? o->GetComponent<Ambulance>() : nullptr;
}

// --- Arrival ----------------------------------------------------------------------------

void CarWash::OnSceneStart() {
  StartRoutine(MoveAmbulanceInGarage());
  const int level = GameManager::Instance().selectedLevel;
  // The name comes out empty for level 0, for example, and then no start event is sent. MoveOut
  // uses the same lookup, so start and completion carry the same step name.
  if (const std::string name = WashEventName(level); !name.empty()) GA_Aanalytics::GA_LevelStartEvent(name);
}

// Chooses the ambulance, takes over its spot holders, puts every spot in its starting state,
// drives in, and only then offers the first button.
engine::Routine CarWash::MoveAmbulanceInGarage() {
  const int chosen = GameManager::Instance().selAmbulance;
  // Only a number within the list replaces selAmbualance. With two ambulances, 2 or -1 is skipped:
  // one already set in the field stays, and the first is taken only if the field is empty.
  if (chosen >= 0 && static_cast<size_t>(chosen) < allAmbulances.size()) selAmbualance = allAmbulances[chosen].Get();
  // An ambulance number this scene does not have drives in the first one.
  if (!selAmbualance && !allAmbulances.empty()) selAmbualance = allAmbulances[0].Get();
  SetShown(selAmbualance.Get(), true);
  if (Ambulance* a = ambulance()) {
    // The spots belong to the ambulance, so the holders must be taken from the chosen one before
    // the loops below prepare them.
    branchesParent = a->branchesParent.Get();
    dustParent = a->dustParent.Get();
    soapBubblesParent = a->soapBubblesParent.Get();
    waterDropsParent = a->waterDropsParent.Get();
    waterLayerMaskObj = a->waterLayerMaskObj.Get();
  }
  // Only the branches start live. The clicks for the other steps switch on the dust, drops and
  // bubbles when their turn comes.
  EachSpot(branchesParent, [](GameObject& s) { SetTriggerEnabled(&s, true); });
  EachSpot(dustParent, [](GameObject& s) { SetTriggerEnabled(&s, false); });
  EachSpot(soapBubblesParent, [](GameObject& s) {
    SetTriggerEnabled(&s, false);
    SetBubbleSize(s, 0.f);
  });
  EachSpot(waterDropsParent, [](GameObject& s) {
    SetTriggerEnabled(&s, false);
    FadeSpot(s, 0.f, 0.01f);
  });
  SetShown(waterLayerMaskObj.Get(), false);
  co_await engine::Wait(0.5f);

  if (SFX_VFXManager* sfx = Sfx()) sfx->PlaySound(sfx->carEngineDrivingSound, true);
  if (Ambulance* a = ambulance()) {
    // The move lasts one second, the same as the wait below, so the engine stops and the skid
    // sounds as the ambulance reaches its place. Change both together.
    if (GameObject* park = a->scenePos.Get()) engine().tweens().MoveX(a->gameObject(), park->Position().x, {.duration = 1.f});
    a->MoveInForwardDirection(Vehicle::kShortMoveSpeed);
  }
  co_await engine::Wait(1.f);

  if (Ambulance* a = ambulance()) a->StopVehicle(false);
  if (SFX_VFXManager* sfx = Sfx()) {
    sfx->StopSound(sfx->carEngineDrivingSound);
    sfx->PlaySound(sfx->skidSound, false);
  }
  if (Ambulance* a = ambulance())
    if (engine::AnimationController* anim = a->Animator()) anim->SetEnabled(false);
  ActiveNextButton();
}

// --- The button bar ------------------------------------------------------------------------

void CarWash::ActiveNextButton() {
  // Counts up before anything is checked, so a counter of -1 selects button 0. Past the end of the
  // list the bar stays where it is.
  currentBtnCounter += 1;
  if (currentBtnCounter >= static_cast<int>(activitiesBtns.size())) return;
  GameObject* bar = btnContainer.Get();
  GameObject* in = btnsContainerInPos.Get();
  if (!bar || !in) return;
  // The bar waits hidden above the screen until it first comes in.
  bar->SetActive(true);
  const engine::Ref<CarWash> self(this);
  const int index = currentBtnCounter;
  // The button becomes clickable only once the bar has arrived, and StepReady refuses the step
  // until then. The index is captured so that the callback wakes the button this slide was started
  // for.
  engine().tweens().MoveY(bar, in->Position().y, {.duration = kBarSeconds, .onComplete = [self, index] {
    CarWash* wash = self.Get();
    if (!wash || static_cast<size_t>(index) >= wash->activitiesBtns.size()) return;
    GameObject* button = wash->activitiesBtns[index].Get();
    if (engine::Button* b = ButtonOf(button)) b->interactable = true;
    if (engine::HintAnimation* hint = IconHint(button)) hint->SetOn(true);
  }});
}

void CarWash::OnActivityBtnClicked() {
  const int index = currentBtnCounter;
  if (index < 0 || static_cast<size_t>(index) >= activitiesBtns.size()) return;
  engine::Tweens& tweens = engine().tweens();
  if (static_cast<size_t>(index) < progressBars.size())
    if (GameObject* progress = progressBars[index].Get()) {
      progress->SetActive(true);
      const engine::Ref<GameObject> ref(progress);
      // The progress bar swells for 0.25 s and shrinks for 0.25 s, which together fill the half
      // second before the button bar leaves.
      tweens.Scale(progress, {1.2f, 1.2f, 1}, {.duration = 0.25f, .onComplete = [ref] {
        if (GameObject* p = ref.Get()) p->engine().tweens().Scale(p, {1, 1, 1}, {.duration = 0.25f});
      }});
    }
  GameObject* button = activitiesBtns[index].Get();
  // This also guards against a second tap: StepReady wants an interactable button, so the same
  // step cannot begin twice.
  if (engine::Button* b = ButtonOf(button)) b->interactable = false;
  if (engine::HintAnimation* hint = IconHint(button)) hint->StopAndReset();
  Invoke(0.5f, [this] {
    GameObject* bar = btnContainer.Get();
    GameObject* out = btnsContainerOutPos.Get();
    if (bar && out) engine().tweens().MoveY(bar, out->Position().y, {.duration = kBarSeconds});
  });
}

// Ticks the button at currentBtnCounter, so it must run before ActiveNextButton moves the counter
// on; the other way round, the next step would get the tick. The tick mark is the first child of
// the button's icon.
void CarWash::CheckMarkPrevBtn() {
  const int index = currentBtnCounter;
  if (index < 0) return;
  if (static_cast<size_t>(index) < activitiesBtns.size()) SetShown(FirstChild(FirstChild(activitiesBtns[index].Get())), true);
  if (static_cast<size_t>(index) < progressBars.size()) SetShown(progressBars[index].Get(), false);
}

// True only for the current step, while its button can be clicked and the ambulance is not
// leaving. A negative index turns into a huge unsigned number and fails the size check.
bool CarWash::StepReady(int index) const {
  if (leaving_ || currentBtnCounter != index || static_cast<size_t>(index) >= activitiesBtns.size()) return false;
  engine::Button* b = ButtonOf(activitiesBtns[index].Get());
  return b && b->interactable;
}

// The gate in front of all five click handlers. When it returns false nothing has changed, so the
// handler must return before touching tools or spots.
bool CarWash::BeginStep(int index) {
  if (!StepReady(index)) return false;
  if (SFX_VFXManager* sfx = Sfx()) sfx->PlayClickSound();
  OnActivityBtnClicked();
  return true;
}

// The tool is offered only when the slide finishes. Without a holder or a place there is no slide,
// and the tool is not offered either.
void CarWash::SlideInTool(GameObject* holder, GameObject* place) {
  if (!holder || !place) return;
  const engine::Ref<GameObject> ref(holder);
  engine().tweens().Move(holder, place->Position(),
                         {.duration = kToolSlideSeconds, .ease = engine::Ease::OutBack, .onComplete = [ref] {
                           OfferTool(ref.Get());
                         }});
}

// The fill is the bar's second child; a bar with fewer than two children gives null, as does an
// index without a bar.
engine::GameObject* CarWash::ProgressFill(int index) const {
  if (index < 0 || static_cast<size_t>(index) >= progressBars.size()) return nullptr;
  GameObject* bar = progressBars[index].Get();
  return bar && bar->ChildCount() > 1 ? bar->Child(1) : nullptr;
}

// --- The five steps ---------------------------------------------------------------------------

void CarWash::OnClickBlowerBtn() {
  if (!BeginStep(kBlower)) return;
  SlideInTool(blower.Get(), blowerPos.Get());
}

void CarWash::OnClickShowerBtn() {
  if (!BeginStep(kShower)) return;
  SlideInTool(shower.Get(), showerPos.Get());
  // Drops are switched on along with the dust because ShowerCompleted tells the drops still to be
  // faded in by their live areas.
  EachSpot(dustParent, [](GameObject& s) { SetTriggerEnabled(&s, true); });
  EachSpot(waterDropsParent, [](GameObject& s) { SetTriggerEnabled(&s, true); });
}

void CarWash::OnClickSoapBtn() {
  if (!BeginStep(kSoap)) return;
  SlideInTool(soap.Get(), soapPos.Get());
  EachSpot(soapBubblesParent, [](GameObject& s) { SetTriggerEnabled(&s, true); });
  SetShown(soapBubblesParent.Get(), true);
}

void CarWash::OnClickVerticalBrushBtn() {
  if (!BeginStep(kBrush)) return;
  // The click only brings the brush into place and then shows a second button. The sweep itself
  // waits for RemoveSoapBubbles, which requires that button to be visible.
  if (GameObject* brush = verticalBrush.Get(); brush && verticalBrushScePos)
    engine().tweens().Move(brush, verticalBrushScePos->Position(),
                           {.duration = kToolSlideSeconds, .ease = engine::Ease::OutBack,
                            .onComplete = [self = engine::Ref<CarWash>(this)] {
                              if (CarWash* wash = self.Get()) SetShown(wash->verticalBrushBtn.Get(), true);
                            }});
  // SoapCompleted switched the bubble areas off, so the brush needs them live again.
  EachSpot(soapBubblesParent, [](GameObject& s) { SetTriggerEnabled(&s, true); });
}

void CarWash::OnClickTowelBtn() {
  if (!BeginStep(kTowel)) return;
  SlideInTool(towel.Get(), towelPos.Get());
  // The same drops serve two steps: the shower brings them out and the towel takes them away, so
  // their areas must be switched on again here.
  EachSpot(waterDropsParent, [](GameObject& s) { SetTriggerEnabled(&s, true); });
}

void CarWash::RemoveSoapBubbles() {
  GameObject* button = verticalBrushBtn.Get();
  // The visible button shows that the brush has arrived, and brushStarted_ allows a single sweep.
  // Both must hold before anything moves.
  if (brushStarted_ || currentBtnCounter != kBrush || !button || !button->activeSelf()) return;
  brushStarted_ = true;
  button->SetActive(false);
  GameObject* brush = verticalBrush.Get();
  if (!brush) return;
  SetTriggerEnabled(brush, true);
  GameObject* spinner = FirstChild(brush);
  if (auto* spin = spinner ? spinner->GetComponent<engine::AnimationController>() : nullptr) spin->SetEnabled(true);
  engine::ParticleEffect* foam = nullptr;
  if (brush->ChildCount() > 1) foam = brush->Child(1)->GetComponent<engine::ParticleEffect>();
  if (foam) foam->Play();
  // Nothing here ends this sound; VerticalBrushCompleted stops it when the sweep is over.
  if (SFX_VFXManager* sfx = Sfx()) sfx->PlaySound(sfx->longBrushSound, true);

  engine::Tweens& tweens = engine().tweens();
  if (GameObject* out = verticalBrushOutPos.Get())
    tweens.Move(brush, out->Position(), {.duration = kBrushSweepSeconds, .ease = engine::Ease::Linear,
                                         .onComplete = [self = engine::Ref<CarWash>(this)] {
                                           if (CarWash* wash = self.Get()) wash->VerticalBrushCompleted();
                                         }});
  const engine::Ref<engine::ParticleEffect> foamRef(foam);
  if (engine::Image* fill = ImageOf(ProgressFill(currentBtnCounter)))
    engine::FillImage(tweens, fill, 1.f, {.duration = kBrushBarSeconds, .ease = engine::Ease::Linear, .onComplete = [foamRef] {
                        if (engine::ParticleEffect* f = foamRef.Get()) f->Stop();
                      }});
}

// --- Completions ----------------------------------------------------------------------------------

void CarWash::Celebrate(const char* step) {
  engine::Log::Event({{"kind", "wash"}, {"step", step}});
  if (SFX_VFXManager* sfx = Sfx()) {
    sfx->PlayAppreciationSound();
    sfx->PlayCelebrationParticles();
  }
}

void CarWash::BranchesRemoved() {
  // The counter check makes completion happen once: after ActiveNextButton has moved it on, a late
  // or repeated call no longer matches. The other completions use the same guard.
  if (leaving_ || currentBtnCounter != kBlower) return;
  Celebrate("BranchesRemoved");
  // The blower may finish with up to two branches left. Those still have live areas and are blown
  // away here, while branches already in flight are skipped.
  EachSpot(branchesParent, [](GameObject& s) {
    if (AreaOn(s)) BlowBranchAway(s);
  });
  CheckMarkPrevBtn();
  ActiveNextButton();
}

void CarWash::ShowerCompleted() {
  if (leaving_ || currentBtnCounter != kShower) return;
  Celebrate("ShowerCompleted");
  EachSpot(dustParent, [](GameObject& s) {
    SetTriggerEnabled(&s, false);
    // The shower leaves the dust half visible at 0.5; SoapCompleted takes it to 0.
    SetSpotColour(s, 0.5f);
  });
  EachSpot(waterDropsParent, [](GameObject& s) {
    if (!AreaOn(s)) return;
    SetTriggerEnabled(&s, false);
    FadeSpot(s, 1.f, 0.25f);
  });
  CheckMarkPrevBtn();
  ActiveNextButton();
}

void CarWash::SoapCompleted() {
  if (leaving_ || currentBtnCounter != kSoap) return;
  Celebrate("SoapCompleted");
  // Every bubble goes to full size, reached by the soap or not, so the brush starts with a fully
  // covered ambulance.
  EachSpot(soapBubblesParent, [](GameObject& s) {
    SetTriggerEnabled(&s, false);
    SetBubbleSize(s, 1.f);
  });
  EachSpot(dustParent, [](GameObject& s) { SetSpotColour(s, 0.f); });
  // The wash's one ad break; the brush's button comes in behind it.
  if (UiManager* ui = UiManager::instance.Get()) ui->CallInterstatialAds();
  CheckMarkPrevBtn();
  ActiveNextButton();
}

void CarWash::VerticalBrushCompleted() {
  if (leaving_ || currentBtnCounter != kBrush) return;
  // Logged directly instead of through Celebrate, so this step ends without praise or particles.
  engine::Log::Event({{"kind", "wash"}, {"step", "VerticalBrushCompleted"}});
  if (SFX_VFXManager* sfx = Sfx()) sfx->StopSound(sfx->longBrushSound);
  // Bubbles the brush did not touch are shrunk away too, so none is left for the towel step.
  EachSpot(soapBubblesParent, [](GameObject& s) {
    SetTriggerEnabled(&s, false);
    SetBubbleSize(s, 0.f);
  });
  // The brush has swept past; it stops spinning where it ends.
  if (GameObject* brush = verticalBrush.Get()) {
    SetTriggerEnabled(brush, false);
    if (GameObject* spinner = FirstChild(brush))
      if (auto* spin = spinner->GetComponent<engine::AnimationController>()) spin->SetEnabled(false);
  }
  CheckMarkPrevBtn();
  ActiveNextButton();
}

void CarWash::TowelCompleted() {
  if (leaving_ || currentBtnCounter != kTowel) return;
  // The counter does not advance after the last step, so this flag, not the counter, stops a
  // second completion from starting MoveOut again. It also makes StepReady refuse further clicks.
  leaving_ = true;
  Celebrate("TowelCompleted");
  EachSpot(waterDropsParent, [](GameObject& s) {
    SetTriggerEnabled(&s, false);
    FadeSpot(s, 0.f, 0.01f);
  });
  StartRoutine(MoveOut());
  CheckMarkPrevBtn();
}

// --- Leaving -------------------------------------------------------------------------------------

engine::Routine CarWash::MoveOut() {
  GameManager& gm = GameManager::Instance();
  // Stored before the first wait, so the visit counts even if the scene is left while the
  // ambulance drives off.
  gm.SetPrefValue("hasVisitedCarWash", 1);
  if (SFX_VFXManager* sfx = Sfx()) {
    sfx->PlayLevelCompletionParticles();
    sfx->PlayGameCompletionSound();
  }
  co_await engine::Wait(1.f);

  DriveOff(ambulance());
  co_await engine::Wait(2.f);

  if (Ambulance* a = ambulance()) a->StopVehicle(false);
  if (SFX_VFXManager* sfx = Sfx()) {
    // The ambulance is gone: its engine and siren go with it rather than
    // looping on under the dialog.
    sfx->StopSound(sfx->carEngineDrivingSound);
    sfx->StopSound(sfx->siren1Sound);
    sfx->PlayGameCompletionSound();
    sfx->PlayAppreciationSound();
    sfx->PlayLevelCompletionParticles();
  }
  const int level = gm.selectedLevel;
  if (const std::string step = WashEventName(level); !step.empty()) {
    // Levels count from 0 and event names from 1: level 1 reports "Level_2" and then its wash step
    // "Level_2_4Wash". A level without a wash step reports neither.
    GA_Aanalytics::GA_LevelCompleteEvent("Level_" + std::to_string(level + 1));
    GA_Aanalytics::GA_LevelCompleteEvent(step);
  }
  engine::Log::Event({{"kind", "wash"}, {"step", "LevelComplete"}});
  if (UiManager* ui = UiManager::instance.Get()) ui->OPEN_DIALOGUE(ui->levelcompleteDialogue.Get());
}

void CarWash::LoadTargetScene() {
  if (UiManager* ui = UiManager::instance.Get()) ui->SwitchScene("LevelSelection", true);
}

// --- Reference table ---------------------------------------------------------------------------------

void CarWash::DescribeFields(engine::Fields& f) {
  f.Add("allAmbulances", allAmbulances);
  // Optional because MoveAmbulanceInGarage fills it in from the selected ambulance number.
  f.Add("selAmbualance", selAmbualance, /*optional=*/true);
  // Copied from the ambulance when the scene starts.
  f.Add("branchesParent", branchesParent, true);
  f.Add("dustParent", dustParent, true);
  f.Add("soapBubblesParent", soapBubblesParent, true);
  f.Add("waterDropsParent", waterDropsParent, true);
  f.Add("waterLayerMaskObj", waterLayerMaskObj, true);
  f.Add("btnContainer", btnContainer);
  f.Add("btnsContainerInPos", btnsContainerInPos);
  f.Add("btnsContainerOutPos", btnsContainerOutPos);
  f.Add("activitiesBtns", activitiesBtns);
  f.Add("currentBtnCounter", currentBtnCounter);
  f.Add("blower", blower);
  f.Add("blowerPos", blowerPos);
  f.Add("shower", shower);
  f.Add("showerPos", showerPos);
  f.Add("soap", soap);
  f.Add("soapPos", soapPos);
  f.Add("verticalBrush", verticalBrush);
  f.Add("verticalBrushBtn", verticalBrushBtn);
  f.Add("verticalBrushScePos", verticalBrushScePos);
  f.Add("verticalBrushOutPos", verticalBrushOutPos);
  f.Add("towel", towel);
  f.Add("towelPos", towelPos);
  f.Add("progressBars", progressBars);
  f.Add("skipBtn", skipBtn);

  // Operations are reached by these strings, as the rewarded locks do with "LoadTargetScene" on
  // other scenes, so renaming a method must not change its string.
  f.AddOperation("OnClickBlowerBtn", [this] { OnClickBlowerBtn(); });
  f.AddOperation("OnClickShowerBtn", [this] { OnClickShowerBtn(); });
  f.AddOperation("OnClickSoapBtn", [this] { OnClickSoapBtn(); });
  f.AddOperation("OnClickVerticalBrushBtn", [this] { OnClickVerticalBrushBtn(); });
  f.AddOperation("OnClickTowelBtn", [this] { OnClickTowelBtn(); });
  f.AddOperation("RemoveSoapBubbles", [this] { RemoveSoapBubbles(); });
  f.AddOperation("LoadTargetScene", [this] { LoadTargetScene(); });
}

}  // namespace game
