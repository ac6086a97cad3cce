#pragma once
// A procedural motion is an offset from an object's rest pose. PoseLayer
// writes rest + offset into the object's local transform and remembers what
// it wrote, channel by channel (position x, y, z, rotation x, y, z, scale x,
// y, z). A channel that holds something else at the next write was changed
// by someone else (a tween, a drag, scene code): that value becomes the
// channel's new rest. So a motion never fights a tween on another channel,
// never snaps an object back to where it stood before a tween moved it, and
// never drifts.
#include <array>
#include <cstdint>

#include "engine/math.h"

namespace engine {

class GameObject;

struct PoseOffset {
  Vec3 position;           // added to the local position (parent's units)
  Vec3 rotation;           // added to the local Euler angles (degrees)
  Vec3 scale{1, 1, 1};     // multiplies the local scale
};

enum PoseChannels : uint8_t {
  kPosePosition = 1,
  kPoseRotation = 2,
  kPoseScale = 4,
  kPoseAll = 7,
};

class PoseLayer {
 public:
  explicit PoseLayer(uint8_t channels = kPoseAll) : channels_(channels) {}

  // The first write captures the rest pose from the object.
  void Apply(GameObject& object, const PoseOffset& offset);
  // Puts back the rest pose on the channels nobody else has changed since the
  // last write, and forgets it: the next Apply captures afresh.
  void Restore(GameObject& object);
  void Forget() { captured_ = false; }
  bool captured() const { return captured_; }

  Vec3 restPosition() const { return {rest_[0], rest_[1], rest_[2]}; }
  Vec3 restRotation() const { return {rest_[3], rest_[4], rest_[5]}; }
  Vec3 restScale() const { return {rest_[6], rest_[7], rest_[8]}; }

 private:
  uint8_t channels_;
  bool captured_ = false;
  std::array<float, 9> rest_{};
  std::array<float, 9> written_{};
};

}  // namespace engine
