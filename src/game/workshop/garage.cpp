/*
 * Drives the chosen ambulance onto a ramp and leads the child through a bar of activities: paint,
 * stickers, siren and tyres. currentBtnCounter names the open button; the paint, sticker and siren
 * activities end in CompleteCurrentActivity, which ticks it and opens the next. Most steps are
 * tweens whose callbacks start what follows, so the callbacks hold Refs and check them. The tyre
 * activity raises the ambulance in three stages counted by upBtnCounter, and after the tyre change
 * lowers it through the same stages. Then MoveOutVehicle hands on the choices, drives out and
 * opens a dialogue or the next scene.
 */
#include "game/workshop/garage.h"

#include "engine/engine.h"
#include "engine/hint_animation.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "engine/trigger_area.h"
#include "engine/tween.h"
#include "engine/ui_button.h"
#include "engine/ui_image.h"
#include "game/accident/ambulance.h"
#include "game/analytics/ga_aanalytics.h"
#include "game/core/game_manager.h"
#include "game/core/services.h"
#include "game/core/sfx_vfx_manager.h"
#include "game/core/ui_manager.h"
#include "game/interaction/standard_tool.h"
#include "game/workshop/paint_brush_controller.h"
#include "game/workshop/siren_drag.h"
#include "game/workshop/spa_salon_controller.h"
#include "game/workshop/tool_controller.h"

