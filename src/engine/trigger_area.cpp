/*
 * Gives trigger areas their box in the world, tests two turned boxes for overlap and searches the
 * object tree for a wanted area. An area registers with TriggerWorld when enabled and unregisters
 * when disabled, destroyed or destructed.
 */
#include "engine/trigger_area.h"

#include <cmath>

#include "engine/engine.h"
#include "engine/trigger_world.h"

namespace engine {

// `u` and `v` are the half sides turned by the box's angle. Unturned at the origin with half (2,
// 1), the corners are (-2, -1), (2, -1), (2, 1) and (-2, 1).
std::array<Vec2, 4> OrientedBox::Corners() const {
  const Vec2 u{cos * half.x, sin * half.x};
  const Vec2 v{-sin * half.y, cos * half.y};
  return {center - u - v, center + u - v, center + u + v, center - u + v};
}

bool BoxesOverlap(const OrientedBox& a, const OrientedBox& b) {
  // Separating axis test: two rectangles are apart exactly when a gap shows along a side direction
  // of one of them, so four axes are enough. Boxes that just touch count as overlapping.
  const Vec2 d = b.center - a.center;
  // |cos| and |sin| of the angle between the boxes: how far each box reaches
  // along the other's axes.
  const float c = std::fabs(a.cos * b.cos + a.sin * b.sin);
  const float s = std::fabs(a.cos * b.sin - a.sin * b.cos);
  const float dAu = std::fabs(d.x * a.cos + d.y * a.sin);
  const float dAv = std::fabs(-d.x * a.sin + d.y * a.cos);
  const float dBu = std::fabs(d.x * b.cos + d.y * b.sin);
  const float dBv = std::fabs(-d.x * b.sin + d.y * b.cos);
  return dAu <= a.half.x + b.half.x * c + b.half.y * s && dAv <= a.half.y + b.half.x * s + b.half.y * c &&
         dBu <= b.half.x + a.half.x * c + a.half.y * s && dBv <= b.half.y + a.half.x * s + a.half.y * c;
}

namespace {

bool AreaIn(const GameObject& o, const std::function<bool(const TriggerArea&)>& wanted) {
  // An inactive object rules out its whole subtree.
  if (!o.activeInHierarchy()) return false;
  for (const TriggerArea* a : o.GetComponents<TriggerArea>())
    if (a->enabled() && wanted(*a)) return true;
  for (size_t i = 0; i < o.ChildCount(); ++i)
    if (const GameObject* c = o.Child(i); c && AreaIn(*c, wanted)) return true;
  return false;
}

}  // namespace

bool AreaAround(const GameObject& object, const std::function<bool(const TriggerArea&)>& wanted) {
  if (AreaIn(object, wanted)) return true;
  // Of the ancestors only their own areas count; their other children are not searched.
  for (const GameObject* o = object.Parent(); o; o = o->Parent())
    for (const TriggerArea* a : o->GetComponents<TriggerArea>())
      if (a->enabled() && o->activeInHierarchy() && wanted(*a)) return true;
  return false;
}

TriggerArea::~TriggerArea() {
  // Covers an area freed while still registered, so the world is not left with a dangling pointer.
  if (world_) world_->Unregister(this);
}

void TriggerArea::OnEnabled() { engine().System<TriggerWorld>().Register(this); }

void TriggerArea::OnDisabled() {
  if (world_) world_->Unregister(this);
}

void TriggerArea::OnDestroyed() {
  if (world_) world_->Unregister(this);
}

OrientedBox TriggerArea::WorldBox() const {
  // Works on a copy of the angle cache, so this const call leaves the member as it was.
  AngleCache scratch = angle_;
  return TriggerWorld::BoxOf(*this, scratch);
}

}  // namespace engine
