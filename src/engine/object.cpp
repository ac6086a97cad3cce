/*
 * Keeps the object tree and the live state of its components. World position, rotation and scale
 * are not stored but worked out from the local values up the parent chain, so a change to a parent
 * shows at once. Changes of activity, enabled flag or parent lead to RefreshLiveState, which
 * compares each component with the state it was last told and calls the hooks on a difference.
 * Destruction runs the disabled hooks, then marks, then queues with the engine; marking frees
 * nothing.
 */
#include "engine/object.h"

#include <algorithm>
#include <cmath>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/scene.h"

namespace engine {

// --- Component ------------------------------------------------------------------

Component::~Component() = default;

void Component::OnOverlapBegin(TriggerArea&) {
  // The flag is tested first, so the shared count rises once per component and not on each
  // overlap.
  if (!deafToBegin_) ++overlapHearingEdits_;
  deafToBegin_ = true;
}

void Component::OnOverlapStay(TriggerArea&) {
  if (!deafToStay_) ++overlapHearingEdits_;
  deafToStay_ = true;
}

// Needs an owner, which Attach sets after construction, so a component's constructor can't call
// this or the routine and invoke methods built on it.
Engine& Component::engine() const { return owner_->engine(); }

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  // Without an owner, as in a constructor, only the flag changes; there is no live state to
  // refresh yet.
  if (owner_) owner_->RefreshLiveState();
}

bool Component::IsActiveAndEnabled() const {
  return enabled_ && !IsDestroyed() && owner_ && owner_->activeInHierarchy();
}

void Component::Destroy() {
  if (IsDestroyed()) return;
  if (owner_) owner_->engine().NoteTreeChanged();
  if (wasLive_) {
    // Cleared before the hook, so a Destroy from inside OnDisabled does not call it again. The
    // marking comes afterwards, so handles to this component still resolve during the hook.
    wasLive_ = false;
    OnDisabled();
  }
  MarkDestroyed();
  engine().QueueDestroyed();
}

void Component::StartRoutine(Routine routine) { engine().scheduler().Start(this, std::move(routine)); }

void Component::Invoke(float delaySeconds, std::function<void()> call) {
  engine().scheduler().Invoke(this, delaySeconds, std::move(call));
}

void Component::StopAllRoutines() { engine().scheduler().StopRoutines(this); }
void Component::CancelInvokes() { engine().scheduler().CancelInvokes(this); }

// --- GameObject ---------------------------------------------------------------------

GameObject::GameObject(Engine& engine, std::string n) : name(std::move(n)), engine_(&engine) {}

GameObject::~GameObject() {
  // Children and components go first, while their owner still exists.
  children_.clear();
  if (!components_.empty()) ++componentListEdits_;
  components_.clear();
}

GameObject* GameObject::Child(size_t index) const {
  if (index >= children_.size()) {
    Log::Line("GameObject '" + name + "': no child at index " + std::to_string(index) + " (it has " +
              std::to_string(children_.size()) + ")");
    return nullptr;
  }
  return children_[index].get();
}

