/*
 * Builds the pieces that hospital room scenes share: targets on the patient, tool trays, the drag
 * hand, the clock, backgrounds and celebrations. Pieces that belong to a later moment are created
 * at once but left inactive or disabled, and links such as GenRef, selectedForm or timerObj let
 * other code find and switch them. Positions on artwork go through PicturePoint, so a spot read
 * off a 512-unit picture lands correctly at whatever side the picture is drawn.
 */
#include "scenes/hospital_room_parts.h"

#include <utility>

#include <algorithm>

#include "engine/animation_controller.h"
#include "engine/engine.h"
#include "engine/hint_animation.h"
#include "engine/particles.h"
#include "engine/trigger_area.h"
#include "engine/tween.h"
#include "engine/ui_image.h"
#include "game/core/gen_ref.h"
#include "game/hospital/hospital_room.h"
#include "game/interaction/generic_timer.h"
#include "game/interaction/standard_tool.h"
#include "scenes/boy_hospital_scene.h"
#include "scenes/canvas.h"
#include "scenes/guide_hand_parts.h"
#include "scenes/sound_manager.h"
#include "scenes/ui_chrome.h"
#include "scenes/ui_layout.h"
#include "scenes/ui_parts.h"

namespace scenes::hospital_parts {

using engine::GameObject;
using engine::Vec2;

GameObject* Place(GameObject* parent, const std::string& name, Vec2 at, Vec2 size) {
  GameObject* o = parent->CreateChild(name);
  o->SetAnchoredPosition(at);
  o->size = size;
  return o;
}

// The touch size stays as given in sizeOverride; `grow` widens both axes on top of it, so a
// forgiving target needs no larger picture.
engine::TriggerArea* AddTrigger(GameObject* o, Vec2 size, Vec2 offset, float grow) {
  auto* area = o->AddComponent<engine::TriggerArea>();
  area->sizeOverride = size;
  area->offset = offset;
  area->scale = {grow, grow};
  return area;
}

GameObject* Rings(GameObject* indicators, const std::string& name, Vec2 at, float side) {
  GameObject* ring = Picture(indicators, name, "indicator_point.svg", at, {side, side});
  ring->AddComponent<engine::HintAnimation>(engine::HintKind::Pulse);
  ring->SetActive(false);
  return ring;
}

// The ring goes under `indicators` and not under the target, so it can be drawn above everything
// on the patient. Being no child, it doesn't hide with the target; the GenRef is what ties the two
// together.
GameObject* Target(GameObject* parent, GameObject* indicators, const std::string& name, Vec2 at, Vec2 size,
                   const std::string& sprite, float ringSide) {
  GameObject* area = Place(parent, name, at, size);
  if (!sprite.empty()) {
    auto* image = area->AddComponent<engine::Image>(sprite);
    image->raycastTarget = false;
    image->preserveAspect = true;
  }
  // Off from the start, like its ring, so a tool passing over the target has no effect before its
  // turn.
  AddTrigger(area, size, {}, kForgiving)->SetEnabled(false);
  area->AddComponent<game::GenRef>()->indicator = Rings(indicators, name + "Indicator", at, ringSide);
  return area;
}

GameObject* Holder(GameObject* room, const std::string& name) {
  GameObject* holder = Picture(room, name, "tool_holder.svg", {}, {kHolderSide, kHolderSide});
  holder->AddComponent<EdgeAnchor>(Vec2{1, 0}, kTrayFromRightEdge);
  holder->SetActive(false);
  return holder;
}

// Turns a point of a 512 x 512 picture, measured from the top left with y down, into an offset
// from the picture's middle with y up. With side 300, point (96, 112) gives (-93.75, 84.375).
Vec2 PicturePoint(float x, float y, float side) {
  const float k = side / 512.f;
  return {(x - 256.f) * k, (256.f - y) * k};
}

// The factor 0.71 is about one over the square root of two: it splits the diagonal travel into
// equal x and y parts. The controller is left disabled, so the plunger rests until it is enabled.
engine::AnimationController* PlungerPush(GameObject* plunger) {
  auto* anim = plunger->AddComponent<engine::AnimationController>();
  // About 80 picture units along the needle, down and to the left.
  const float reach = 80.f * kToolSide / 512.f * 0.71f;
  anim->AddState({.name = "push",
                  .motion =
                      [reach](float t) {
                        engine::PoseOffset off;
                        // Runs from 0 to 1 over 0.6 seconds, the state's duration; the clamp keeps
                        // the plunger from travelling past its full reach.
                        const float k = std::min(t / 0.6f, 1.f);
                        off.position = {-reach * k, -reach * k, 0};
                        return off;
                      },
                  .loop = false,
                  .duration = 0.6f});
  anim->defaultState = "push";
  anim->SetEnabled(false);
  return anim;
}

// The angle counts from the right, anticlockwise: 60 fires up to the right, 270 straight down.
engine::ParticleEffect* Burst(GameObject* parent, const std::string& name, engine::ParticleKind kind, Vec2 at,
                              float angle) {
  GameObject* o = Place(parent, name, at);
  auto* effect = o->AddComponent<engine::ParticleEffect>(kind);
  effect->settings.unit = kCanvasUnit;
  effect->settings.angle = angle;
  return effect;
}

// `side` must be -1 or 1, as it serves both as the anchor's x and as a sign: the left cone sits
// 170 in from its corner, the right one -170.
PopperCone* Popper(GameObject* layer, float side) {
  const std::string name = side < 0 ? "PartyPopperLeft" : "PartyPopperRight";
  GameObject* cone = Picture(layer, name, "party_popper.svg", {}, {260, 260});
  cone->AddComponent<EdgeAnchor>(Vec2{side, -1}, Vec2{-side * 170.f, 170.f});
  // The picture bursts to its top right; the right one is its mirror image.
  if (side > 0) cone->localScale.x = -1;
  // Aimed in the cone's own space, which the mirror turns for the right one.
  engine::ParticleEffect* burst = Burst(cone, name + "Burst", engine::ParticleKind::PartyPopper, {60, 60}, 60.f);
  burst->settings.burstCount = 120;
  burst->settings.sizeMin = 0.22f;
  burst->settings.sizeMax = 0.34f;
  // Room for two full bursts of 120 at once, with some to spare.
  burst->maxParticles = 300;
  auto* popper = cone->AddComponent<PopperCone>();
  popper->effect = burst;
  return popper;
}

void Decoration(GameObject* room, const std::string& name, const std::string& sprite, Vec2 anchor, Vec2 offset,
                Vec2 side, float scale) {
  // The scale shrinks the size itself and leaves localScale alone: 340 x 400 at 0.62 becomes 210.8
  // x 248. The offset from the anchor is not scaled.
  GameObject* o = Picture(room, name, sprite, {}, side * scale);
  o->GetComponent<engine::Image>()->raycastTarget = false;
  o->AddComponent<EdgeAnchor>(anchor, offset);
}

// Both sets are returned so the scene can hang its furniture under them; it then shows and hides
// with its set. The first set starts visible.
RoomSets Backgrounds(GameObject* canvasRoot, game::HospitalRoom* room, const std::string& defaultSprite,
                     const std::string& altSprite) {
  GameObject* bgSet1 = ScreenPanel(canvasRoot, "BgSet1", defaultSprite);
  bgSet1->GetComponent<engine::Image>()->raycastTarget = false;
  GameObject* bgSet2 = ScreenPanel(canvasRoot, "BgSet2", altSprite);
  bgSet2->GetComponent<engine::Image>()->raycastTarget = false;
  bgSet2->SetActive(false);
  room->bgSet1 = bgSet1;
  room->bgSet2 = bgSet2;
  return {bgSet1, bgSet2};
}

void InjectionForms(game::StandardTool* tool) {
  GameObject* o = tool->gameObject();
  // Barrel and plunger are separate pictures here so that the plunger can slide; the resting form
  // needs only one.
  GameObject* selected = Picture(o, "SelectedForm", "tool_injection_barrel.svg", {}, {kToolSide, kToolSide});
  PlungerPush(Picture(selected, "Plunger", "tool_injection_plunger.svg", {}, {kToolSide, kToolSide}));
  selected->SetActive(false);
  GameObject* deselected = Picture(o, "DeselectedForm", "tool_injection.svg", {}, {kToolSide, kToolSide});
  tool->selectedForm = selected;
  tool->deselectedForm = deselected;
}

// Places the fingertip 10 right of and 10 below `at`: with `at` at the origin, the picture's
// middle goes to about (45.5, -80.7). The hand then slides left by `reach`, looping without end.
GameObject* DragHand(GameObject* parent, const std::string& name, Vec2 at, float reach) {
  const Vec2 fingertip = PicturePoint(165, 75, 200);
  const Vec2 start{at.x - fingertip.x + 10, at.y - fingertip.y - 10};
  GameObject* hand = Picture(parent, name, "indicator_drag_hand.svg", start, {200, 200});
  hand->engine().tweens().LocalMoveX(hand, start.x - reach,
                                     {.duration = 1.4f, .ease = engine::Ease::InOutQuad, .loops = -1});
  hand->SetActive(false);
  return hand;
}

void ProgressClock(GameObject* clockRoot) {
  // The timer sits on the root, not on the dial, so hiding the dial doesn't deactivate the object
  // that runs it. The fill is the dial's child and hides with it.
  auto* timer = clockRoot->AddComponent<game::GenericTimer>();
  GameObject* dial = Picture(clockRoot, "TimerDial", "timer_dial.svg", {}, {240, 240});
  GameObject* fillObject = Picture(dial, "TimerFill", "timer_fill.svg", {}, {240, 240});
  auto* fill = fillObject->GetComponent<engine::Image>();
  fill->fillMethod = engine::FillMethod::Radial360;
  fill->fillOrigin = engine::FillOrigin::Top;
  fill->fillClockwise = true;
  dial->SetActive(false);
  timer->timerObj = dial;
  timer->timerFillBar = fill;
}

// The order matters: AddGuideHand looks for the chrome's root and gives up without it, so the
// chrome is built first.
void ChromeSoundAndCelebrations(engine::Scene& scene, std::vector<GuideStep> guide) {
  BuildUiChrome(scene, {.pauseButton = true});
  AddGuideHand(scene, std::move(guide));
  game::SFX_VFXManager* sfx = AddSoundManager(scene);
  GameObject* poppers = AddCanvas(scene, "PartyPoppers");
  // Starts at y 600, above the 540 top edge of the reference screen, so the confetti falls into
  // view.
  engine::ParticleEffect* rain = Burst(poppers, "ConfettiRain", engine::ParticleKind::Confetti, {0, 600}, 270.f);
  rain->settings.burstCount = 160;
  rain->settings.spread = 160.f;
  rain->settings.sizeMin = 0.2f;
  rain->settings.sizeMax = 0.32f;
  rain->maxParticles = 300;
  PopperCone* left = Popper(poppers, -1);
  PopperCone* right = Popper(poppers, 1);
  // Each cone refers to the other's burst, so the links can be made only once both exist.
  left->alongside = right->effect;
  right->alongside = left->effect;
  // The room's big celebration goes off over whatever follows the room: the
  // loading screen or the level-complete dialog.
  sfx->levelCompletionPar = {left->effect, right->effect, rain};
}

}  // namespace scenes::hospital_parts
