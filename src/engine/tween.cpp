/*
 * Keeps running tweens in two parallel vectors, one read on every frame and one for starting,
 * ending and killing. Add checks a request and appends to both; the public starters differ in the
 * kind and lanes they pass. Advance calls Step on each live, unpaused entry, and Step waits out
 * the delay, lets Begin read the start value and lets Apply write the eased one. An index must
 * mean the same tween in both vectors, so an entry that ends or is killed is just marked dead
 * until Compact removes it after the loop.
 */
#include "engine/tween.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/object.h"

namespace engine {
namespace {

// Brings an angle difference into -180..180. fmod keeps the sign and leaves less than a full turn,
// so one correction is enough: 340 becomes -20 and -270 becomes 90.
float WrapHalfTurn(float degrees) {
  float d = std::fmod(degrees, 360.f);
  if (d > 180.f) d -= 360.f;
  if (d < -180.f) d += 360.f;
  return d;
}

float Component3(const Vec3& v, int i) { return i == 0 ? v.x : (i == 1 ? v.y : v.z); }

}  // namespace

// Returns 0 when the target is rejected. Past the checks below, duration and delay are finite and
// not negative, and loops is -1 or at least 1.
TweenId Tweens::Add(Tracked* target, Kind kind, Vec3 end, int lanes, TweenDef def) {
  if (!target || target->IsDestroyed()) {
    Log::Line("Tweens: a tween on a missing or destroyed target is ignored");
    return 0;
  }
  if (!std::isfinite(def.duration) || def.duration < 0.f) {
    Log::Line("Tweens: a duration of " + std::to_string(def.duration) + " s is treated as 0");
    def.duration = 0.f;
  }
  if (!std::isfinite(def.delay) || def.delay < 0.f) def.delay = 0.f;
  if (def.loops == 0 || def.loops < -1) def.loops = 1;
  // Step's finish test skips endless tweens, and without a duration there is no position within a
  // loop to compute.
  if (def.loops == -1 && def.duration <= 0.f) {
    Log::Line("Tweens: an endless tween needs a duration; it runs once");
    def.loops = 1;
  }
  Tween tw;
  tw.target = target;
  tw.kind = kind;
  tw.ease = def.ease;
  tw.loopType = def.loopType;
  tw.lanes = static_cast<uint8_t>(lanes);
  tw.loops = def.loops;
  tw.invDuration = def.duration > 0.f ? 1.0 / def.duration : 0.0;
  tw.hasCallbacks = static_cast<bool>(def.onComplete);
  Cold cold;
  // Ids count up from 1, which leaves 0 free to mean that no tween was made.
  cold.id = nextId_++;
  cold.targetRaw = target;
  // Started inside a routine step or a completion callback, a tween begins at
  // that moment, which may lie earlier in this frame.
  cold.startedAt = engine_.Now();
  cold.duration = def.duration;
  cold.delay = def.delay;
  cold.rotateMode = def.rotateMode;
  cold.end = end;
  cold.onComplete = std::move(def.onComplete);
  tweens_.push_back(tw);
  cold_.push_back(std::move(cold));
  return cold_.back().id;
}

TweenId Tweens::Move(GameObject* t, Vec3 end, TweenDef def) { return Add(t, Kind::Position, end, 3, std::move(def)); }
// A single-axis tween carries its number in x whatever its axis; Begin and Apply pick the real
// axis from the kind.
TweenId Tweens::MoveX(GameObject* t, float x, TweenDef def) { return Add(t, Kind::PositionX, {x, 0, 0}, 1, std::move(def)); }
TweenId Tweens::MoveY(GameObject* t, float y, TweenDef def) { return Add(t, Kind::PositionY, {y, 0, 0}, 1, std::move(def)); }
TweenId Tweens::LocalMove(GameObject* t, Vec3 end, TweenDef def) { return Add(t, Kind::Local, end, 3, std::move(def)); }
TweenId Tweens::LocalMoveX(GameObject* t, float x, TweenDef def) { return Add(t, Kind::LocalX, {x, 0, 0}, 1, std::move(def)); }
TweenId Tweens::LocalMoveY(GameObject* t, float y, TweenDef def) { return Add(t, Kind::LocalY, {y, 0, 0}, 1, std::move(def)); }
TweenId Tweens::Scale(GameObject* t, Vec3 end, TweenDef def) { return Add(t, Kind::Scale, end, 3, std::move(def)); }
TweenId Tweens::Rotate(GameObject* t, Vec3 end, TweenDef def) { return Add(t, Kind::Rotation, end, 3, std::move(def)); }
TweenId Tweens::LocalRotate(GameObject* t, Vec3 end, TweenDef def) {
  return Add(t, Kind::LocalRotation, end, 3, std::move(def));
}

TweenId Tweens::Float(Tracked* target, std::function<float()> get, std::function<void(float)> set, float end,
                      TweenDef def) {
  if (!get || !set) {
    Log::Line("Tweens: a float tween needs a getter and a setter");
    return 0;
  }
  const TweenId id = Add(target, Kind::Float, {end, 0, 0}, 1, std::move(def));
  // On a zero id nothing was appended, so back() would not be this tween's entry.
  if (id) {
    tweens_.back().hasCallbacks = true;
    cold_.back().get = std::move(get);
    cold_.back().set = std::move(set);
  }
  return id;
}

TweenId Tweens::Value(Tracked* owner, float* value, float end, TweenDef def) {
  if (!value) {
    Log::Line("Tweens: a value tween needs a value");
    return 0;
  }
  const TweenId id = Add(owner, Kind::Value, {end, 0, 0}, 1, std::move(def));
  if (id) tweens_.back().value = value;
  return id;
}

// Marks instead of erasing, because a completion callback may kill while Advance is walking the
// vectors. Tweens already dead are not counted.
int Tweens::Kill(const Tracked* target) {
  int n = 0;
  for (size_t i = 0; i < tweens_.size(); ++i)
    if (!tweens_[i].dead && cold_[i].targetRaw == target) {
      tweens_[i].dead = true;
      ++deadCount_;
      ++n;
    }
  return n;
}

void Tweens::Kill(TweenId id) {
  for (size_t i = 0; i < tweens_.size(); ++i)
    if (cold_[i].id == id && !tweens_[i].dead) {
      tweens_[i].dead = true;
      ++deadCount_;
    }
}

// The flag goes on the tweens the target has now; one added afterwards runs unless Pause is called
// again.
void Tweens::Pause(const Tracked* target) {
  for (size_t i = 0; i < tweens_.size(); ++i)
    if (cold_[i].targetRaw == target) tweens_[i].paused = true;
}

void Tweens::Play(const Tracked* target) {
  for (size_t i = 0; i < tweens_.size(); ++i)
    if (cold_[i].targetRaw == target) tweens_[i].paused = false;
}

bool Tweens::IsTweening(const Tracked* target) const {
  for (size_t i = 0; i < tweens_.size(); ++i)
    if (!tweens_[i].dead && cold_[i].targetRaw == target && tweens_[i].target.Get()) return true;
  return false;
}

// Step marks a tween dead before its completion callback runs, so inside that callback its own id
// gives false.
bool Tweens::IsRunning(TweenId id) const {
  if (id == 0) return false;
  for (size_t i = 0; i < tweens_.size(); ++i)
    if (cold_[i].id == id) return !tweens_[i].dead && tweens_[i].target.Get();
  return false;
}

size_t Tweens::ActiveCount() const {
  return static_cast<size_t>(std::count_if(tweens_.begin(), tweens_.end(), [](const Tween& tw) { return !tw.dead; }));
}

size_t Tweens::OrphanCount() const {
  return static_cast<size_t>(
      std::count_if(tweens_.begin(), tweens_.end(), [](const Tween& tw) { return !tw.dead && !tw.target.Get(); }));
}

// nextId_ keeps counting, so an id handed out before the clear cannot match a later tween.
void Tweens::Clear() {
  tweens_.clear();
  cold_.clear();
  deadCount_ = 0;
}

void Tweens::Begin(size_t i, Tracked& target) {
  Tween& tw = tweens_[i];
  tw.started = true;
  if (tw.kind == Kind::Float) {
    tw.start = {cold_[i].get(), 0, 0};
  } else if (tw.kind == Kind::Value) {
    tw.start = {*tw.value, 0, 0};
  } else {
    // The remaining kinds come from starters that take a GameObject, which makes this cast valid;
    // Float and Value may belong to a component.
    auto& o = static_cast<GameObject&>(target);
    switch (tw.kind) {
      case Kind::Position: tw.start = o.Position(); break;
      case Kind::PositionX: tw.start = {o.Position().x, 0, 0}; break;
      case Kind::PositionY: tw.start = {o.Position().y, 0, 0}; break;
      case Kind::Local: tw.start = o.localPosition; break;
      case Kind::LocalX: tw.start = {o.localPosition.x, 0, 0}; break;
      case Kind::LocalY: tw.start = {o.localPosition.y, 0, 0}; break;
      case Kind::Scale: tw.start = o.localScale; break;
      case Kind::Rotation: tw.start = o.EulerAngles(); break;
      case Kind::LocalRotation: tw.start = o.localEulerAngles; break;
      case Kind::Float:
      case Kind::Value: break;
    }
  }
  tw.change = cold_[i].end - tw.start;
  if (tw.kind == Kind::Rotation || tw.kind == Kind::LocalRotation) {
    float* c[3] = {&tw.change.x, &tw.change.y, &tw.change.z};
    // From 10 to 350 degrees the change is 340: Shortest turns it into -20, while Fast and
    // Beyond360 keep it. A change of 450 becomes 90 under both Shortest and Fast.
    for (float* d : c) {
      if (cold_[i].rotateMode == RotateMode::Shortest) *d = WrapHalfTurn(*d);
      else if (cold_[i].rotateMode == RotateMode::Fast) *d = std::fmod(*d, 360.f);
    }
  }
}

// Writes start + change * progress. An Incremental tween from 0 with a change of 10, halfway
// through its third loop (loopIndex 2), has progress 2.5 and writes 25.
void Tweens::Apply(size_t i, Tracked& target, float eased, double loopIndex) {
  Tween& tw = tweens_[i];
  // Incremental loops add the whole change once per finished loop.
  const double progress = (tw.loopType == LoopType::Incremental ? loopIndex : 0.0) + eased;
  if (tw.lanes == 1) {
    const float value = static_cast<float>(tw.start.x + tw.change.x * progress);
    switch (tw.kind) {
      case Kind::Value: *tw.value = value; return;
      case Kind::Float: cold_[i].set(value); return;
      case Kind::PositionX: static_cast<GameObject&>(target).SetPositionX(value); return;
      case Kind::PositionY: static_cast<GameObject&>(target).SetPositionY(value); return;
      case Kind::LocalX: static_cast<GameObject&>(target).localPosition.x = value; return;
      case Kind::LocalY: static_cast<GameObject&>(target).localPosition.y = value; return;
      default: return;
    }
  }
  Vec3 v;
  for (int lane = 0; lane < 3; ++lane) {
    const double s = Component3(tw.start, lane), c = Component3(tw.change, lane);
    (lane == 0 ? v.x : (lane == 1 ? v.y : v.z)) = static_cast<float>(s + c * progress);
  }
  auto& o = static_cast<GameObject&>(target);
  switch (tw.kind) {
    case Kind::Position: o.SetPosition(v); break;
    case Kind::Local: o.localPosition = v; break;
    case Kind::Scale: o.localScale = v; break;
    case Kind::Rotation: o.SetEulerAngles(v); break;
    case Kind::LocalRotation: o.localEulerAngles = v; break;
    default: break;
  }
}

bool Tweens::Step(size_t i, double dt, double& leftover) {
  Tween& tw = tweens_[i];
  Tracked* target = tw.target.Get();
  if (!target) {
    tw.dead = true;  // the target is gone: end silently
    ++deadCount_;
    return false;
  }
  tw.elapsed += dt;
  if (!tw.started) {
    if (tw.elapsed < cold_[i].delay) return false;
    // The surplus over the delay counts towards the motion: with a delay of 0.5 s and 0.52 s
    // elapsed, the tween starts 0.02 s in.
    tw.elapsed -= cold_[i].delay;
    Begin(i, *target);
  }
  // Endless tweens fail the first test. Three loops of 0.5 s finish at 1.5 s, so an elapsed time
  // of 1.51 s leaves 0.01 s to hand on.
  if (tw.loops > 0 && tw.elapsed >= static_cast<double>(cold_[i].duration) * tw.loops) {
    const double d = cold_[i].duration;
    // Finished: the end value of the last loop.
    const bool backwards = tw.loopType == LoopType::Yoyo && (tw.loops % 2 == 0);
    Apply(i, *target, backwards ? 0.f : 1.f, tw.loops - 1);
    leftover = tw.elapsed - d * tw.loops;
    tw.dead = true;
    ++deadCount_;
    return true;
  }
  // d > 0 here: a zero duration always finishes above, and endless ones have d > 0.
  double loopIndex = 0;
  double t = tw.elapsed * tw.invDuration;
  if (t >= 1.0) {
    // t is never negative, so truncation is floor, and much cheaper than the
    // floor() call the baseline x86-64 instruction set needs.
    loopIndex = static_cast<double>(static_cast<int64_t>(t));
    t -= loopIndex;
    // Odd loops run backwards: after 1.25 loops, loopIndex is 1 and t turns from 0.25 into 0.75.
    if (tw.loopType == LoopType::Yoyo && static_cast<long long>(loopIndex) % 2 == 1) t = 1.0 - t;
  }
  const float ft = static_cast<float>(t);
  // The two curves most tweens use are inlined; the rest come from the table.
  const float eased = tw.ease == Ease::OutQuad ? ft * (2.f - ft)
                      : tw.ease == Ease::Linear ? ft
                                                : Evaluate(tw.ease, ft);
  Apply(i, *target, eased, loopIndex);
  return false;
}

void Tweens::Advance(float dt) {
  // Index loop: completion callbacks may start tweens, which run in this same
  // phase with the time their predecessor left over.
  for (size_t i = 0; i < tweens_.size(); ++i) {
    Tween& tw = tweens_[i];
    if (tw.dead || tw.paused) continue;
    double step = dt;
    if (tw.fresh) {
      tw.fresh = false;
      // The first step covers the time since the tween was made, which is usually not a whole
      // frame.
      step = std::max(0.0, engine_.clock().time() - cold_[i].startedAt);
    }
    double leftover = 0;
    if (Step(i, step, leftover) && tweens_[i].hasCallbacks && cold_[i].onComplete) {
      // Moved out before the call: adding a tween may grow cold_ and relocate the function while
      // it is running.
      auto done = std::move(cold_[i].onComplete);
      // The callback runs at the moment the tween really ended. If that was 0.01 s before the
      // clock, a tween it starts takes that as startedAt, and this loop reaches it in the same
      // pass with a step of 0.01 s.
      engine_.PushVirtualNow(engine_.clock().time() - leftover);
      done();  // may add tweens and so move tweens_
      engine_.PopVirtualNow();
    }
  }
  if (deadCount_) Compact();
}

// Slides live entries down over dead ones, keeping their order and pairing. With the middle of
// three dead, entry 2 moves to 1 and both vectors shrink to 2.
void Tweens::Compact() {
  size_t out = 0;
  for (size_t i = 0; i < tweens_.size(); ++i) {
    if (tweens_[i].dead) continue;
    if (out != i) {
      tweens_[out] = tweens_[i];
      cold_[out] = std::move(cold_[i]);
    }
    ++out;
  }
  tweens_.resize(out);
  cold_.resize(out);
  deadCount_ = 0;
}

}  // namespace engine
