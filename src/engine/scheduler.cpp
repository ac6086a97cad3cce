/*
 * Runs coroutines and delayed calls from one task list. Start runs a routine at once up to its
 * first wait; the awaited object leaves its wish in the promise, and Schedule turns that into a
 * due time or frame on the task. Advance, meant to be called once a frame, repeatedly picks the
 * earliest due task and hands it to Run. Finished or killed tasks are only marked dead and leave
 * the list at the end of Advance or in Purge.
 */
#include "engine/scheduler.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/object.h"

namespace engine {
namespace {
// Waits are compared with a little slack so that 60 frames of 1/60 s reach a
// one-second wait despite rounding in the running sum of frame times.
constexpr double kSlack = 1e-7;
}  // namespace

// The exception stops here. The coroutine then reaches its final suspend point, so Run finds it
// done and destroys it.
void Routine::promise_type::unhandled_exception() {
  Log::Line("Routine: an exception ended a timed routine");
}

void Wait::await_suspend(Routine::Handle h) const {
  auto& p = h.promise();
  // Written as a negated test so that NaN, which fails every comparison, lands here too.
  if (!(seconds > 0.f)) {
    Log::Line("Wait: a wait of " + std::to_string(seconds) + " s resumes next frame");
    p.waitKind = WaitKind::NextFrame;
    return;
  }
  p.waitKind = WaitKind::Seconds;
  p.waitSeconds = seconds;
}

// Release gave the scheduler ownership of the coroutine frames, so those still waiting must be
// destroyed by hand.
Scheduler::~Scheduler() {
  for (auto& t : tasks_)
    if (t->routine) t->routine.destroy();
}

void Scheduler::Start(Component* owner, Routine routine) {
  Routine::Handle h = routine.Release();
  if (!h) return;
  auto task = std::make_unique<Task>();
  task->owner = owner;
  task->ownerRaw = owner;
  task->seq = nextSeq_++;
  task->routine = h;
  // The task lives on the heap, so this reference holds even if the routine starts others and
  // tasks_ reallocates.
  Task& ref = *task;
  tasks_.push_back(std::move(task));
  Run(ref, engine_.Now());
}

void Scheduler::Invoke(Component* owner, float delay, std::function<void()> call) {
  auto task = std::make_unique<Task>();
  task->owner = owner;
  task->ownerRaw = owner;
  task->seq = nextSeq_++;
  task->call = std::move(call);
  if (!std::isfinite(delay) || delay < 0.f) {
    Log::Line("Invoke: a delay of " + std::to_string(delay) + " s runs next frame");
    delay = 0.f;
  }
  task->kind = WaitKind::Seconds;
  task->wakeAt = engine_.Now() + delay;
  // A call due "now" waits for the next frame, so a call that re-invokes itself
  // with no delay cannot hold up the frame.
  task->dueFrame = delay > 0.f ? 0 : frame_ + 1;
  tasks_.push_back(std::move(task));
}

// A coroutine cannot be destroyed while it is executing. One that stops itself is only marked, and
// Run destroys it once resume returns.
void Scheduler::Kill(Task& task) {
  task.dead = true;
  if (!task.running && task.routine) {
    task.routine.destroy();
    task.routine = {};
  }
}

// A set routine handle tells timed routines from delayed calls; CancelInvokes tests for the
// opposite.
void Scheduler::StopRoutines(const Component* owner) {
  for (auto& t : tasks_)
    if (!t->dead && t->ownerRaw == owner && t->routine) Kill(*t);
}

void Scheduler::CancelInvokes(const Component* owner) {
  for (auto& t : tasks_)
    if (!t->dead && t->ownerRaw == owner && !t->routine) Kill(*t);
}

void Scheduler::Schedule(Task& task, double virtualNow) {
  auto& p = task.routine.promise();
  task.kind = p.waitKind;
  switch (p.waitKind) {
    case WaitKind::Seconds:
      // Counts from the moment the last wait ended, not from the frame. A wait due at 11.5 that is
      // noticed at 11.75 still resumes at 11.5, so a following Wait(0.5) is due at 12.0 and not
      // 12.25.
      task.wakeAt = virtualNow + p.waitSeconds;
      task.dueFrame = 0;
      break;
    case WaitKind::NextFrame:
    case WaitKind::None:
      task.kind = WaitKind::NextFrame;
      task.dueFrame = frame_ + 1;
      break;
    case WaitKind::Until:
      task.until = std::move(p.until);
      // Counts as checked this frame, which puts the first test in the next Advance.
      task.checkedFrame = frame_;
      break;
  }
  // Cleared so that an old wish is not read again: a suspension that sets none is taken as
  // NextFrame.
  p.waitKind = WaitKind::None;
}

void Scheduler::Run(Task& task, double virtualNow) {
  if (!task.owner) {
    Kill(task);
    return;
  }
  // While the task runs, the engine's time is the task's due moment, so an Invoke made inside it
  // counts from there.
  engine_.PushVirtualNow(virtualNow);
  if (task.routine) {
    task.running = true;
    task.routine.resume();
    task.running = false;
    if (task.dead || task.routine.done()) {
      task.dead = true;
      task.routine.destroy();
      task.routine = {};
    } else {
      Schedule(task, virtualNow);
    }
  } else {
    // Marked dead and moved out before the call, so cancelling the owner's invokes from inside it
    // passes over this task.
    task.dead = true;
    auto call = std::move(task.call);
    call();
  }
  engine_.PopVirtualNow();
}

void Scheduler::Advance(double now) {
  ++frame_;
  // Searches the whole list again after each task, because running one may add, kill or reschedule
  // others, including work due within this same frame.
  for (;;) {
    Task* best = nullptr;
    double bestAt = 0;
    // Index loop: running a task may add tasks.
    for (size_t i = 0; i < tasks_.size(); ++i) {
      Task& t = *tasks_[i];
      if (t.dead) continue;
      if (!t.owner) {
        Kill(t);
        continue;
      }
      double at;
      if (t.kind == WaitKind::Seconds) {
        // With the slack, a wait due at 1.0 already runs at 0.99999995. The due time can thus lie
        // just past `now`, which is why Run gets the smaller of the two.
        if (t.dueFrame > frame_ || t.wakeAt > now + kSlack) continue;
        at = t.wakeAt;
      } else if (t.kind == WaitKind::NextFrame) {
        if (t.dueFrame > frame_) continue;
        // Frame-based waits sort at `now`, after timed waits that fell due earlier in the frame.
        at = now;
      } else {
        if (t.checkedFrame >= frame_) continue;
        t.checkedFrame = frame_;
        if (!t.until || !t.until()) continue;
        at = now;
      }
      // Equal moments run in order of creation, by the lower seq.
      if (!best || at < bestAt || (at == bestAt && t.seq < best->seq)) {
        best = &t;
        bestAt = at;
      }
    }
    if (!best) break;
    // Resume at the due moment itself, so chained waits stay exact.
    Run(*best, std::min(bestAt, now));
  }
  // A task still running keeps its storage, since Run uses it again after the resume.
  std::erase_if(tasks_, [](const auto& t) { return t->dead && !t->running; });
}

void Scheduler::Purge() {
  for (auto& t : tasks_)
    if (!t->dead && !t->owner) Kill(*t);
  std::erase_if(tasks_, [](const auto& t) { return t->dead && !t->running; });
}

size_t Scheduler::OrphanCount() const {
  return static_cast<size_t>(
      std::count_if(tasks_.begin(), tasks_.end(), [](const auto& t) { return !t->dead && !t->owner.Get(); }));
}

size_t Scheduler::PendingCount() const {
  return static_cast<size_t>(std::count_if(tasks_.begin(), tasks_.end(), [](const auto& t) { return !t->dead; }));
}

}  // namespace engine
