#pragma once
// Runs the timed routines and delayed calls of every component in order of the
// moment they are due, so several waits that fall inside one long frame run in
// the right order and each starts counting from when the previous one ended.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/handle.h"
#include "engine/routine.h"

namespace engine {

class Component;
class Engine;

class Scheduler {
 public:
  explicit Scheduler(Engine& engine) : engine_(engine) {}
  ~Scheduler();
  Scheduler(const Scheduler&) = delete;
  Scheduler& operator=(const Scheduler&) = delete;

  void Start(Component* owner, Routine routine);
  void Invoke(Component* owner, float delay, std::function<void()> call);
  void StopRoutines(const Component* owner);
  void CancelInvokes(const Component* owner);
  // Resumes everything due at or before `now` (scaled seconds).
  void Advance(double now);
  // Drops the work of owners that are gone.
  void Purge();
  size_t PendingCount() const;
  // Waiting work whose owner is gone: none may be left once a frame has passed.
  size_t OrphanCount() const;

 private:
  struct Task {
    Ref<Component> owner;
    const Component* ownerRaw = nullptr;  // identity only, for StopRoutines
    uint64_t seq = 0;
    Routine::Handle routine;
    std::function<void()> call;
    WaitKind kind = WaitKind::Seconds;
    double wakeAt = 0;
    long dueFrame = 0;
    long checkedFrame = -1;
    std::function<bool()> until;
    bool running = false;
    bool dead = false;
  };
  void Run(Task& task, double virtualNow);
  void Schedule(Task& task, double virtualNow);
  void Kill(Task& task);

  Engine& engine_;
  std::vector<std::unique_ptr<Task>> tasks_;
  uint64_t nextSeq_ = 1;
  long frame_ = 0;
};

}  // namespace engine