GameObject* GameObject::Find(std::string_view path) const {
  const GameObject* at = this;
  // Each pass takes one name off the path and goes down a level: "a/b" looks for "a" here, then
  // "b" under it. The first child with the name is taken without backtracking, so a second "a" is
  // not tried. Inactive children are found too.
  while (!path.empty() && at) {
    const size_t slash = path.find('/');
    const std::string_view part = path.substr(0, slash);
    const GameObject* next = nullptr;
    for (const auto& c : at->children_)
      if (!c->IsDestroyed() && c->name == part) {
        next = c.get();
        break;
      }
    at = next;
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  // The search is still at this object only when the path was empty, which counts as not found.
  return const_cast<GameObject*>(at == this ? nullptr : at);
}

GameObject* GameObject::CreateChild(std::string childName) {
  auto child = std::make_unique<GameObject>(*engine_, std::move(childName));
  GameObject* raw = child.get();
  raw->parent_ = this;
  raw->scene_ = scene_;
  children_.push_back(std::move(child));
  return raw;
}

// The caller receives ownership: dropping the result deletes the object with everything under it.
// In the parent branch scene_ stays set, and SetParent uses it to choose where a new root goes.
std::unique_ptr<GameObject> GameObject::Detach() {
  if (parent_) {
    auto& siblings = parent_->children_;
    auto it = std::find_if(siblings.begin(), siblings.end(), [&](const auto& p) { return p.get() == this; });
    std::unique_ptr<GameObject> self = std::move(*it);
    siblings.erase(it);
    parent_ = nullptr;
    return self;
  }
  return scene_ ? scene_->Take(this) : nullptr;
}

void GameObject::SetParent(GameObject* newParent, bool keepWorld) {
  if (newParent == parent_ && newParent) {
    SetAsLastSibling();
    return;
  }
  // The walk starts at the new parent itself, so making an object its own parent is refused too. A
  // cycle would leave the subtree owning itself and the upward walks endless.
  for (GameObject* p = newParent; p; p = p->parent_)
    if (p == this) {
      Log::Line("GameObject '" + name + "': cannot become a child of its own descendant");
      return;
    }
  engine_->NoteTreeChanged();
  // Read before Detach, because these values are computed through the old parent. Without
  // keepWorld the local values stay and the object shifts with its new parent.
  const Vec3 worldPos = Position();
  const Vec3 worldRot = EulerAngles();
  const Vec3 worldScale = LossyScale();
  const bool wasActive = activeInHierarchy();
  std::unique_ptr<GameObject> self = Detach();
  if (!self) return;
  if (newParent) {
    parent_ = newParent;
    newParent->children_.push_back(std::move(self));
    SetSceneTree(newParent->scene_);
  } else {
    Scene* target = scene_ ? scene_ : engine_->currentScene();
    target->Adopt(std::move(self));
  }
  if (keepWorld) {
    SetLossyScale(worldScale);
    SetEulerAngles(worldRot);
    SetPosition(worldPos);
  }
  if (wasActive != activeInHierarchy()) RefreshLiveState();
}

void GameObject::SetSceneTree(Scene* s) {
  scene_ = s;
  for (auto& c : children_) c->SetSceneTree(s);
}

int GameObject::SiblingIndex() const {
  // Roots have no parent list, so their order is that of the scene's root list; a root must have
  // its scene set here.
  const auto& siblings = parent_ ? parent_->children_ : scene_->roots_;
  for (size_t i = 0; i < siblings.size(); ++i)
    if (siblings[i].get() == this) return static_cast<int>(i);
  return -1;
}

void GameObject::SetSiblingIndex(int index) {
  auto& siblings = parent_ ? parent_->children_ : scene_->roots_;
  const int from = SiblingIndex();
  if (from < 0) return;
  // The index counts positions after the removal: in A, B, C, moving A to 1 gives B, A, C. The
  // clamp to size - 1 is then the end of the shortened list, which is how SetAsLastSibling's huge
  // index works.
  index = std::clamp(index, 0, static_cast<int>(siblings.size()) - 1);
  engine_->NoteTreeChanged();
  auto self = std::move(siblings[from]);
  siblings.erase(siblings.begin() + from);
  siblings.insert(siblings.begin() + index, std::move(self));
}

void GameObject::SetAsLastSibling() { SetSiblingIndex(1 << 30); }
void GameObject::SetAsFirstSibling() { SetSiblingIndex(0); }

bool GameObject::activeInHierarchy() const {
  for (const GameObject* o = this; o; o = o->parent_)
    if (!o->activeSelf_ || o->IsDestroyed()) return false;
  return true;
}

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  RefreshLiveState();
}

void GameObject::RefreshLiveState() {
  engine_->NoteTreeChanged();
  const bool objectLive = activeInHierarchy();
  // Copy: a hook may add components.
  std::vector<Component*> comps;
  for (auto& c : components_) comps.push_back(c.get());
  for (Component* c : comps) {
    // A component destroyed by an earlier hook is passed over, and one whose OnCreated has not run
    // gets no enabled hook from here.
    if (c->IsDestroyed() || !c->created_) continue;
    const bool live = objectLive && c->enabled_;
    if (live == c->wasLive_) continue;
    // Stored before the hook runs, so a nested refresh compares against the new state and does not
    // repeat the same call.
    c->wasLive_ = live;
    if (live)
      c->OnEnabled();
    else
      c->OnDisabled();
  }
  // Copied for the same reason as the components: a hook may create or move children while the
  // loop runs.
  std::vector<GameObject*> kids;
  for (auto& k : children_) kids.push_back(k.get());
  for (GameObject* k : kids)
    if (!k->IsDestroyed()) k->RefreshLiveState();
}

// --- Transform --------------------------------------------------------------------------

namespace {
// Counter-clockwise with y up: (1, 0) turned by 90 degrees gives (0, 1).
Vec2 Rotate2(Vec2 v, float degrees) {
  const float r = degrees * kDegToRad;
  const float c = std::cos(r), s = std::sin(r);
  return {v.x * c - v.y * s, v.x * s + v.y * c};
}
// A zero scale can't be undone, so the result is 0 instead of an infinity or NaN that would spread
// through later positions.
float SafeDiv(float a, float b) { return b == 0.f ? 0.f : a / b; }
}  // namespace

