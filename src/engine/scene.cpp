/*
 * Keeps the roots of a scene and looks up, walks and frees what hangs below them. Destruction has
 * two stages: a destroyed object is first only marked, and Find and the walk pass over it from
 * then on. FreeDestroyed later calls the OnDestroyed hooks and releases the memory. Take and Adopt
 * together move a root, with its ownership, from one scene to another.
 */
#include "engine/scene.h"

#include <algorithm>

#include "engine/engine.h"

namespace engine {
namespace {

// Goes through every component of the subtree, marked or not, since all of it goes away with `o`.
// Parents come before children.
void CallDestroyedHooks(GameObject& o) {
  for (const auto& c : o.Components()) c->OnDestroyed();
  for (const auto& k : o.Children()) CallDestroyedHooks(*k);
}

// Frees marked objects and components below `o` (o itself is live).
// True when it freed a component.
bool FreeBelow(GameObject& o, std::vector<std::unique_ptr<GameObject>>& children,
               std::vector<std::unique_ptr<Component>>& components) {
  // All hooks run before anything is erased, so a hook can still reach its marked siblings.
  for (auto& c : components)
    if (c->IsDestroyed()) c->OnDestroyed();
  const bool freed = std::erase_if(components, [](const auto& c) { return c->IsDestroyed(); }) > 0;
  for (auto& k : children)
    if (k->IsDestroyed()) CallDestroyedHooks(*k);
  std::erase_if(children, [](const auto& k) { return k->IsDestroyed(); });
  (void)o;
  return freed;
}

void Walk(const GameObject& o, const std::function<void(GameObject&)>& fn, bool includeInactive) {
  // Returning here cuts off the whole subtree: live children of a skipped object are not visited
  // either.
  if (o.IsDestroyed() || (!includeInactive && !o.activeSelf())) return;
  fn(const_cast<GameObject&>(o));
  // Index loop: fn may add children.
  for (size_t i = 0; i < o.Children().size(); ++i) Walk(*o.Children()[i], fn, includeInactive);
}

}  // namespace

Scene::Scene(Engine& engine, std::string name) : engine_(&engine), name_(std::move(name)) {}

Scene::~Scene() { roots_.clear(); }

GameObject* Scene::CreateObject(std::string objectName) {
  auto o = std::make_unique<GameObject>(*engine_, std::move(objectName));
  GameObject* raw = o.get();
  raw->scene_ = this;
  roots_.push_back(std::move(o));
  return raw;
}

GameObject* Scene::Find(std::string_view path) const {
  const size_t slash = path.find('/');
  // Without a slash, substr(0, npos) is the whole path. "a/b/c" splits into "a" and "b/c".
  const std::string_view first = path.substr(0, slash);
  for (const auto& r : roots_) {
    if (r->IsDestroyed() || r->name != first) continue;
    if (slash == std::string_view::npos) return r.get();
    // Root names may repeat: when the rest of the path fails under one root, the next root of that
    // name is tried.
    if (GameObject* found = r->Find(path.substr(slash + 1))) return found;
  }
  return nullptr;
}

void Scene::ForEachObject(const std::function<void(GameObject&)>& fn, bool includeInactive) const {
  for (size_t i = 0; i < roots_.size(); ++i) Walk(*roots_[i], fn, includeInactive);
}

std::unique_ptr<GameObject> Scene::Take(GameObject* root) {
  auto it = std::find_if(roots_.begin(), roots_.end(), [&](const auto& p) { return p.get() == root; });
  // Null when `root` is not a root of this scene; the list is then unchanged.
  if (it == roots_.end()) return nullptr;
  auto out = std::move(*it);
  roots_.erase(it);
  return out;
}

void Scene::Adopt(std::unique_ptr<GameObject> root) {
  root->parent_ = nullptr;
  root->SetSceneTree(this);
  roots_.push_back(std::move(root));
}

void Scene::DestroyAll() {
  for (auto& r : roots_) r->Destroy();
}

void Scene::FreeDestroyed() {
  std::function<void(GameObject&)> sweep = [&](GameObject& o) {
    // The counter moves only when a component was erased from a surviving object.
    if (FreeBelow(o, o.children_, o.components_)) ++GameObject::componentListEdits_;
    for (auto& k : o.children_) sweep(*k);
  };
  // Marked roots go first, so the sweep starts from live objects only, as FreeBelow requires.
  for (auto& r : roots_)
    if (r->IsDestroyed()) CallDestroyedHooks(*r);
  std::erase_if(roots_, [](const auto& r) { return r->IsDestroyed(); });
  for (auto& r : roots_) sweep(*r);
}

}  // namespace engine
