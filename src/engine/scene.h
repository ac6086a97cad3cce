#pragma once
// A scene owns its root objects. Scenes are made by builders named in one table
// (SceneTable) and loaded by name at the end of a frame.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/object.h"

namespace engine {

class Scene {
 public:
  Scene(Engine& engine, std::string name);
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  const std::string& name() const { return name_; }
  Engine& engine() const { return *engine_; }

  GameObject* CreateObject(std::string name);
  const std::vector<std::unique_ptr<GameObject>>& Roots() const { return roots_; }
  // A root by name or a path "root/child/..."; null if none.
  GameObject* Find(std::string_view path) const;
  // Depth-first walk over every live object, in draw order (parents first,
  // earlier siblings first).
  void ForEachObject(const std::function<void(GameObject&)>& fn, bool includeInactive = true) const;

 private:
  friend class GameObject;
  friend class Engine;
  std::unique_ptr<GameObject> Take(GameObject* root);
  void Adopt(std::unique_ptr<GameObject> root);
  void DestroyAll();
  void FreeDestroyed();

  Engine* engine_;
  std::string name_;
  std::vector<std::unique_ptr<GameObject>> roots_;
};

using SceneBuilder = std::function<void(Scene&)>;

// The one table from scene name to builder.
class SceneTable {
 public:
  void Add(std::string name, SceneBuilder builder) { builders_[std::move(name)] = std::move(builder); }
  // Work a scene's build would do that can be done ahead, a short step at a
  // time, while a loading screen heads to it; a step returns true once
  // nothing is left.
  void AddAhead(std::string name, std::function<bool()> step) { ahead_[std::move(name)] = std::move(step); }
  // One step ahead for `name`; true when it has nothing (left) to do.
  bool StepAhead(const std::string& name) {
    auto it = ahead_.find(name);
    return it == ahead_.end() || it->second();
  }
  const SceneBuilder* Find(const std::string& name) const {
    auto it = builders_.find(name);
    return it == builders_.end() ? nullptr : &it->second;
  }
  std::vector<std::string> Names() const {
    std::vector<std::string> out;
    for (const auto& [name, b] : builders_) out.push_back(name);
    return out;
  }

 private:
  std::map<std::string, SceneBuilder> builders_;
  std::map<std::string, std::function<bool()>> ahead_;
};

// The shared "register as `instance` unless a live one exists, else destroy
// self" rule of every per-scene singleton. Returns true if `self` registered.
template <class T>
bool RegisterInstance(Ref<T>& instance, T* self) {
  T* current = instance.Get();
  if (current && current != self) {
    self->gameObject()->Destroy();
    return false;
  }
  instance = self;
  return true;
}

}  // namespace engine
