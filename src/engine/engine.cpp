/*
 * Drives the frame: Tick advances the clock, then runs systems, component updates, routines and
 * tweens in a fixed order, and frees objects and changes scenes last. New components pass through
 * two queues, createdQueue_ for OnCreated and then startQueue_ for OnSceneStart, and are updated
 * only once started. The queues and walk lists hold Refs, so a component may die while it is
 * listed. treeEpoch_ tells the cached lists when to look again, so changes to the tree must go
 * through NoteTreeChanged.
 */
#include "engine/engine.h"

#include <algorithm>

#include "engine/log.h"

namespace engine {

Engine::Engine(SceneTable scenes, uint32_t seed)
    : scheduler_(*this), tweens_(*this), scenes_(std::move(scenes)), random_(seed) {
  // Lives as long as the engine, so the frame code uses persistent_ without a null test.
  persistent_ = std::make_unique<Scene>(*this, "DontDestroyOnLoad");
}

Engine::~Engine() {
  // Routines may hold handles into the scenes; end them first.
  tweens_.Clear();
  // Scenes go before the systems, so components being torn down can still reach a system.
  current_.reset();
  persistent_.reset();
  systems_.clear();
}

float Engine::RandomRange(float lo, float hi) {
  // Written as a negation so that a NaN bound also returns lo; the distribution requires ordered
  // bounds.
  if (!(hi > lo)) return lo;
  return std::uniform_real_distribution<float>(lo, hi)(random_);
}

int Engine::RandomInt(int lo, int hiExclusive) {
  if (hiExclusive <= lo) return lo;
  // The distribution includes both ends, hence the - 1: RandomInt(0, 3) gives 0, 1 or 2.
  return std::uniform_int_distribution<int>(lo, hiExclusive - 1)(random_);
}

// The innermost pushed time wins, so nested steps work. Every push needs its pop, as popping an
// empty stack is undefined.
double Engine::Now() const { return virtualNow_.empty() ? clock_.time() : virtualNow_.back(); }
void Engine::PushVirtualNow(double t) { virtualNow_.push_back(t); }
void Engine::PopVirtualNow() { virtualNow_.pop_back(); }

void Engine::QueueCreated(Component* c) {
  createdQueue_.emplace_back(c);
  NoteTreeChanged();
}
void Engine::QueueDestroyed() { destroyPending_ = true; }

void Engine::FlushCreated() {
  // OnCreated may create more components; they are handled in the same flush.
  while (!createdQueue_.empty()) {
    // Moved out first, because OnCreated may append to createdQueue_ and would upset a loop over
    // it.
    auto batch = std::move(createdQueue_);
    createdQueue_.clear();
    for (auto& ref : batch) {
      Component* c = ref.Get();
      if (!c || c->created_) continue;
      // Set before the call, so a second entry for the same component does nothing.
      c->created_ = true;
      c->OnCreated();
      startQueue_.emplace_back(c);
      // OnCreated may have destroyed or disabled the component, and wasLive_ keeps OnEnabled from
      // being sent twice.
      if (!c->IsDestroyed() && c->IsActiveAndEnabled() && !c->wasLive_) {
        c->wasLive_ = true;
        c->OnEnabled();
      }
    }
  }
}

void Engine::StartPending() {
  FlushCreated();
  if (startQueue_.empty()) return;
  // Nothing new and nothing switched on since every one of them was found
  // waiting: none can start yet.
  if (startQueue_.size() == waitingCount_ && waitingEpoch_ == treeEpoch_) return;
  // Taken before the starts: each one bumps treeEpoch_, so the early return above can only follow
  // a pass that started nothing.
  const uint64_t scannedAt = treeEpoch_;
  auto queue = std::move(startQueue_);
  startQueue_.clear();
  std::vector<Ref<Component>> waiting;
  for (auto& ref : queue) {
    Component* c = ref.Get();
    if (!c) continue;
    if (!c->IsActiveAndEnabled()) {
      waiting.push_back(ref);  // starts when it first becomes active
      continue;
    }
    c->started_ = true;
    NoteTreeChanged();
    c->OnSceneStart();
    // Components made by this start get OnCreated now and join startQueue_, to be started by the
    // next StartPending.
    FlushCreated();
  }
  const size_t stillWaiting = waiting.size();
  // Components created during the starts are already queued behind.
  waiting.insert(waiting.end(), startQueue_.begin(), startQueue_.end());
  startQueue_ = std::move(waiting);
  // A start that switched something on bumped the epoch, so the next call looks again.
  waitingCount_ = stillWaiting == startQueue_.size() ? stillWaiting : 0;
  waitingEpoch_ = waitingCount_ ? scannedAt : 0;
}

template <class Fn>
void Engine::ForEachComponent(Fn&& fn) {
  // Collected before any call, because fn may change the tree during the walk; each entry is
  // tested again before its turn.
  std::vector<Ref<Component>> list;
  for (Scene* s : {current_.get(), persistent_.get()}) {
    if (!s) continue;
    s->ForEachObject(
        [&](GameObject& o) {
          for (const auto& c : o.Components())
            if (c->started_ && c->IsActiveAndEnabled()) list.emplace_back(c.get());
        },
        false);
  }
  for (auto& ref : list)
    if (Component* c = ref.Get(); c && c->IsActiveAndEnabled()) fn(*c);
}

void Engine::RunUpdates(float dt) {
  // The live components in tree order, walked afresh only after a change.
  if (updateEpoch_ != treeEpoch_) {
    updateList_.clear();
    for (Scene* s : {current_.get(), persistent_.get()}) {
      if (!s) continue;
      s->ForEachObject(
          [&](GameObject& o) {
            for (const auto& c : o.Components())
              if (c->started_ && c->IsActiveAndEnabled()) updateList_.emplace_back(c.get());
          },
          false);
    }
    updateEpoch_ = treeEpoch_;
  }
  // Nothing below rebuilds the list, so it can be walked as it stands; while
  // the tree is unchanged every entry is known to be live.
  for (const auto& ref : updateList_) {
    // After an update changes the tree, the remaining entries are tested one by one; components
    // that became live wait for the next rebuild.
    Component* c = ref.Get();
    if (c && (updateEpoch_ == treeEpoch_ || c->IsActiveAndEnabled())) c->OnUpdate(dt);
  }
}

void Engine::NotifyAppPaused() {
  ForEachComponent([](Component& c) { c.OnAppPaused(); });
}

void Engine::NotifyAppResumed() {
  ForEachComponent([](Component& c) { c.OnAppResumed(); });
}

void Engine::Tick(float unscaledDt) {
  const int steps = clock_.BeginFrame(unscaledDt);
  StartPending();

  for (FrameSystem* s : systemOrder_) s->OnInput(*this);
  FlushCreated();

  for (int i = 0; i < steps; ++i) {
    for (FrameSystem* s : systemOrder_) s->OnFixedStep(*this, Clock::kFixedStep);
    FlushCreated();
  }

  // Second pass, so that components made by input or physics start before this frame's updates.
  StartPending();
  RunUpdates(clock_.deltaTime());
  FlushCreated();

  // Routines get the absolute scaled time, tweens only the frame's share of it; both stand still
  // at time scale 0.
  scheduler_.Advance(clock_.time());
  FlushCreated();

  tweens_.Advance(clock_.deltaTime());
  FlushCreated();

  for (FrameSystem* s : systemOrder_) s->OnLateFrame(*this);

  FreeDestroyed();
  if (!pendingScene_.empty()) {
    // Emptied before loading, so a LoadScene call made while the new scene is built survives to
    // the next frame.
    std::string name = std::move(pendingScene_);
    pendingScene_.clear();
    DoLoad(name);
  }
}

void Engine::FreeDestroyed() {
  if (!destroyPending_) return;
  // Lowered first, so that a destruction requested during the freeing is kept for the next frame.
  destroyPending_ = false;
  if (current_) current_->FreeDestroyed();
  persistent_->FreeDestroyed();
  scheduler_.Purge();
}

void Engine::LoadScene(const std::string& name) {
  Log::Event({{"kind", "scene-request"}, {"name", name}});
  if (!scenes_.Find(name)) {
    Log::Line("Engine: there is no scene named '" + name + "'; staying in the current scene");
    return;
  }
  // The last valid request in a frame wins.
  pendingScene_ = name;
}

bool Engine::LoadSceneNow(const std::string& name) {
  if (!scenes_.Find(name)) {
    Log::Event({{"kind", "scene-request"}, {"name", name}});
    Log::Line("Engine: there is no scene named '" + name + "'; staying in the current scene");
    return false;
  }
  // The old scene is gone when this returns, and with it every pointer into it.
  DoLoad(name);
  return true;
}

void Engine::DoLoad(const std::string& name) {
  const SceneBuilder* builder = scenes_.Find(name);
  if (!builder) return;
  // Systems hear of the change while the old objects still exist.
  for (FrameSystem* s : systemOrder_) s->OnSceneUnloading(*this);
  if (current_) {
    current_->DestroyAll();
    current_->FreeDestroyed();
  }
  persistent_->FreeDestroyed();
  current_ = std::make_unique<Scene>(*this, name);
  scheduler_.Purge();
  // Objects made from here on belong to the new scene.
  (*builder)(*current_);
  // OnCreated runs here, but OnSceneStart waits for the next Tick.
  FlushCreated();
  Log::Event({{"kind", "scene"}, {"name", name}});
}

void Engine::DontDestroyOnLoad(GameObject* object) {
  if (!object || object->IsDestroyed()) return;
  while (object->Parent()) object = object->Parent();
  if (object->scene() == persistent_.get()) return;
  Scene* from = object->scene();
  if (!from) return;
  // Ownership passes from one scene to the other together with the whole tree below the root.
  auto owned = from->Take(object);
  if (owned) persistent_->Adopt(std::move(owned));
  NoteTreeChanged();
}

GameObject* Engine::FindObject(std::string_view name, bool includeInactive) const {
  GameObject* found = nullptr;
  for (Scene* s : {current_.get(), persistent_.get()}) {
    if (!s || found) continue;
    s->ForEachObject(
        [&](GameObject& o) {
          // The walk goes on after a hit, so the test of found keeps the first match.
          if (!found && o.name == name) found = &o;
        },
        includeInactive);
  }
  return found;
}

}  // namespace engine