namespace game {
namespace {

using engine::GameObject;
using engine::Vec3;

SFX_VFXManager* Sfx() { return SFX_VFXManager::instance.Get(); }

// Takes a pointer to member, so the clip is read only once the manager is known to exist.
void Play(SFX_VFXManager::Clip SFX_VFXManager::*clip, bool loop = false) {
  if (SFX_VFXManager* sfx = Sfx()) sfx->PlaySound(sfx->*clip, loop);
}
void Stop(SFX_VFXManager::Clip SFX_VFXManager::*clip) {
  if (SFX_VFXManager* sfx = Sfx()) sfx->StopSound(sfx->*clip);
}
void Click() {
  if (SFX_VFXManager* sfx = Sfx()) sfx->PlayClickSound();
}
void Appreciate() {
  if (SFX_VFXManager* sfx = Sfx()) sfx->PlayAppreciationSound();
}

void Show(const engine::Ref<GameObject>& o, bool shown) {
  if (GameObject* g = o.Get()) g->SetActive(shown);
}

// Accepts a null parent and an index out of range, so lookups can be nested:
// ChildOf(ChildOf(button, 0), 0) is null if either level is absent.
GameObject* ChildOf(GameObject* o, size_t i) { return o && i < o->ChildCount() ? o->Child(i) : nullptr; }

engine::Button* ButtonOf(GameObject* o) { return o ? o->GetComponent<engine::Button>() : nullptr; }

// level counts from 0, so 1 gives Level_2_1Assembling.
std::string StepName(int level) { return "Level_" + std::to_string(level + 1) + "_1Assembling"; }

}  // namespace

void Garage::Step(const std::string& name) const { engine::Log::Event({{"kind", "workshop"}, {"step", name}}); }

Ambulance* Garage::SelectedAmbulance() const {
  GameObject* o = selAmbualance.Get();
  return o ? o->GetComponent<Ambulance>() : nullptr;
}

void Garage::OnCreated() { engine::RegisterInstance(instance, this); }

// --- Scene start ------------------------------------------------------------------------

void Garage::OnSceneStart() {
  GameManager& gm = GameManager::Instance();
  // A new level's ambulance comes in bare; its stickers are sprayed again.
  gm.stickersOn = false;
  // A stray choice (an ambulance this build does not have) drives in the first.
  const int chosen = gm.selAmbulance >= 0 && gm.selAmbulance < static_cast<int>(allAmbulances.size())
                         ? gm.selAmbulance
                         : 0;
  if (!allAmbulances.empty()) selAmbualance = allAmbulances[static_cast<size_t>(chosen)].Get();
  Show(selAmbualance, true);

  GA_Aanalytics::GA_LevelStartEvent(StepName(gm.selectedLevel));
  // MoveOutVehicle stores this key after a full drive out, so the skip button is offered from the
  // next visit on.
  if (ReadStoredKey("hasVisitedGarage") == 1) Show(skipBtn, true);

  Ambulance* amb = SelectedAmbulance();
  // A list shorter than the chosen number gives an empty TextureRef. chosen cannot be negative
  // here, since a stray choice became 0 above.
  auto pick = [chosen](const std::vector<TextureRef>& list) {
    return chosen < static_cast<int>(list.size()) ? list[static_cast<size_t>(chosen)] : TextureRef{};
  };
  // Targets and textures have to be in place before MoveAmbulanceInGarage calls LoadTextures,
  // which it does after its first wait.
  if (SpaSalonController* spa = _spaController.Get(); spa && amb) {
    spa->soapTarget = amb->paintLayer.Get();
    spa->soapTarget2 = amb->stickerLayer.Get();
    spa->defaultTexture1 = pick(dirtTextures);
    spa->defaultTexture2 = transparentTex;
  }
  // The brush sits on child 0 of the tool, while SlideInTool looks for the ToolController on the
  // tool itself.
  auto brushOf = [](const ObjectRef& tool) -> PaintBrushController* {
    GameObject* child = ChildOf(tool.Get(), 0);
    return child ? child->GetComponent<PaintBrushController>() : nullptr;
  };
  if (PaintBrushController* b = brushOf(paintSprayTool); b && amb) {
    b->targetObject = amb->paintLayer.Get();
    b->targetDrawTexture = pick(paintTextures);
  }
  if (PaintBrushController* b = brushOf(stickerTool); b && amb) {
    b->targetObject = amb->stickerLayer.Get();
    b->targetDrawTexture = pick(stickerTextures);
  }
  StartRoutine(MoveAmbulanceInGarage());
}

engine::Routine Garage::MoveAmbulanceInGarage() {
  co_await engine::Wait(0.5f);
  Ambulance* amb = SelectedAmbulance();
  // Without an ambulance the arrival ends here: the bar does not come down and the first button is
  // not opened.
  if (!amb) co_return;
  Step("MoveAmbulanceInGarage");
  if (SpaSalonController* spa = _spaController.Get()) spa->LoadTextures();
  // The dirt layer shows during the drive; the paint and sticker layers take over from it once the
  // vehicle is parked.
  Show(amb->dirtLayer, true);
  Show(amb->paintLayer, false);
  Show(amb->stickerLayer, false);
  if (engine::ParticleEffect* smoke = amb->smoke.Get()) smoke->Stop();
  Play(&SFX_VFXManager::carEngineDrivingSound, true);
  if (GameObject* park = amb->scenePos.Get())
    engine().tweens().MoveX(amb->gameObject(), park->Position().x, {.duration = 1.f});
  amb->MoveInForwardDirection(Ambulance::kShortMoveSpeed);
  // The same second as the slide to the parking point, so the engine stops and the skid sounds on
  // arrival.
  co_await engine::Wait(1.f);

  // The old pointer may dangle after a wait, so the ambulance is fetched anew before it is
  // touched.
  if ((amb = SelectedAmbulance()) == nullptr) co_return;
  amb->StopVehicle(false);
  Stop(&SFX_VFXManager::carEngineDrivingSound);
  Play(&SFX_VFXManager::skidSound);
  co_await engine::Wait(0.5f);

  if ((amb = SelectedAmbulance()) == nullptr) co_return;
  // With the body and the dirt hidden, the two layers the brushes work on take their place. The
  // body comes back in MoveInDragableSiren and OnclickTyreBtn.
  Show(amb->body, false);
  Show(amb->dirtLayer, false);
  Show(amb->paintLayer, true);
  Show(amb->stickerLayer, true);
  Play(&SFX_VFXManager::rampLiftSound);
  if (GameObject* r = ramp.Get(); r && rampUpPos) engine().tweens().MoveY(r, rampUpPos->Position().y, {.duration = 1.f});
  co_await engine::Wait(1.f);

  Play(&SFX_VFXManager::woshSound);
  // The bar waits hidden above the screen until it comes down.
  Show(btnContainer, true);
  if (GameObject* bar = btnContainer.Get(); bar && btnsContainerInPos)
    engine().tweens().MoveY(bar, btnsContainerInPos->Position().y, {.duration = 0.5f});
  co_await engine::Wait(0.5f);
  // Opens the first button when the bar's half-second slide is over. currentBtnCounter is not set
  // here, so it must be 0 by now for DisableCurrentButton to reach the same button.
  EnableButton(0);
}

// --- Activity buttons ---------------------------------------------------------------------------

void Garage::EnableButton(int index) {
  // An index past the end is allowed: with four buttons, completing number 3 passes 4 and nothing
  // opens.
  if (index < 0 || index >= static_cast<int>(activitiesBtns.size())) return;
  GameObject* b = activitiesBtns[static_cast<size_t>(index)].Get();
  if (engine::Button* button = ButtonOf(b)) button->interactable = true;
  if (GameObject* icon = ChildOf(b, 0)) {
    if (auto* hint = icon->GetComponent<engine::HintAnimation>()) hint->SetOn(true);
    if (auto* image = icon->GetComponent<engine::Image>()) image->color = {1, 1, 1, 1};
  }
}

void Garage::DisableCurrentButton() {
  if (currentBtnCounter < 0 || currentBtnCounter >= static_cast<int>(activitiesBtns.size())) return;
  GameObject* b = activitiesBtns[static_cast<size_t>(currentBtnCounter)].Get();
  if (engine::Button* button = ButtonOf(b)) button->interactable = false;
  if (GameObject* icon = ChildOf(b, 0))
    if (auto* hint = icon->GetComponent<engine::HintAnimation>()) {
      hint->SetOn(false);
      hint->StopAndReset();
    }
}

// Ticks the check mark, which is child 0 of the button's icon, then moves on. With the counter at
// 1, button 1 gets its tick, ActivityCompleted_1 is logged and button 2 opens. The finished button
// is not switched off here; its click handler has done that through DisableCurrentButton, which
// must run while the counter still points to it.
void Garage::CompleteCurrentActivity() {
  if (currentBtnCounter >= 0 && currentBtnCounter < static_cast<int>(activitiesBtns.size()))
    if (GameObject* tick = ChildOf(ChildOf(activitiesBtns[static_cast<size_t>(currentBtnCounter)].Get(), 0), 0))
      tick->SetActive(true);
  Step("ActivityCompleted_" + std::to_string(currentBtnCounter));
  currentBtnCounter += 1;
  EnableButton(currentBtnCounter);
}

// --- Painting ------------------------------------------------------------------------------------

void Garage::SlideInTool(GameObject* tool, GameObject* place, bool stickers) {
  if (!tool || !place) return;
  tool->SetActive(true);
  engine::Ref<GameObject> toolRef(tool);
  engine::Ref<Garage> self(this);
  // Dragging and the trigger are switched on at the end of the slide, so the child's finger and
  // the tween do not pull at the tool together.
  engine().tweens().Move(tool, place->Position(), {.duration = 0.5f, .onComplete = [toolRef, self, stickers] {
                           GameObject* t = toolRef.Get();
                           Garage* g = self.Get();
                           if (!t || !g) return;
                           // The sticker tool also needs the salon switched to controller 1, and
                           // this happens before the tool can be dragged.
                           if (stickers)
                             if (SpaSalonController* spa = g->_spaController.Get()) spa->OnSetActiveToolController(1);
                           if (auto* controller = t->GetComponent<ToolController>()) controller->isDragable = true;
                           SetTriggerEnabled(t, true);
                         }});
}

void Garage::OnClickPaintBtn() {
  Click();
  Step("OnClickPaintBtn");
  // Both tools report through PaintCallBack, which tells them apart by these flags.
  isSprayToolActive = true;
  DisableCurrentButton();
  SlideInTool(paintSprayTool.Get(), paintSprayToolPos.Get(), false);
}

void Garage::OnClickStickerBtn() {
  Click();
  Step("OnClickStickerBtn");
  isStickerToolActive = true;
  DisableCurrentButton();
  SlideInTool(stickerTool.Get(), stickerToolPos.Get(), true);
}

// The flag is cleared before the tool is sent away, so a second report for the same tool finds
// nothing active and cannot complete the activity twice. stickersOn is set when the sticker tool
// is done and stays so until OnSceneStart clears it.
void Garage::PaintCallBack() {
  if (isSprayToolActive) {
    isSprayToolActive = false;
    MoveOutTool(paintSprayTool.Get());
  } else if (isStickerToolActive) {
    isStickerToolActive = false;
    GameManager::Instance().stickersOn = true;
    MoveOutTool(stickerTool.Get());
  }
}

void Garage::StopSprays() {
  for (const auto& s : gunSOunds)
    if (engine::AudioSource* source = s.Get()) source->Stop();
  for (const auto& p : Par)
    if (engine::ParticleEffect* effect = p.Get()) effect->Stop();
}

void Garage::MoveOutTool(GameObject* tool) {
  Step("MoveOutTool");
  Appreciate();
  if (!tool) return;
  // The tool is taken out of the child's hands first, so a drag cannot disturb its way out.
  if (auto* controller = tool->GetComponent<ToolController>()) controller->isDragable = false;
  SetTriggerEnabled(tool, false);
  StopSprays();
  engine::Ref<Garage> self(this);
  // The next button opens when the tool has left, 1.5 s after this call: 0.5 s of delay and 1 s of
  // slide.
  engine().tweens().MoveX(tool, 15.f, {.duration = 1.f, .delay = 0.5f, .ease = engine::Ease::InBack,
                                        .onComplete = [self] {
                                          Garage* g = self.Get();
                                          if (!g) return;
                                          // Stopped a second time to catch a sound or spray that
                                          // started again in the meantime.
                                          g->StopSprays();
                                          g->CompleteCurrentActivity();
                                        }});
}

// --- Siren ------------------------------------------------------------------------------------------

void Garage::OpenSirenPanel() {
  // MoveOutTool only slides the paint tools away to x = 15 and leaves them active, so they are
  // switched off here.
  Show(paintSprayTool, false);
  Show(stickerTool, false);
  Click();
  Play(&SFX_VFXManager::dialogueOpenSound);
  Step("OpenSirenPanel");
  GameObject* panel = sirePanel.Get();
  if (!panel) return;
  panel->SetActive(true);
  GameObject* body = ChildOf(panel, 0);
  if (!body) return;
  engine::Ref<GameObject> bodyRef(body);
  // A small pop: child 0 of the panel grows to 1.2 in a quarter of a second and settles at 1 in
  // the next.
  engine().tweens().Scale(body, {1.2f, 1.2f, 1}, {.duration = 0.25f, .onComplete = [bodyRef] {
                            if (GameObject* b = bodyRef.Get())
                              b->engine().tweens().Scale(b, {1, 1, 1}, {.duration = 0.25f});
                          }});
}

void Garage::OnClickSirenBtn(int n) {
  Click();
  GameManager& gm = GameManager::Instance();
  // Sirens 0 and 1 are free, from 2 on the pack is needed. A locked choice returns before anything
  // is changed, so the panel stays open for another pick.
  if (n >= 2 && gm.GetPrefValue(gm.hasUnlockedSirenPack) != 1) return;
  if (n < 0 || n >= static_cast<int>(allSirenBtns.size())) return;
  Step("OnClickSirenBtn_" + std::to_string(n));
  selSiren = n;
  // Opening the panel leaves the activity button on; it goes off here, once a valid siren is
  // picked.
  DisableCurrentButton();
  // On a siren button the check mark is child 1 of the button itself, not a child of its icon as
  // in the activity bar.
  if (GameObject* tick = ChildOf(allSirenBtns[static_cast<size_t>(n)].Get(), 1)) tick->SetActive(true);
  // With all the siren buttons off, a second tap cannot change the choice or start the closing
  // animation again.
  for (const auto& b : allSirenBtns)
    if (engine::Button* button = ButtonOf(b.Get())) button->interactable = false;
  GameObject* body = ChildOf(sirePanel.Get(), 0);
  if (!body) {
    MoveInDragableSiren();
    return;
  }
  engine::Ref<GameObject> bodyRef(body);
  engine::Ref<Garage> self(this);
  // The panel closes in two tweens, up to 1.2 and down to 0.3. The end of the second one hides it
  // and brings in the loose siren, half a second after the pick.
  engine().tweens().Scale(body, {1.2f, 1.2f, 1}, {.duration = 0.25f, .onComplete = [bodyRef, self] {
                            GameObject* b = bodyRef.Get();
                            if (!b) return;
                            b->engine().tweens().Scale(b, {0.3f, 0.3f, 1}, {.duration = 0.25f, .onComplete = [self] {
                                                         Garage* g = self.Get();
                                                         if (!g) return;
                                                         Show(g->sirePanel, false);
                                                         g->MoveInDragableSiren();
                                                       }});
                          }});
}

void Garage::MoveInDragableSiren() {
  Ambulance* amb = SelectedAmbulance();
  if (!amb) return;
  // The body was hidden on arrival; it is back, and the trigger of the ambulance's own siren is
  // on, before the loose siren can be dragged.
  Show(amb->body, true);
  SetTriggerEnabled(amb->siren.Get(), true);
  GameObject* holder = dragableSiren.Get();
  GameObject* tool = ChildOf(holder, 0);
  if (!holder || !tool) return;
  // selSiren was checked against the buttons, not against this list. A shorter list gives an empty
  // name, and the image then keeps its look.
  const std::string sprite =
      selSiren < static_cast<int>(sirenSprites.size()) ? sirenSprites[static_cast<size_t>(selSiren)] : std::string{};
  if (auto* image = tool->GetComponent<engine::Image>(); image && !sprite.empty()) image->sprite = sprite;
  Play(&SFX_VFXManager::woshSound);
  holder->SetActive(true);
  if (!dragableSirenPos) return;
  engine::Ref<Garage> self(this);
  engine::Ref<GameObject> toolRef(tool);
  // Trigger, drag and hint are switched on when the siren has arrived, so it is not pulled about
  // while the tween still moves it.
  engine().tweens().Move(holder, dragableSirenPos->Position(), {.duration = 0.5f, .onComplete = [self, toolRef] {
                           Garage* g = self.Get();
                           GameObject* t = toolRef.Get();
                           if (!g || !t) return;
                           SetTriggerEnabled(t, true);
                           if (auto* drag = t->GetComponent<SirenDrag>()) drag->is_dragable = true;
                           if (auto* hint = t->GetComponent<engine::HintAnimation>()) hint->SetOn(true);
                           Ambulance* a = g->SelectedAmbulance();
                           GameObject* ind = g->sirenInd.Get();
                           // The pointer needs a siren to aim at. Without one it is left out, and
                           // the loose siren can still be dragged, as its switches were set above.
                           if (!a || !ind || !a->siren) return;
                           // The pointer runs to the siren in 2 s and starts again from its own
                           // place, until SirenPlaced hides it.
                           g->engine().tweens().Move(ind, a->siren->Position(),
                                                     {.duration = 2.f, .loops = -1, .loopType = engine::LoopType::Restart});
                           ind->SetActive(true);
                         }});
}

void Garage::SirenPlaced() {
  Show(sirenInd, false);
  Appreciate();
  Step("SirenPlaced");
  // The choice passes to the ambulance's own siren, which takes the picked sprite. Its image is
  // switched on even when no sprite matches selSiren.
  if (Ambulance* amb = SelectedAmbulance(); amb && amb->siren)
    if (auto* image = amb->siren->GetComponent<engine::Image>()) {
      if (selSiren >= 0 && selSiren < static_cast<int>(sirenSprites.size()))
        image->sprite = sirenSprites[static_cast<size_t>(selSiren)];
      image->SetEnabled(true);
    }
  CompleteCurrentActivity();
}

// --- Tyre activity and the lift ---------------------------------------------------------------------

void Garage::SetLiftButton(const ObjectRef& button, bool on) {
  // Child 0 is the button's hint. It is shown and hidden together with the button's state, so a
  // lift button that takes no taps does not invite one.
  GameObject* b = button.Get();
  if (engine::Button* bb = ButtonOf(b)) bb->interactable = on;
  if (GameObject* hint = ChildOf(b, 0)) hint->SetActive(on);
}

void Garage::OnclickTyreBtn() {
  Click();
  Step("OnclickTyreBtn");
  if (GameObject* bar = btnContainer.Get(); bar && btnsContainerOutPos)
    engine().tweens().MoveY(bar, btnsContainerOutPos->Position().y, {.duration = 0.5f});
  DisableCurrentButton();
  if (Ambulance* amb = SelectedAmbulance()) {
    for (const auto& nut : amb->oldNuts) Show(nut, true);
    // Handles the first two tyres, or fewer if the list is shorter, and switches on the parent of
    // the tyre, not the tyre itself.
    for (size_t i = 0; i < 2 && i < amb->tyres.size(); ++i)
      if (GameObject* t = amb->tyres[i].Get(); t && t->Parent()) t->Parent()->SetActive(true);
    // The layers used for painting give way to the body and the sticker picture before the zoom
    // begins.
    Show(amb->body, true);
    Show(amb->stickersPng, true);
    Show(amb->paintLayer, false);
    Show(amb->stickerLayer, false);
  }
  GameObject* parent = parentOfRamp.Get();
  GameObject* zoomed = parentOfRampZoomed.Get();
  if (!parent || !zoomed) return;
  // Move and scale share their delay and duration, so the callback on the scale stands for both.
  // The zoom ends 1.25 s after the tap, the lifter then takes another 1.25 s, and the up button
  // opens 2.5 s after the tap.
  engine().tweens().Move(parent, zoomed->Position(), {.duration = 1.f, .delay = 0.25f});
  engine::Ref<Garage> self(this);
  engine().tweens().Scale(parent, zoomed->localScale, {.duration = 1.f, .delay = 0.25f, .onComplete = [self] {
                            Garage* g = self.Get();
                            if (!g) return;
                            Play(&SFX_VFXManager::woshSound);
                            GameObject* lifter = g->wheelLifter.Get();
                            if (!lifter || !g->wheelLifterPos) return;
                            g->engine().tweens().Move(lifter, g->wheelLifterPos->Position(),
                                                      {.duration = 1.f, .delay = 0.25f, .onComplete = [self] {
                                                         if (Garage* gg = self.Get()) gg->SetLiftButton(gg->upBtn, true);
                                                       }});
                          }});
}

void Garage::OnClickUpBtn() {
  // The stage about to be raised, 0 to 2. The same index reads differenceInY below, so the check
  // has to come first.
  const int s = upBtnCounter;
  if (s < 0 || s >= 3 || s >= static_cast<int>(baseParts.size())) return;
  Step("OnClickUpBtn_" + std::to_string(s));
  // Off until the lift ends: the target height is worked out from the current one, so a tap
  // halfway would add to an unfinished lift.
  SetLiftButton(upBtn, false);
  Play(&SFX_VFXManager::lifterSound);
  if (GameObject* part = baseParts[static_cast<size_t>(s)].Get()) {
    part->SetActive(true);
    if (s < static_cast<int>(basePartsOpenPos.size()) && basePartsOpenPos[static_cast<size_t>(s)])
      engine().tweens().MoveY(part, basePartsOpenPos[static_cast<size_t>(s)]->Position().y, {.duration = 0.25f});
  }
  GameObject* amb = selAmbualance.Get();
  if (!amb) return;
  engine::Ref<Garage> self(this);
  // A stage adds its own difference to the present height, and OnClickDownBtn takes the same value
  // away. With differences of, say, 1, 2 and 3 the ambulance stands at 1, 3 and 6 on the way up,
  // then at 3, 1 and 0 on the way down.
  engine().tweens().LocalMoveY(amb, amb->localPosition.y + differenceInY[static_cast<size_t>(s)],
                               {.duration = 0.25f, .onComplete = [self, s] {
                                  Garage* g = self.Get();
                                  if (!g) return;
                                  // After stages 0 and 1 the counter moves on and the button opens
                                  // again. After stage 2 the counter stays at 2, which is where
                                  // the way down starts, and the wrench comes next.
                                  if (s + 1 < 3) {
                                    g->upBtnCounter = s + 1;
                                    g->SetLiftButton(g->upBtn, true);
                                  } else {
                                    g->IntroduceWrench();
                                  }
                                }});
}

// Opens the way down. Nothing here sets the counter, so it must still be 2 from the last lift for
// all three stages to be lowered.
void Garage::TyreChangeFinished() {
  Step("TyreChangeFinished");
  SetLiftButton(downBtn, true);
}

void Garage::OnClickDownBtn() {
  // Here the counter is the stage to undo: from 2, three taps lower stages 2, 1 and 0, moving each
  // part to its close position.
  const int s = upBtnCounter;
  if (s < 0 || s >= 3 || s >= static_cast<int>(baseParts.size())) return;
  Step("OnClickDownBtn_" + std::to_string(s));
  SetLiftButton(downBtn, false);
  Play(&SFX_VFXManager::lifterSound);
  if (GameObject* part = baseParts[static_cast<size_t>(s)].Get()) {
    part->SetActive(true);
    if (s < static_cast<int>(basePartsClosePos.size()) && basePartsClosePos[static_cast<size_t>(s)])
      engine().tweens().MoveY(part, basePartsClosePos[static_cast<size_t>(s)]->Position().y, {.duration = 0.25f});
  }
  GameObject* amb = selAmbualance.Get();
  if (!amb) return;
  engine::Ref<Garage> self(this);
  engine().tweens().LocalMoveY(amb, amb->localPosition.y - differenceInY[static_cast<size_t>(s)],
                               {.duration = 0.25f, .onComplete = [self, s] {
                                  Garage* g = self.Get();
                                  if (!g) return;
                                  // 2 becomes 1 and 1 becomes 0. From 0 it becomes -1: the
                                  // ambulance is fully down and drives out, and the range checks
                                  // turn away any later call to either lift handler.
                                  g->upBtnCounter = s - 1;
                                  if (g->upBtnCounter < 0) {
                                    if (GameObject* hint = ChildOf(g->downBtn.Get(), 0)) hint->SetActive(false);
                                    g->StartRoutine(g->MoveOutVehicle());
                                  } else {
                                    g->SetLiftButton(g->downBtn, true);
                                  }
                                }});
}

// --- Leaving ----------------------------------------------------------------------------------------------

engine::Routine Garage::MoveOutVehicle() {
  // CheckForDialogue uses the same flag, so whichever of the drive and the skip comes first shuts
  // the other out.
  if (leaving_) co_return;
  leaving_ = true;
  Step("MoveOutVehicle");
  GameManager& gm = GameManager::Instance();
  // The choices are handed to GameManager so that later scenes can use them; Fueling reads
  // selSiren from there for its own ambulance.
  gm.hasUsedCustomSirenNTyres = true;
  gm.selSiren = selSiren;
  gm.selTyres = selTyre;
  co_await engine::Wait(0.3f);

  Play(&SFX_VFXManager::woshSound);
  if (GameObject* lifter = wheelLifter.Get()) {
    engine::Ref<Garage> self(this);
    engine().tweens().MoveY(lifter, -10.f, {.duration = 1.f, .onComplete = [self] {
                              Garage* g = self.Get();
                              GameObject* p = g ? g->parentOfRamp.Get() : nullptr;
                              if (!p) return;
                              // Undoes the zoom of OnclickTyreBtn. The rest pose is taken to be
                              // position zero and scale one, not remembered from before, so the
                              // scene has to start from those values.
                              p->engine().tweens().Move(p, {0, 0, 0}, {.duration = 1.f, .delay = 0.25f});
                              p->engine().tweens().Scale(p, {1, 1, 1}, {.duration = 1.f, .delay = 0.25f});
                            }});
  }
  // The lifter needs 1 s, the zoom back 0.25 s of delay and 1 s of movement. That makes 2.25 s, so
  // both are over before the ramp goes down.
  co_await engine::Wait(3.f);

  Play(&SFX_VFXManager::rampMoveSound);
  if (GameObject* r = ramp.Get(); r && rampDownPos)
    engine().tweens().MoveY(r, rampDownPos->Position().y, {.duration = 1.f});
  // The ramp moves for 1 s, and the remaining 0.35 s is a short rest before the engine starts.
  co_await engine::Wait(1.35f);

  Ambulance* amb = SelectedAmbulance();
  if (!amb) co_return;
  // The same smoke, sounds and slide as in DriveOff, written out here, so a change to the way the
  // ambulance leaves has to be made in both places.
  if (engine::ParticleEffect* smoke = amb->smoke.Get()) smoke->Play();
  Play(&SFX_VFXManager::carEngineDrivingSound, true);
  Play(&SFX_VFXManager::siren1Sound, true);
  Play(&SFX_VFXManager::tyreBurnoutSound);
  if (GameObject* out = amb->outPos.Get())
    engine().tweens().MoveX(amb->gameObject(), out->Position().x, {.duration = 2.f});
  amb->MoveInForwardDirection(Ambulance::kShortMoveSpeed);
  co_await engine::Wait(2.f);

  if ((amb = SelectedAmbulance()) != nullptr) amb->StopVehicle(false);
  // Written after the whole drive. CheckForDialogue does not write it, so a skip adds no visit of
  // its own.
  WriteStoredKey("hasVisitedGarage", 1);
  if (NewRoadOfferDue()) {
    if (UiManager* ui = UiManager::instance.Get()) ui->OPEN_DIALOGUE(ui->newRoadDialogue.Get());
  } else {
    LoadTargetScene();
  }
}

// Due on the second level (index 1) while the unlock preference is still 0. offerNewRoad can turn
// the offer off altogether.
bool Garage::NewRoadOfferDue() const {
  GameManager& gm = GameManager::Instance();
  return offerNewRoad && gm.selectedLevel == 1 && gm.GetPrefValue(gm.hasUnlockedNewRoad) == 0;
}

void Garage::LoadTargetScene() {
  const int level = GameManager::Instance().selectedLevel;
  GA_Aanalytics::GA_LevelCompleteEvent(StepName(level));
  const char* scenes[] = {"GirlAccident", "KidAccident", "Fueling"};
  // The list is indexed by level: 0 leads to GirlAccident, 1 to KidAccident and 2 to Fueling. A
  // new entry needs this limit raised as well.
  if (level < 0 || level > 2) return;
  Step("LoadTargetScene");
  if (UiManager* ui = UiManager::instance.Get()) ui->SwitchScene(scenes[level], true);
}

// The skip button's short way out: the same choice between dialogue and next scene as at the end
// of MoveOutVehicle, but without the drive and without handing the siren and tyre choices to
// GameManager.
void Garage::CheckForDialogue() {
  if (leaving_) return;
  leaving_ = true;
  Step("CheckForDialogue");
  if (NewRoadOfferDue()) {
    if (UiManager* ui = UiManager::instance.Get()) ui->OPEN_DIALOGUE(ui->newRoadDialogue.Get());
  } else {
    LoadTargetScene();
  }
  GA_Aanalytics::CustomEvent(StepName(GameManager::Instance().selectedLevel) + "_Skip");
}

// --- Reference table ----------------------------------------------------------------------------------

void Garage::DescribeFields(engine::Fields& f) {
  f.Add("_spaController", _spaController);
  f.Add("allAmbulances", allAmbulances);
  f.Add("ramp", ramp);
  f.Add("rampUpPos", rampUpPos);
  f.Add("rampDownPos", rampDownPos);
  f.Add("btnContainer", btnContainer);
  f.Add("btnsContainerInPos", btnsContainerInPos);
  f.Add("btnsContainerOutPos", btnsContainerOutPos);
  f.Add("activitiesBtns", activitiesBtns);
  f.Add("currentBtnCounter", currentBtnCounter);
  f.Add("paintSprayTool", paintSprayTool);
  f.Add("paintSprayToolPos", paintSprayToolPos);
  f.Add("stickerTool", stickerTool);
  f.Add("stickerToolPos", stickerToolPos);
  f.Add("isSprayToolActive", isSprayToolActive);
  f.Add("isStickerToolActive", isStickerToolActive);
  f.Add("sirePanel", sirePanel);
  f.Add("allSirenBtns", allSirenBtns);
  f.Add("selSiren", selSiren);
  f.Add("dragableSiren", dragableSiren);
  f.Add("dragableSirenPos", dragableSirenPos);
  f.Add("sirenInd", sirenInd);
  f.Add("parentOfRamp", parentOfRamp);
  f.Add("parentOfRampZoomed", parentOfRampZoomed);
  f.Add("wheelLifter", wheelLifter);
  f.Add("wheelLifterPos", wheelLifterPos);
  f.Add("upBtn", upBtn);
  f.Add("downBtn", downBtn);
  f.Add("baseParts", baseParts);
  f.Add("basePartsOpenPos", basePartsOpenPos);
  f.Add("basePartsClosePos", basePartsClosePos);
  f.Add("selTyre", selTyre);
  f.Add("gunSOunds", gunSOunds);
  f.Add("Par", Par);
  f.Add("skipBtn", skipBtn);
  f.Add("upBtnCounter", upBtnCounter);
  f.Add("offerNewRoad", offerNewRoad);

  // The operation names are plain strings: renaming a method does not rename its operation, and
  // callers go by the string, odd capitals included.
  f.AddOperation("OnClickPaintBtn", [this] { OnClickPaintBtn(); });
  f.AddOperation("OnClickStickerBtn", [this] { OnClickStickerBtn(); });
  f.AddOperation("OpenSirenPanel", [this] { OpenSirenPanel(); });
  f.AddOperation("OnclickTyreBtn", [this] { OnclickTyreBtn(); });
  // Takes the siren's index as its argument, so one operation can serve the whole row of siren
  // buttons.
  f.AddOperation("OnClickSirenBtn", [this](int n) { OnClickSirenBtn(n); });
  f.AddOperation("OnClickUpBtn", [this] { OnClickUpBtn(); });
  f.AddOperation("OnClickDownBtn", [this] { OnClickDownBtn(); });
  f.AddOperation("CheckForDialogue", [this] { CheckForDialogue(); });
  f.AddOperation("PaintCallBack", [this] { PaintCallBack(); });
  f.AddOperation("SirenPlaced", [this] { SirenPlaced(); });
  f.AddOperation("LoadTargetScene", [this] { LoadTargetScene(); });
  f.AddOperation("IntroduceWrench", [this] { IntroduceWrench(); });
  // The tyre activity adds its own entries to the same table.
  DescribeTyreFields(f);
}

}  // namespace game
