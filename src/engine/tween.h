#pragma once
// Tweens: timed changes of a position, scale, rotation or any float.
//
// A tween belongs to its target (an object or a component): it ends silently
// when the target is destroyed, and Kill/Pause address it by target. Start
// values are read when the tween starts, after its delay. The completion
// callback runs after the value is set to its end; killing runs no callbacks.
// Time left over when a tween ends is handed to tweens started from its
// completion callback, so chains ("scale to 1.2, then to 1") stay exact.
//
//   engine.tweens().Scale(holder, {1.2f, 1.2f, 1}, {.duration = 0.25f,
//       .onComplete = [=] { ... }});
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/easing.h"
#include "engine/handle.h"
#include "engine/math.h"

namespace engine {

class Engine;
class GameObject;

enum class LoopType : uint8_t {
  Restart,      // every loop runs from the start value to the end value again
  Incremental,  // every loop starts where the last ended and adds the change again
  Yoyo,         // forward, then back
};

enum class RotateMode : uint8_t {
  Shortest,  // each axis takes the short way round (at most half a turn)
  Fast,      // the change end - start, less whole turns: never more than one turn
  Beyond360, // the change exactly as written, any number of turns
};

struct TweenDef {
  float duration = 0.f;
  float delay = 0.f;
  Ease ease = Ease::OutQuad;
  int loops = 1;  // -1: endless
  LoopType loopType = LoopType::Restart;
  RotateMode rotateMode = RotateMode::Shortest;
  std::function<void()> onComplete;
};

using TweenId = uint64_t;

class Tweens {
 public:
  explicit Tweens(Engine& engine) : engine_(engine) {}

  TweenId Move(GameObject* target, Vec3 worldEnd, TweenDef def);
  TweenId MoveX(GameObject* target, float worldX, TweenDef def);
  TweenId MoveY(GameObject* target, float worldY, TweenDef def);
  TweenId LocalMove(GameObject* target, Vec3 localEnd, TweenDef def);
  TweenId LocalMoveX(GameObject* target, float x, TweenDef def);
  TweenId LocalMoveY(GameObject* target, float y, TweenDef def);
  TweenId Scale(GameObject* target, Vec3 end, TweenDef def);
  TweenId Rotate(GameObject* target, Vec3 worldEuler, TweenDef def);
  TweenId LocalRotate(GameObject* target, Vec3 localEuler, TweenDef def);
  // Any float owned by `target`: read once at start, written every frame.
  TweenId Float(Tracked* target, std::function<float()> get, std::function<void(float)> set, float end,
                TweenDef def);
  // A plain float that lives as long as `owner` (a field of a component, say).
  TweenId Value(Tracked* owner, float* value, float end, TweenDef def);

  // Ends the target's tweens without running their callbacks.
  int Kill(const Tracked* target);
  void Kill(TweenId id);
  void Pause(const Tracked* target);
  void Play(const Tracked* target);
  bool IsTweening(const Tracked* target) const;
  // The tween `id` is still under way: not finished, killed, or left by its target.
  bool IsRunning(TweenId id) const;
  size_t ActiveCount() const;
  // Live tweens whose target is gone: none may be left once a frame has passed.
  size_t OrphanCount() const;

  // The engine's tween phase: advances every live tween by `dt` scaled seconds.
  void Advance(float dt);
  void Clear();

 private:
  enum class Kind : uint8_t {
    Position, PositionX, PositionY, Local, LocalX, LocalY, Scale, Rotation, LocalRotation, Float, Value
  };

  // What every frame touches, kept small and apart from the callbacks so that
  // thousands of tweens stay cache friendly.
  struct Tween {
    Ref<Tracked> target;
    Kind kind = Kind::Float;
    Ease ease = Ease::OutQuad;
    LoopType loopType = LoopType::Restart;
    uint8_t lanes = 1;
    bool started = false;
    bool paused = false;
    bool dead = false;
    bool fresh = true;  // not advanced yet: its first step runs from `startedAt`, not a whole frame
    bool hasCallbacks = false;  // a getter/setter or a completion waits in `cold_`
    int loops = 1;
    double elapsed = 0;      // seconds since the start, after the delay
    double invDuration = 0;  // 1 / duration, or 0 for an instant tween
    Vec3 start;
    Vec3 change;
    float* value = nullptr;  // Kind::Value
  };
  // What only starting, ending and killing need.
  struct Cold {
    TweenId id = 0;
    const Tracked* targetRaw = nullptr;  // identity for Kill/Pause
    double startedAt = 0;                // scaled time at which it was made
    float duration = 0;
    float delay = 0;
    RotateMode rotateMode = RotateMode::Shortest;
    Vec3 end;
    std::function<float()> get;
    std::function<void(float)> set;
    std::function<void()> onComplete;
  };

  TweenId Add(Tracked* target, Kind kind, Vec3 end, int lanes, TweenDef def);
  bool Step(size_t i, double dt, double& leftover);  // true when it just completed
  void Begin(size_t i, Tracked& target);
  void Apply(size_t i, Tracked& target, float eased, double loopIndex);
  void Compact();

  Engine& engine_;
  std::vector<Tween> tweens_;
  std::vector<Cold> cold_;  // parallel to tweens_
  TweenId nextId_ = 1;
  size_t deadCount_ = 0;
};

}  // namespace engine
