#include "scenes/hospital_room_parts.h"

#include <algorithm>

#include "engine/animation_controller.h"
#include "engine/particles.h"
#include "engine/trigger_area.h"
#include "engine/ui_image.h"
#include "scenes/boy_hospital_scene.h"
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

engine::TriggerArea* AddTrigger(GameObject* o, Vec2 size, Vec2 offset, float grow) {
  auto* area = o->AddComponent<engine::TriggerArea>();
  area->sizeOverride = size;
  area->offset = offset;
  area->scale = {grow, grow};
  return area;
}

GameObject* Holder(GameObject* room, const std::string& name) {
  GameObject* holder = Picture(room, name, "tool_holder.svg", {}, {kHolderSide, kHolderSide});
  holder->AddComponent<EdgeAnchor>(Vec2{1, 0}, kTrayFromRightEdge);
  holder->SetActive(false);
  return holder;
}

Vec2 PicturePoint(float x, float y, float side) {
  const float k = side / 512.f;
  return {(x - 256.f) * k, (256.f - y) * k};
}

engine::AnimationController* PlungerPush(GameObject* plunger) {
  auto* anim = plunger->AddComponent<engine::AnimationController>();
  // About 80 picture units along the needle, down and to the left.
  const float reach = 80.f * kToolSide / 512.f * 0.71f;
  anim->AddState({.name = "push",
                  .motion =
                      [reach](float t) {
                        engine::PoseOffset off;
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

engine::ParticleEffect* Burst(GameObject* parent, const std::string& name, engine::ParticleKind kind, Vec2 at,
                              float angle) {
  GameObject* o = Place(parent, name, at);
  auto* effect = o->AddComponent<engine::ParticleEffect>(kind);
  effect->settings.unit = kCanvasUnit;
  effect->settings.angle = angle;
  return effect;
}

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
  burst->maxParticles = 300;
  auto* popper = cone->AddComponent<PopperCone>();
  popper->effect = burst;
  return popper;
}

}  // namespace scenes::hospital_parts
