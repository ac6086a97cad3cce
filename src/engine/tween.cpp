#include "engine/tween.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/object.h"

namespace engine {
namespace {

float WrapHalfTurn(float degrees) {
  float d = std::fmod(degrees, 360.f);
  if (d > 180.f) d -= 360.f;
  if (d < -180.f) d += 360.f;
  return d;
}

float Component3(const Vec3& v, int i) { return i == 0 ? v.x : (i == 1 ? v.y : v.z); }

}  // namespace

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
  if (def.loops == -1 && def.duration <= 0.f) {
    Log::Line("Tweens: an endless tween needs a duration; it runs once");
    def.loops = 1;
  }
  Tween tw;
  tw.id = nextId_++;
  tw.target = target;
  tw.targetRaw = target;
  tw.kind = kind;
  tw.ease = def.ease;
  tw.loopType = def.loopType;
  tw.rotateMode = def.rotateMode;
  tw.lanes = lanes;
  tw.loops = def.loops;
  tw.duration = def.duration;
  tw.delay = def.delay;
  tw.end = end;
  tw.onComplete = std::move(def.onComplete);
  // Started inside a routine step or a completion callback, a tween begins at
  // that moment, which may lie earlier in this frame.
  tw.startedAt = engine_.Now();
  tweens_.push_back(std::move(tw));
  return tweens_.back().id;
}

TweenId Tweens::Move(GameObject* t, Vec3 end, TweenDef def) { return Add(t, Kind::Position, end, 3, std::move(def)); }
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
  if (id) {
    tweens_.back().get = std::move(get);
    tweens_.back().set = std::move(set);
  }
  return id;
}

int Tweens::Kill(const Tracked* target) {
  int n = 0;
  for (auto& tw : tweens_)
    if (!tw.dead && tw.targetRaw == target) {
      tw.dead = true;
      ++n;
    }
  return n;
}

void Tweens::Kill(TweenId id) {
  for (auto& tw : tweens_)
    if (tw.id == id) tw.dead = true;
}

void Tweens::Pause(const Tracked* target) {
  for (auto& tw : tweens_)
    if (tw.targetRaw == target) tw.paused = true;
}

void Tweens::Play(const Tracked* target) {
  for (auto& tw : tweens_)
    if (tw.targetRaw == target) tw.paused = false;
}

bool Tweens::IsTweening(const Tracked* target) const {
  return std::any_of(tweens_.begin(), tweens_.end(),
                     [&](const Tween& tw) { return !tw.dead && tw.targetRaw == target && tw.target.Get(); });
}

size_t Tweens::ActiveCount() const {
  return static_cast<size_t>(std::count_if(tweens_.begin(), tweens_.end(), [](const Tween& tw) { return !tw.dead; }));
}

void Tweens::Clear() { tweens_.clear(); }

void Tweens::Begin(Tween& tw, Tracked& target) {
  tw.started = true;
  if (tw.kind == Kind::Float) {
    tw.start = {tw.get(), 0, 0};
  } else {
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
      case Kind::Float: break;
    }
  }
  tw.change = tw.end - tw.start;
  if (tw.kind == Kind::Rotation || tw.kind == Kind::LocalRotation) {
    float* c[3] = {&tw.change.x, &tw.change.y, &tw.change.z};
    for (float* d : c) {
      if (tw.rotateMode == RotateMode::Shortest) *d = WrapHalfTurn(*d);
      else if (tw.rotateMode == RotateMode::Fast) *d = std::fmod(*d, 360.f);
    }
  }
}

void Tweens::Apply(Tween& tw, Tracked& target, float eased, double loopIndex) {
  // Incremental loops add the whole change once per finished loop.
  const double base = tw.loopType == LoopType::Incremental ? loopIndex : 0.0;
  Vec3 v;
  for (int i = 0; i < tw.lanes; ++i) {
    const double s = Component3(tw.start, i), c = Component3(tw.change, i);
    const float value = static_cast<float>(s + c * (base + eased));
    (i == 0 ? v.x : (i == 1 ? v.y : v.z)) = value;
  }
  if (tw.kind == Kind::Float) {
    tw.set(v.x);
    return;
  }
  auto& o = static_cast<GameObject&>(target);
  switch (tw.kind) {
    case Kind::Position: o.SetPosition(v); break;
    case Kind::PositionX: o.SetPositionX(v.x); break;
    case Kind::PositionY: o.SetPositionY(v.x); break;
    case Kind::Local: o.localPosition = v; break;
    case Kind::LocalX: o.localPosition.x = v.x; break;
    case Kind::LocalY: o.localPosition.y = v.x; break;
    case Kind::Scale: o.localScale = v; break;
    case Kind::Rotation: o.SetEulerAngles(v); break;
    case Kind::LocalRotation: o.localEulerAngles = v; break;
    case Kind::Float: break;
  }
}

bool Tweens::Step(Tween& tw, double dt, double& leftover) {
  Tracked* target = tw.target.Get();
  if (!target) {
    tw.dead = true;  // the target is gone: end silently
    return false;
  }
  tw.elapsed += dt;
  if (!tw.started) {
    if (tw.elapsed < tw.delay) return false;
    tw.elapsed -= tw.delay;
    Begin(tw, *target);
  }
  const double d = tw.duration;
  const bool endless = tw.loops < 0;
  const double total = endless ? 0.0 : d * tw.loops;
  if (!endless && tw.elapsed >= total) {
    // Finished: the end value of the last loop.
    const double lastLoop = tw.loops - 1;
    const bool backwards = tw.loopType == LoopType::Yoyo && (tw.loops % 2 == 0);
    Apply(tw, *target, backwards ? 0.f : 1.f, lastLoop);
    leftover = tw.elapsed - total;
    tw.dead = true;
    return true;
  }
  // d > 0 here: a zero duration always finishes above, and endless ones have d > 0.
  const double loopIndex = std::floor(tw.elapsed / d);
  double t = (tw.elapsed - loopIndex * d) / d;
  if (tw.loopType == LoopType::Yoyo && static_cast<long long>(loopIndex) % 2 == 1) t = 1.0 - t;
  Apply(tw, *target, Evaluate(tw.ease, static_cast<float>(t)), loopIndex);
  return false;
}

void Tweens::Advance(float dt) {
  ++advancing_;
  // Index loop: completion callbacks may start tweens, which run in this same
  // phase with the time their predecessor left over.
  for (size_t i = 0; i < tweens_.size(); ++i) {
    if (tweens_[i].dead || tweens_[i].paused) continue;
    double step = dt;
    if (tweens_[i].fresh) {
      tweens_[i].fresh = false;
      step = std::max(0.0, engine_.clock().time() - tweens_[i].startedAt);
    }
    double leftover = 0;
    if (Step(tweens_[i], step, leftover) && tweens_[i].onComplete) {
      auto done = std::move(tweens_[i].onComplete);
      engine_.PushVirtualNow(engine_.clock().time() - leftover);
      done();  // may reallocate tweens_
      engine_.PopVirtualNow();
    }
  }
  --advancing_;
  std::erase_if(tweens_, [](const Tween& tw) { return tw.dead; });
}

}  // namespace engine
