#include "game/interaction/tap_to_place.h"

#include <algorithm>
#include <cmath>

#include "engine/engine.h"
#include "engine/pointer_input.h"
#include "game/core/services.h"
#include "game/core/sfx_vfx_manager.h"

namespace game {
namespace {

// The glow is a little larger than the tool it rings, and never too small
// to see around a thin one.
constexpr float kGlowOverTool = 1.3f;
constexpr float kGlowMinSide = 200.f;  // canvas units
constexpr float kGlowMaxSide = 640.f;

void PlayPickSound() {
  SFX_VFXManager* sfx = SFX_VFXManager::instance.Get();
  if (!sfx || sfx->list_pickup_sounds.empty()) return;
  // The tool's own touch may have sounded its pick-up already; one is enough.
  for (const auto& clip : sfx->list_pickup_sounds)
    if (sfx->IsPlaying(clip)) return;
  // Always the first clip: a random pick would draw from the game's one
  // random sequence, and the game after the pick would not go as after a
  // finger's drag.
  sfx->PlaySound(sfx->list_pickup_sounds.front(), false);
}

}  // namespace

bool TapToPlaceOn() { return ReadStoredKey(kTapToPlaceKey) == 1; }
void SetTapToPlace(bool on) { WriteStoredKey(kTapToPlaceKey, on ? 1 : 0); }

void TapToPlaceAssist::OnSceneStart() {
  Apply();
  if (engine::GameObject* g = glow.Get()) g->SetActive(false);
}

void TapToPlaceAssist::Apply() {
  if (auto* input = engine().FindSystem<engine::PointerInput>()) input->tapToPlace = TapToPlaceOn();
}

void TapToPlaceAssist::OnUpdate(float) {
  // Read every frame: a script's stored-key line or the settings switch
  // takes effect at once.
  Apply();
  const auto* input = engine().FindSystem<engine::PointerInput>();
  // A tool that stays in hand after its carry is not picked up again.
  engine::GameObject* held = input ? input->AssistHolds() : nullptr;
  if (held && held != picked_.Get()) PlayPickSound();
  picked_ = held;
  Follow(input ? input->Picked() : nullptr);
}

void TapToPlaceAssist::Follow(engine::GameObject* picked) {
  engine::GameObject* g = glow.Get();
  if (!g) return;
  g->SetActive(picked != nullptr);
  if (!picked) return;
  const engine::Vec3 at = picked->Position();
  g->SetPosition({at.x, at.y, g->Position().z});
  // The picked tool's larger side in world units, in the glow's canvas units.
  const engine::Vec3 toolScale = picked->LossyScale();
  const float side = std::max(std::abs(picked->size.x * toolScale.x), std::abs(picked->size.y * toolScale.y));
  const engine::GameObject* parent = g->Parent();
  const float perUnit = parent ? std::abs(parent->LossyScale().x) : 1.f;
  if (!(perUnit > 0.f)) return;
  const float s = std::clamp(side / perUnit * kGlowOverTool, kGlowMinSide, kGlowMaxSide);
  g->size = {s, s};
  for (size_t i = 0; i < g->ChildCount(); ++i) g->Child(i)->size = {s, s};
}

void TapToPlaceAssist::DescribeFields(engine::Fields& f) { f.Add("glow", glow); }

}  // namespace game
