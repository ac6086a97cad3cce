#pragma once
// The runtime: one frame is Engine::Tick(unscaledDt), in this order:
//   1. input systems dispatch queued pointer events,
//   2. fixed physics steps of 0.02 s on scaled time,
//   3. OnUpdate of every active component,
//   4. timed routines and delayed calls that are due,
//   5. tweens,
//   6. destroyed objects are freed and a requested scene load happens.
// Components that were created get OnCreated before the next phase runs, and
// OnSceneStart before their first update.
#include <map>
#include <memory>
#include <random>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/clock.h"
#include "engine/object.h"
#include "engine/scene.h"
#include "engine/scheduler.h"
#include "engine/tween.h"

namespace engine {

// A service of the engine that takes part in the frame (pointer input, trigger
// areas, audio). Created on first use through Engine::System<T>().
class FrameSystem {
 public:
  virtual ~FrameSystem() = default;
  virtual void OnInput(Engine&) {}
  virtual void OnFixedStep(Engine&, float /*step*/) {}
  virtual void OnLateFrame(Engine&) {}
  // The current scene is about to be torn down.
  virtual void OnSceneUnloading(Engine&) {}
};

class Engine {
 public:
  explicit Engine(SceneTable scenes = {}, uint32_t seed = 1);
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  void Tick(float unscaledDt);

  Clock& clock() { return clock_; }
  const Clock& clock() const { return clock_; }
  Tweens& tweens() { return tweens_; }
  Scheduler& scheduler() { return scheduler_; }
  std::mt19937& random() { return random_; }
  // Uniform in [lo, hi].
  float RandomRange(float lo, float hi);
  int RandomInt(int lo, int hiExclusive);

  // Scaled time "now": inside a routine step or a tween callback this is the
  // moment that step was due, which may lie inside the current frame.
  double Now() const;

  // --- Scenes -------------------------------------------------------------------
  SceneTable& sceneTable() { return scenes_; }
  Scene* currentScene() const { return current_.get(); }
  // Loads `name` at the end of this frame. An unknown name is logged and the
  // current scene goes on.
  void LoadScene(const std::string& name);
  // Loads at once (tests and the app's first scene). Returns false if unknown.
  bool LoadSceneNow(const std::string& name);
  const std::string& pendingScene() const { return pendingScene_; }
  // Moves a root object into the scene that survives scene changes.
  void DontDestroyOnLoad(GameObject* object);
  Scene& persistentScene() { return *persistent_; }

  template <class T>
  T* FindObjectOfType(bool includeInactive = false) const {
    for (Scene* s : {current_.get(), persistent_.get()}) {
      if (!s) continue;
      for (const auto& root : s->Roots())
        if (!root->IsDestroyed())
          if (T* t = root->GetComponentInChildren<T>(includeInactive)) return t;
    }
    return nullptr;
  }
  // First object with this name in the current scene, then the persistent one.
  GameObject* FindObject(std::string_view name, bool includeInactive = true) const;

  // --- Systems --------------------------------------------------------------------
  template <class T>
  T& System() {
    auto it = systems_.find(std::type_index(typeid(T)));
    if (it != systems_.end()) return static_cast<T&>(*it->second);
    auto sys = std::make_unique<T>(*this);
    T& ref = *sys;
    systemOrder_.push_back(sys.get());
    systems_.emplace(std::type_index(typeid(T)), std::move(sys));
    return ref;
  }
  template <class T>
  T* FindSystem() const {
    auto it = systems_.find(std::type_index(typeid(T)));
    return it == systems_.end() ? nullptr : static_cast<T*>(it->second.get());
  }

  // --- App lifecycle ----------------------------------------------------------------
  // Something changed which components are live or in what order they run
  // (activation, enabling, parents, sibling order, new components, scene
  // moves): the cached walk lists are rebuilt on next use.
  void NoteTreeChanged() { ++treeEpoch_; }

  void NotifyAppPaused();
  void NotifyAppResumed();

  // --- Internal, called by objects -----------------------------------------------------
  void QueueCreated(Component* c);
  void QueueDestroyed();
  void PushVirtualNow(double t);
  void PopVirtualNow();

 private:
  void FlushCreated();
  void StartPending();
  void RunUpdates(float dt);
  void FreeDestroyed();
  void DoLoad(const std::string& name);
  template <class Fn>
  void ForEachComponent(Fn&& fn);

  Clock clock_;
  Scheduler scheduler_;
  Tweens tweens_;
  SceneTable scenes_;
  std::unique_ptr<Scene> current_;
  std::unique_ptr<Scene> persistent_;
  std::string pendingScene_;
  std::vector<Ref<Component>> createdQueue_;
  std::vector<Ref<Component>> startQueue_;
  std::map<std::type_index, std::unique_ptr<FrameSystem>> systems_;
  std::vector<FrameSystem*> systemOrder_;
  std::vector<double> virtualNow_;
  std::mt19937 random_;
  bool destroyPending_ = false;
  // Headless levels run thousands of frames a second: the per-frame walks
  // only redo their work after the tree changed.
  uint64_t treeEpoch_ = 1;
  uint64_t waitingEpoch_ = 0;  // the epoch at which startQueue_ was last found all waiting
  size_t waitingCount_ = 0;
  uint64_t updateEpoch_ = 0;
  std::vector<Ref<Component>> updateList_;
};

}  // namespace engine
