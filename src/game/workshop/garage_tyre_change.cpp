// The tyre change between the third raise and the first lower press: the
// wrench onto the front wheel, five taps that each take an old nut off, a tap
// that rolls the old tyre away, the choice of a new tyre, the new tyre onto
// the wheel, five taps that each screw a new nut on. Then the lower button.
//
// Each nut's tap button is hidden while the nut turns, so a nut is never
// started twice and none is skipped. Steps are logged like the rest of the
// workshop: {"kind":"workshop","step":"TapOnWrench_0"}.
#include <string>

#include "engine/engine.h"
#include "engine/hint_animation.h"
#include "engine/trigger_area.h"
#include "engine/tween.h"
#include "engine/ui_button.h"
#include "engine/ui_image.h"
#include "game/accident/ambulance.h"
#include "game/core/game_manager.h"
#include "game/core/sfx_vfx_manager.h"
#include "game/interaction/standard_tool.h"
#include "game/workshop/garage.h"
#include "game/workshop/tyre_drag.h"
#include "game/workshop/wrench_drag.h"

namespace game {
namespace {

using engine::GameObject;

// Both halves of the change count against this number: a tap is refused once nutRemovingCounter or
// nutScrewedCounter has reached it. The scene data has to match, with oldNuts filled for 0 to 4
// and five nuts in each tyre's nut group.
constexpr int kNuts = 5;
// Time of one spin loop. The nut routines wait one second before they stop the wrench, so about
// ten loops fit into one nut.
constexpr float kSpinSeconds = 0.1f;

SFX_VFXManager* Sfx() { return SFX_VFXManager::instance.Get(); }

// An unset or dead reference is skipped, so callers pass scene objects without checking them
// first.
void Show(const engine::Ref<GameObject>& o, bool shown) {
  if (GameObject* g = o.Get()) g->SetActive(shown);
}

// Gives null for a null parent as well as for an index past the end, which lets calls be nested:
// with no ambulance, NutGroup gives null and the nut looked up in it is null too.
GameObject* ChildOf(GameObject* o, size_t i) { return o && i < o->ChildCount() ? o->Child(i) : nullptr; }

// Keeps turning the wrench towards `angle` until its tweens are stopped.
void Spin(GameObject* wrench, float angle) {
  // With loops at -1 the rotation has no end of its own, so each call needs a later StopSpin on
  // the same wrench.
  wrench->engine().tweens().Rotate(wrench, {0, 0, angle},
                                   {.duration = kSpinSeconds,
                                    .ease = engine::Ease::Linear,
                                    .loops = -1,
                                    .loopType = engine::LoopType::Incremental,
                                    .rotateMode = engine::RotateMode::Fast});
}

void StopSpin(GameObject* wrench) {
  // The kill has to come before the angle is set, or the endless rotation would write over it.
  // Going back to the rest angle also makes each nut start from the same pose.
  wrench->engine().tweens().Kill(wrench);
  wrench->localEulerAngles = {0, 0, WrenchDrag::kRestAngle};
}

// Puts a tap button on the wheel and shows it.
void ShowTapOn(const engine::Ref<GameObject>& button, GameObject* wheel) {
  GameObject* b = button.Get();
  if (!b) return;
  // Without a wheel the button is still shown, at the place where it already is.
  if (wheel) b->SetPosition(wheel->Position());
  b->SetActive(true);
}

}  // namespace

// Gives null when there is no ambulance, its tyre list is empty, the first entry is gone, or that
// tyre has no TyreDrag.
static TyreDrag* FrontTyreOf(Ambulance* amb) {
  GameObject* tyre = amb && !amb->tyres.empty() ? amb->tyres[0].Get() : nullptr;
  return tyre ? tyre->GetComponent<TyreDrag>() : nullptr;
}

// --- The wrench comes in ------------------------------------------------------------------

void Garage::IntroduceWrench() {
  Step("IntroduceWrench");
  if (SFX_VFXManager* sfx = Sfx()) sfx->PlayEnterSound();
  Show(blackCircle, true);
  GameObject* holder = wrenchParent.Get();
  GameObject* place = wrenchParentPos.Get();
  // With nothing to slide in, the tyre change is passed over, so the child still gets the lower
  // button and the level can go on. selTyre then keeps the value it had.
  if (!holder || !place) {
    TyreChangeFinished();
    return;
  }
  // It waits hidden beside the lift until now.
  holder->SetActive(true);
  // The tween ends long after this call returns, so its callback holds a Ref and looks the garage
  // up again instead of keeping a bare `this`. The other tween callbacks here that need the garage
  // do the same.
  const engine::Ref<Garage> self(this);
  engine().tweens().Move(holder, place->Position(),
                         {.duration = 0.5f, .delay = 0.5f, .ease = engine::Ease::OutBack, .onComplete = [self] {
                            Garage* g = self.Get();
                            if (!g) return;
                            // Dragging is switched on only on arrival, so the wrench can't be
                            // picked up while the tween is still moving it. Its own trigger and
                            // that of the front tyre's parent, the wheel, go on together, since
                            // the drag needs the two to meet.
                            if (GameObject* w = g->wrench.Get()) {
                              if (auto* tool = w->GetComponent<WrenchDrag>()) tool->is_dragable = true;
                              SetTriggerEnabled(w, true);
                              if (auto* hint = w->GetComponent<engine::HintAnimation>()) hint->SetOn(true);
                            }
                            Ambulance* amb = g->SelectedAmbulance();
                            if (amb && !amb->tyres.empty() && amb->tyres[0])
                              SetTriggerEnabled(amb->tyres[0]->Parent(), true);
                          }});
}

void Garage::MoveToFirstNutToRemove() {
  Step("MoveToFirstNutToRemove");
  GameObject* w = wrench.Get();
  Ambulance* amb = SelectedAmbulance();
  GameObject* nut = amb && !amb->oldNuts.empty() ? amb->oldNuts[0].Get() : nullptr;
  if (!w || !nut) return;
  const engine::Ref<Garage> self(this);
  // The tap button appears only once the wrench sits on the nut. TapOnWrench refuses to run while
  // that button is hidden, so no nut can start turning before the wrench is there.
  engine().tweens().Move(w, nut->Position(), {.duration = 0.5f, .onComplete = [self] {
                           Garage* g = self.Get();
                           Ambulance* a = g ? g->SelectedAmbulance() : nullptr;
                           if (a && !a->tyres.empty() && a->tyres[0]) ShowTapOn(g->wrenchTapObj, a->tyres[0]->Parent());
                         }});
}

// --- Five old nuts off -------------------------------------------------------------------------

void Garage::TapOnWrench() {
  GameObject* tap = wrenchTapObj.Get();
  // The flag covers the turn and the fall of a nut. It is already clear while the wrench slides on
  // to the next nut, and there the hidden button is what refuses a tap.
  if (nutTurning_ || nutRemovingCounter >= kNuts || !tap || !tap->activeSelf()) return;
  StartRoutine(UnscrewNut());
}

engine::Routine Garage::UnscrewNut() {
  nutTurning_ = true;
  // The number is fixed for this run and handed to the callback. The first nut has k = 0: it logs
  // TapOnWrench_0, takes oldNuts[0], sets the counter to 1 and sends the wrench to oldNuts[1].
  const int k = nutRemovingCounter;
  Step("TapOnWrench_" + std::to_string(k));
  Show(wrenchTapObj, false);
  Ambulance* amb = SelectedAmbulance();
  GameObject* w = wrench.Get();
  const engine::Ref<GameObject> nut(amb && k < static_cast<int>(amb->oldNuts.size()) ? amb->oldNuts[k].Get() : nullptr);
  if (!w || !nut) co_return;
  // As a child of the wrench the nut turns with it, and keeping the world placement stops it from
  // jumping when it changes parent.
  nut->SetParent(w, /*keepWorld=*/true);
  if (SFX_VFXManager* sfx = Sfx()) sfx->PlaySound(sfx->wrenchSound, true);
  Spin(w, 150.f);
  co_await engine::Wait(1.f);

  if (SFX_VFXManager* sfx = Sfx()) sfx->StopSound(sfx->wrenchSound);
  // The wrench may have gone during the wait, so the pointer from before it is not reused. The
  // spin must also stop before the nut falls, because the nut is still the wrench's child and
  // would be swung around on its way down.
  if ((w = wrench.Get()) != nullptr) StopSpin(w);
  GameObject* n = nut.Get();
  if (!n) co_return;
  const engine::Ref<Garage> self(this);
  engine().tweens().MoveY(n, -7.f, {.duration = 0.5f, .onComplete = [self, nut, k] {
    Garage* g = self.Get();
    if (!g) return;
    Show(nut, false);
    // The counter moves on and the flag clears only after the fall, so a nut counts as removed
    // once it is out of sight.
    g->nutRemovingCounter = k + 1;
    g->nutTurning_ = false;
    GameObject* wr = g->wrench.Get();
    Ambulance* a = g->SelectedAmbulance();
    if (!wr || !a) return;
    // For k = 0 to 3 the wrench moves on to nuts 1 to 4. For k = 4 the sum is 5, and control falls
    // through to the old tyre.
    if (k + 1 < kNuts) {
      GameObject* next = k + 1 < static_cast<int>(a->oldNuts.size()) ? a->oldNuts[k + 1].Get() : nullptr;
      if (!next) return;
      g->engine().tweens().Move(wr, next->Position(), {.duration = 0.25f, .onComplete = [self] {
        Garage* gg = self.Get();
        Ambulance* aa = gg ? gg->SelectedAmbulance() : nullptr;
        if (aa && !aa->tyres.empty() && aa->tyres[0]) ShowTapOn(gg->wrenchTapObj, aa->tyres[0]->Parent());
      }});
      return;
    }
    // The fifth nut: the wrench goes, and the old tyre waits for its tap.
    g->SendWrenchAway(false);
    // The tyre needs both its drag flag and an image that takes touches. MoveInDragableTyre sets
    // the same pair for the new tyre, which is this same object with another sprite.
    if (TyreDrag* tyre = FrontTyreOf(a)) {
      tyre->is_dragable = true;
      if (auto* image = tyre->gameObject()->GetComponent<engine::Image>()) image->raycastTarget = true;
    }
    Show(g->tapIndForTyre, true);
  }});
}

// `done` tells the two uses apart: false after the old nuts, when the tyre has still to be
// changed, and true after the new ones, when the change is over.
void Garage::SendWrenchAway(bool done) {
  GameObject* w = wrench.Get();
  if (!w) return;
  const engine::Ref<Garage> self(this);
  engine().tweens().MoveX(w, 15.f, {.duration = 1.f, .onComplete = [self] {
    Garage* g = self.Get();
    if (!g) return;
    Show(g->blackCircle, false);
    Show(g->wrench, false);
    // The wrench is already hidden, so its jump to the origin is not seen. TightScrewsForNewTyre
    // later shows it again and slides it to the first new nut.
    if (GameObject* holder = g->wrenchParent.Get())
      g->engine().tweens().MoveX(holder, 15.f, {.duration = 0.2f, .onComplete = [self] {
        if (Garage* gg = self.Get())
          if (GameObject* wr = gg->wrench.Get()) wr->SetPosition({0, 0, 0});
      }});
  }});
  // This runs as soon as the slide has been started, not when it ends, so the child need not wait
  // a second for the lower button.
  if (done) TyreChangeFinished();
}

// --- A new tyre ------------------------------------------------------------------------------------

void Garage::OpenTyresPanel() {
  Step("OpenTyresPanel");
  GameObject* panel = tyresPanel.Get();
  if (!panel) return;
  panel->SetActive(true);
  // The panel object is only switched on and off, while its child 0 carries the visible scaling,
  // here and when the panel closes.
  GameObject* body = ChildOf(panel, 0);
  if (!body) return;
  const engine::Ref<GameObject> ref(body);
  engine().tweens().Scale(body, {1.2f, 1.2f, 1}, {.duration = 0.25f, .onComplete = [ref] {
                            if (GameObject* b = ref.Get()) b->engine().tweens().Scale(b, {1, 1, 1}, {.duration = 0.25f});
                          }});
}

void Garage::OnClickSelectTyreBtn(int n) {
  if (SFX_VFXManager* sfx = Sfx()) sfx->PlayClickSound();
  GameManager& gm = GameManager::Instance();
  // Tyre 0 is open to everyone, and tyres from 1 up need the pack's saved value to be 1. A tap on
  // a locked tyre ends here before tyreChosen_ is set, so the child can still pick another.
  if (n >= 1 && gm.GetPrefValue(gm.hasUnlockedTyresPack) != 1) return;
  // One choice per change, and only of a tyre the panel shows.
  if (tyreChosen_ || n < 0 || static_cast<size_t>(n) >= allTyresBtns.size()) return;
  GameObject* panel = tyresPanel.Get();
  if (!panel || !panel->activeSelf()) return;
  tyreChosen_ = true;
  selTyre = n;
  Step("OnClickSelectTyreBtn_" + std::to_string(n));
  Show(engine::Ref<GameObject>(ChildOf(allTyresBtns[static_cast<size_t>(n)].Get(), 1)), true);
  // The buttons stay visible during the half second of closing, so they are all turned off along
  // with the choice.
  for (const auto& b : allTyresBtns)
    if (GameObject* o = b.Get())
      if (auto* button = o->GetComponent<engine::Button>()) button->interactable = false;
  GameObject* body = ChildOf(panel, 0);
  // Without a body there is nothing to animate, and the next step, which otherwise waits for the
  // closing tween, is called directly.
  if (!body) {
    MoveInDragableTyre();
    return;
  }
  const engine::Ref<Garage> self(this);
  engine().tweens().Scale(body, {1.2f, 1.2f, 1}, {.duration = 0.25f, .onComplete = [self] {
    Garage* g = self.Get();
    GameObject* p = g ? g->tyresPanel.Get() : nullptr;
    GameObject* b = ChildOf(p, 0);
    if (!b) return;
    g->engine().tweens().Scale(b, {0.3f, 0.3f, 1}, {.duration = 0.25f, .onComplete = [self] {
      Garage* gg = self.Get();
      if (!gg) return;
      Show(gg->tyresPanel, false);
      gg->MoveInDragableTyre();
    }});
  }});
}

void Garage::MoveInDragableTyre() {
  Step("MoveInDragableTyre");
  Ambulance* amb = SelectedAmbulance();
  // Index 0 is the front tyre and 1 the rear. Only the front one is changed by hand, but both get
  // the new look, so both must be in the list.
  if (!amb || amb->tyres.size() < 2) return;
  GameObject* front = amb->tyres[0].Get();
  GameObject* rear = amb->tyres[1].Get();
  if (!front) return;
  for (GameObject* t : {front, rear}) Show(engine::Ref<GameObject>(ChildOf(t, 0)), false);
  engine::Tweens& tweens = engine().tweens();
  // A tween left on the tyre would pull against the new move, so it is ended first, and the angle
  // is then reset so that the tyre arrives upright.
  tweens.Kill(front);
  front->localEulerAngles = {0, 0, 0};
  GameObject* place = newTyreInPos.Get();
  const engine::Ref<Garage> self(this);
  // On its way in the tyre rolls in front of everything on the screen (on a
  // wide one it passes the ramp arrows), and rests back in its wheel.
  const engine::Ref<GameObject> wheel(front->Parent());
  // Read before the tyre leaves its wheel, so that the callback can put it back at the same place
  // among the wheel's children.
  const int index = front->SiblingIndex();
  GameObject* top = front;
  while (top->Parent()) top = top->Parent();
  if (top != front) front->SetParent(top, /*keepWorld=*/true);
  // If no place is set, the tween goes to the tyre's own position: nothing moves, but the callback
  // still runs and the change goes on.
  tweens.Move(front, place ? place->Position() : front->Position(),
              {.duration = 0.5f, .ease = engine::Ease::OutBack, .onComplete = [self, wheel, index] {
                Garage* g = self.Get();
                Ambulance* a = g ? g->SelectedAmbulance() : nullptr;
                if (!a || a->tyres.size() < 2) return;
                if (GameObject* f = a->tyres[0].Get(); f && wheel && f->Parent() != wheel.Get()) {
                  f->SetParent(wheel.Get(), /*keepWorld=*/true);
                  f->SetSiblingIndex(index);
                }
                // When the list has no name for the chosen tyre, this stays empty and the tyres
                // keep their present image.
                const std::string sprite = static_cast<size_t>(g->selTyre) < g->garageTyresSp.size()
                                               ? g->garageTyresSp[static_cast<size_t>(g->selTyre)]
                                               : std::string();
                for (const auto& t : a->tyres)
                  if (GameObject* o = t.Get())
                    if (auto* image = o->GetComponent<engine::Image>(); image && !sprite.empty()) image->sprite = sprite;
                GameObject* f = a->tyres[0].Get();
                if (!f) return;
                // The wheel's trigger, the image, the drag flag and the tyre's own trigger are
                // switched on only now, after the tyre is back under its wheel, so it can't be
                // caught while it rolls in.
                SetTriggerEnabled(f->Parent(), true);
                if (auto* image = f->GetComponent<engine::Image>()) image->raycastTarget = true;
                if (TyreDrag* tyre = f->GetComponent<TyreDrag>()) tyre->is_dragable = true;
                SetTriggerEnabled(f, true);
              }});
}

// --- Five new nuts on ----------------------------------------------------------------------------------

// The nut group of the chosen tyre on the front wheel.
static GameObject* NutGroup(Ambulance* amb, int tyre) {
  GameObject* front = amb && !amb->tyres.empty() ? amb->tyres[0].Get() : nullptr;
  // Child 0 of the tyre is not a nut group, hence the shift by one: tyre 0 uses child 1 and tyre 2
  // uses child 3.
  return ChildOf(front, static_cast<size_t>(tyre) + 1);
}

void Garage::TightScrewsForNewTyre() {
  Step("TightScrewsForNewTyre");
  Show(blackCircle, true);
  Show(wrench, true);
  GameObject* w = wrench.Get();
  // The new nuts can't be screwed on without a wrench, so the change ends here and the lower
  // button still comes.
  if (!w) {
    TyreChangeFinished();
    return;
  }
  // The child drags nothing this time, because the wrench goes to the nut by itself, so its hint
  // is turned off.
  if (auto* hint = w->GetComponent<engine::HintAnimation>()) hint->SetOn(false);
  if (SFX_VFXManager* sfx = Sfx()) sfx->PlayEnterSound();
  GameObject* nut = ChildOf(NutGroup(SelectedAmbulance(), selTyre), 0);
  if (!nut) return;
  const engine::Ref<Garage> self(this);
  engine().tweens().Move(w, nut->Position(), {.duration = 0.5f, .onComplete = [self] {
                           Garage* g = self.Get();
                           Ambulance* a = g ? g->SelectedAmbulance() : nullptr;
                           if (a && !a->tyres.empty() && a->tyres[0])
                             ShowTapOn(g->tightWrenchTapObj, a->tyres[0]->Parent());
                         }});
}

void Garage::TapOnWrenchToTight() {
  GameObject* tap = tightWrenchTapObj.Get();
  // The same three guards as in TapOnWrench, with this half's own counter. nutTurning_ is shared
  // by both halves.
  if (nutTurning_ || nutScrewedCounter >= kNuts || !tap || !tap->activeSelf()) return;
  StartRoutine(ScrewNutOn());
}

engine::Routine Garage::ScrewNutOn() {
  nutTurning_ = true;
  Step("TapOnWrenchToTight_" + std::to_string(nutScrewedCounter));
  Show(tightWrenchTapObj, false);
  Ambulance* amb = SelectedAmbulance();
  GameObject* w = wrench.Get();
  // The next nut is at index 0 each time, because a finished nut is moved out of the group and the
  // rest close up. With nuts a, b, c, d, e, child 0 is b once a has left; indexing by
  // nutScrewedCounter would give c and skip b.
  dummyNut = ChildOf(NutGroup(amb, selTyre), 0);
  GameObject* nut = dummyNut.Get();
  if (!w || !nut) co_return;
  nut->SetParent(w, /*keepWorld=*/true);
  nut->SetActive(true);
  if (SFX_VFXManager* sfx = Sfx()) sfx->PlaySound(sfx->wrenchSound, true);
  Spin(w, -30.f);
  co_await engine::Wait(1.f);

  if (SFX_VFXManager* sfx = Sfx()) sfx->StopSound(sfx->wrenchSound);
  // The wrench returns to its rest angle while the nut is still its child, so the nut turns back
  // with it. Handing the nut over first would leave it on the tyre in whatever pose the spin had
  // reached.
  if ((w = wrench.Get()) != nullptr) StopSpin(w);
  amb = SelectedAmbulance();
  GameObject* front = amb && !amb->tyres.empty() ? amb->tyres[0].Get() : nullptr;
  // The nut now belongs to the tyre and moves with it. It must not land before the nut groups
  // among the tyre's children, since NutGroup finds them by index.
  if (GameObject* n = dummyNut.Get(); n && front) n->SetParent(front, /*keepWorld=*/true);
  nutScrewedCounter += 1;
  nutTurning_ = false;
  if (!w) co_return;
  // The counter has already been raised: 1 to 4 send the wrench to the next nut, and 5 ends the
  // change.
  if (nutScrewedCounter < kNuts) {
    GameObject* next = ChildOf(NutGroup(amb, selTyre), 0);
    if (!next) co_return;
    const engine::Ref<Garage> self(this);
    engine().tweens().Move(w, next->Position(), {.duration = 0.25f, .onComplete = [self] {
                             Garage* g = self.Get();
                             Ambulance* a = g ? g->SelectedAmbulance() : nullptr;
                             if (a && !a->tyres.empty() && a->tyres[0])
                               ShowTapOn(g->tightWrenchTapObj, a->tyres[0]->Parent());
                           }});
    co_return;
  }
  // The fifth nut: the wrench leaves and the lower button comes on at once.
  SendWrenchAway(true);
}

// --- Reference table ------------------------------------------------------------------------------------

void Garage::DescribeTyreFields(engine::Fields& f) {
  f.Add("wrenchParent", wrenchParent);
  f.Add("wrenchParentPos", wrenchParentPos);
  f.Add("wrench", wrench);
  f.Add("wrenchTapObj", wrenchTapObj);
  f.Add("blackCircle", blackCircle);
  f.Add("tyresPanel", tyresPanel);
  f.Add("allTyresBtns", allTyresBtns);
  f.Add("newTyreInPos", newTyreInPos);
  f.Add("tightWrenchTapObj", tightWrenchTapObj);
  f.Add("tapIndForTyre", tapIndForTyre);
  f.Add("nutRemovingCounter", nutRemovingCounter);
  f.Add("nutScrewedCounter", nutScrewedCounter);
  // Optional because the scene doesn't set it: it stays empty until ScrewNutOn picks the first new
  // nut.
  f.Add("dummyNut", dummyNut, /*optional=*/true);

  // These steps can be started by name from outside the class, so a changed string breaks whatever
  // refers to it. Only the tyre choice takes a number, the index of the tapped tyre.
  f.AddOperation("MoveToFirstNutToRemove", [this] { MoveToFirstNutToRemove(); });
  f.AddOperation("TapOnWrench", [this] { TapOnWrench(); });
  f.AddOperation("OpenTyresPanel", [this] { OpenTyresPanel(); });
  f.AddOperation("OnClickSelectTyreBtn", [this](int n) { OnClickSelectTyreBtn(n); });
  f.AddOperation("TightScrewsForNewTyre", [this] { TightScrewsForNewTyre(); });
  f.AddOperation("TapOnWrenchToTight", [this] { TapOnWrenchToTight(); });
}

}  // namespace game