// Scale, then turn, then move, then the same in the parent. Local (1, 0) with scale 2, a 90 degree
// turn and position (5, 0) goes to (2, 0), (0, 2) and (5, 2).
Vec2 GameObject::TransformPoint(Vec2 local) const {
  const Vec2 scaled{local.x * localScale.x, local.y * localScale.y};
  const Vec2 inParent = Rotate2(scaled, localEulerAngles.z) + localPosition.xy();
  return parent_ ? parent_->TransformPoint(inParent) : inParent;
}

// Undoes TransformPoint in reverse, outermost parent first: (5, 2) becomes (0, 2), (2, 0) and then
// (1, 0) again.
Vec2 GameObject::InverseTransformPoint(Vec2 world) const {
  const Vec2 inParent = parent_ ? parent_->InverseTransformPoint(world) : world;
  const Vec2 unrotated = Rotate2(inParent - localPosition.xy(), -localEulerAngles.z);
  return {SafeDiv(unrotated.x, localScale.x), SafeDiv(unrotated.y, localScale.y)};
}

Vec2 GameObject::ParentPoint(Vec2 local) const { return parent_ ? parent_->TransformPoint(local) : local; }

Vec3 GameObject::Position() const {
  const Vec2 p = ParentPoint(localPosition.xy());
  float z = localPosition.z;
  // Depth is a plain sum; parents' scale and rotation do not affect it.
  for (const GameObject* o = parent_; o; o = o->parent_) z += o->localPosition.z;
  return {p.x, p.y, z};
}

void GameObject::SetPosition(Vec3 world) {
  const Vec2 local = parent_ ? parent_->InverseTransformPoint(world.xy()) : world.xy();
  float parentZ = 0;
  for (const GameObject* o = parent_; o; o = o->parent_) parentZ += o->localPosition.z;
  // World z 5 under parents at z 1 and 2 is stored as local z 2.
  localPosition = {local.x, local.y, world.z - parentZ};
}

void GameObject::SetPositionX(float x) {
  Vec3 p = Position();
  p.x = x;
  SetPosition(p);
}

void GameObject::SetPositionY(float y) {
  Vec3 p = Position();
  p.y = y;
  SetPosition(p);
}

// Sums are not wrapped, so 200 under a parent at 200 reads 400, and SetEulerAngles subtracts the
// same way to match.
Vec3 GameObject::EulerAngles() const {
  Vec3 e = localEulerAngles;
  for (const GameObject* o = parent_; o; o = o->parent_) e += o->localEulerAngles;
  return e;
}

void GameObject::SetEulerAngles(Vec3 world) {
  const Vec3 parentAngles = parent_ ? parent_->EulerAngles() : Vec3{};
  localEulerAngles = world - parentAngles;
}

Vec3 GameObject::LossyScale() const {
  Vec3 s = localScale;
  for (const GameObject* o = parent_; o; o = o->parent_) {
    s.x *= o->localScale.x;
    s.y *= o->localScale.y;
    s.z *= o->localScale.z;
  }
  return s;
}

// World scale 2 under a parent scale of 4 stores 0.5. On an axis where the parents' scale is 0 the
// local scale becomes 0.
void GameObject::SetLossyScale(Vec3 world) {
  const Vec3 p = parent_ ? parent_->LossyScale() : Vec3{1, 1, 1};
  localScale = {SafeDiv(world.x, p.x), SafeDiv(world.y, p.y), SafeDiv(world.z, p.z)};
}

// --- Components and destruction ----------------------------------------------------------

void GameObject::Attach(std::unique_ptr<Component> c) {
  c->owner_ = this;
  Component* raw = c.get();
  components_.push_back(std::move(c));
  ++componentListEdits_;
  engine_->QueueCreated(raw);
}

void GameObject::Destroy() {
  if (IsDestroyed()) return;
  // Disabled hooks first, while the tree is still intact.
  const bool wasActive = activeSelf_;
  activeSelf_ = false;
  if (wasActive) RefreshLiveState();
  MarkDestroyedTree();
  engine_->QueueDestroyed();
}

// Calls no hooks. Children destroyed earlier are marked again, which changes nothing, since their
// slots are not released until their memory is freed.
void GameObject::MarkDestroyedTree() {
  MarkDestroyed();
  for (auto& c : components_)
    if (!c->IsDestroyed()) c->MarkDestroyed();
  for (auto& k : children_) k->MarkDestroyedTree();
}

}  // namespace engine
