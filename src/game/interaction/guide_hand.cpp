/*
 * Finds the next sensible move and shows it with a hand that glides or presses. PickedTool and
 * ArmedTool turn the scene into a GuideMove, and `nextMove` supplies one to GuideHand. OnUpdate
 * counts idle time and calls Show after a quiet spell, while PointNow shows the hand at once. Show
 * dims other images with the hand's sprite and Hide restores them, so the two must stay paired.
 * Follow places the hand from the time it has been shown.
 */
#include "game/interaction/guide_hand.h"

#include <algorithm>
#include <cmath>

#include "engine/easing.h"
#include "engine/engine.h"
#include "engine/hint_animation.h"
#include "engine/log.h"
#include "engine/pointer_input.h"
#include "engine/scene.h"
#include "engine/trigger_area.h"
#include "engine/ui_button.h"
#include "game/core/sfx_vfx_manager.h"
#include "game/interaction/standard_tool.h"

namespace game {
namespace {

bool AreaOn(const engine::GameObject& o) {
  const auto* area = o.GetComponent<engine::TriggerArea>();
  return area && area->enabled();
}

// The tool's target: its own reference, else the shown object of its
// target's name (or, by tag, the first shown one still taking the tool).
engine::GameObject* TargetOf(engine::Engine& engine, const StandardTool& tool) {
  // A target the tool already holds wins as long as it is visible; a hidden one falls through to
  // the search.
  if (engine::GameObject* t = tool.target.Get(); t && t->activeInHierarchy()) return t;
  engine::Scene* scene = engine.currentScene();
  if (!scene) return nullptr;
  engine::GameObject* found = nullptr;
  scene->ForEachObject(
      [&](engine::GameObject& o) {
        if (found || !o.activeInHierarchy()) return;
        const bool named = tool.matchesByTag() ? o.tag == tool.targetName() : o.name == tool.targetName();
        // Several objects can share a tag, so there an enabled trigger is required too. A match by
        // name does not check the trigger.
        if (named && (!tool.matchesByTag() || AreaOn(o))) found = &o;
      },
      false);
  return found;
}

}  // namespace

// Each component is a condition only if the object has it: a plain visible object passes, a button
// must be interactable, a tool dragable and unmatched, and a hint switched on.
bool UsableNow(const engine::GameObject* object) {
  if (!object || !object->activeInHierarchy()) return false;
  if (const auto* button = object->GetComponent<engine::Button>(); button && !button->interactable) return false;
  if (const auto* tool = object->GetComponent<StandardTool>(); tool && (!tool->is_dragable || tool->hasMatched()))
    return false;
  if (const auto* hint = object->GetComponent<engine::HintAnimation>(); hint && !hint->isOn()) return false;
  return true;
}

std::optional<GuideMove> PickedTool(engine::Engine& engine) {
  const auto* input = engine.FindSystem<engine::PointerInput>();
  engine::GameObject* picked = input ? input->Picked() : nullptr;
  const auto* tool = picked ? picked->GetComponent<StandardTool>() : nullptr;
  engine::GameObject* target = tool ? TargetOf(engine, *tool) : nullptr;
  // Empty when nothing is held, when the held object is no standard tool, or when its target
  // cannot be found.
  if (!target) return std::nullopt;
  return GuideMove{picked->name, target->name, picked, target};
}

std::optional<GuideMove> ArmedTool(engine::Engine& engine) {
  engine::Scene* scene = engine.currentScene();
  if (!scene) return std::nullopt;
  std::optional<GuideMove> move;
  scene->ForEachObject(
      [&](engine::GameObject& o) {
        if (move || !o.activeInHierarchy()) return;
        const auto* tool = o.GetComponent<StandardTool>();
        // The hint component is demanded here because UsableNow also accepts tools that have none.
        if (!tool || !o.GetComponent<engine::HintAnimation>() || !UsableNow(&o)) return;
        if (engine::GameObject* target = TargetOf(engine, *tool))
          move = GuideMove{o.name, target->name, &o, target};
      },
      false);
  return move;
}

bool GuideHand::showing() const {
  const engine::GameObject* h = hand.Get();
  return h && h->activeSelf();
}

void GuideHand::OnUpdate(float dt) {
  const std::optional<GuideMove> move = nextMove ? nextMove() : std::nullopt;
  std::string key;
  // Tool and target names together identify the move, so a change in either counts as progress.
  if (move) key = move->tool + ">" + move->target;
  const auto* pointer = engine().FindSystem<engine::PointerInput>();
  // A tap pressed and lifted within one frame is a touch too.
  const bool touched = pointer && (pointer->IsHeld() || pointer->TouchedThisFrame());
  // No move counts as progress as well, which is why the branch below can dereference `move`
  // unchecked.
  const bool progressed = key != lastKey_ || !move;
  if (progressed || touched) {
    lastKey_ = key;
    idle_ = 0.f;
    nextAt_ = kQuietSeconds;
    // A hand asked for by a touch stays while the finger is down.
    if (progressed || !pointing_) Hide();
  } else {
    idle_ += dt;
    // With a quiet time of 5 s, say, the hand would appear at 5, 10 and 15 s of idling, since the
    // threshold grows while `idle_` runs on.
    if (idle_ >= nextAt_) {
      Show(*move);
      nextAt_ += kQuietSeconds;
      return;
    }
  }
  if (!showing()) return;
  shownFor_ += dt;
  if (shownFor_ >= kShowSeconds)
    Hide();
  else
    Follow();
}

void GuideHand::PointNow() {
  const std::optional<GuideMove> move = nextMove ? nextMove() : std::nullopt;
  if (!move) return;
  // Restores dimmed images first; otherwise Show would record their zero alpha as the one to bring
  // back.
  Hide();
  Show(*move);
  // Set after Hide, which clears it.
  pointing_ = true;
  // Without this the next update could take the move for a new one and hide the hand at once.
  lastKey_ = move->tool + ">" + move->target;
}

void PointTheWay(engine::Engine& engine) {
  if (GuideHand* g = engine.FindObjectOfType<GuideHand>()) g->PointNow();
}

void AnswerRefusedTaps(engine::Button& button) {
  // The callback holds the engine and not the button. Each call adds another callback, so call
  // this once per button.
  button.onRefused.push_back([&engine = button.engine()] {
    if (SFX_VFXManager* sfx = SFX_VFXManager::instance.Get()) sfx->PlayWrongDragSound();
    PointTheWay(engine);
  });
}

void GuideHand::Show(const GuideMove& move) {
  engine::GameObject* h = hand.Get();
  if (!h || !move.from) return;
  from_ = move.from;
  to_ = move.to;
  shownFor_ = 0.f;
  h->SetActive(true);
  if (engine::Scene* scene = engine().currentScene(); scene && !handSprite.empty())
    scene->ForEachObject(
        [&](engine::GameObject& o) {
          auto* image = o.GetComponent<engine::Image>();
          // Images directly under the hand are spared, so it does not blank itself.
          if (!image || image->sprite != handSprite || o.Parent() == h) return;
          quieted_.emplace_back(image, image->color.a);
          image->color.a = 0.f;
        },
        false);
  Follow();
  engine::Log::Event({{"kind", "hint"}, {"scene", sceneName}, {"tool", move.tool}, {"target", move.target}});
}

void GuideHand::Hide() {
  if (engine::GameObject* h = hand.Get(); h && h->activeSelf()) h->SetActive(false);
  for (auto& [image, alpha] : quieted_)
    if (engine::Image* i = image.Get()) i->color.a = alpha;
  quieted_.clear();
  from_ = {};
  to_ = {};
  pointing_ = false;
}

// A drag is shown as the hand gliding from the tool to its target, resting a
// moment at each end; a tap as the hand pressing on the button.
void GuideHand::Follow() {
  engine::GameObject* h = hand.Get();
  engine::GameObject* from = from_.Get();
  if (!h || !from) return;
  // Runs from 0 to 1 over each stroke and then starts again.
  const float phase = std::fmod(shownFor_, kStroke) / kStroke;
  engine::GameObject* to = to_.Get();
  if (to && to != from) {
    // The hand rests on the tool up to phase 0.15 and on the target from 0.8. At 0.475 the glide
    // is 0.5, halfway between them.
    const float glide = std::clamp((phase - 0.15f) / 0.65f, 0.f, 1.f);
    const float k = engine::Evaluate(engine::Ease::InOutQuad, glide);
    const engine::Vec3 a = from->Position(), b = to->Position();
    h->SetPosition(a + (b - a) * k);
    h->localScale = {1, 1, 1};
  } else {
    h->SetPosition(from->Position());
    // The hand shrinks to 0.85 at phase 0.25, is back to 1 at 0.5 and rests for the second half.
    const float press = phase < 0.5f ? 1.f - 0.15f * std::sin(phase * 2.f * 3.14159265f) : 1.f;
    h->localScale = {press, press, 1};
  }
}

}  // namespace game
