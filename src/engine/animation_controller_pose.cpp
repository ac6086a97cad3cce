/*
 * Writes pose offsets over an object's transform as nine floats in one fixed order, which the
 * slots, the offsets and the stored rest values must share.
 */
#include "engine/animation_controller_pose.h"

#include "engine/object.h"

namespace engine {
namespace {

std::array<float*, 9> Slots(GameObject& o) {
  return {&o.localPosition.x,    &o.localPosition.y,    &o.localPosition.z,
          &o.localEulerAngles.x, &o.localEulerAngles.y, &o.localEulerAngles.z,
          &o.localScale.x,       &o.localScale.y,       &o.localScale.z};
}

// Slots 0-2 give 1, 3-5 give 2 and 6-8 give 4, matching PoseChannels.
uint8_t GroupOf(size_t slot) { return static_cast<uint8_t>(1u << (slot / 3)); }

}  // namespace

void PoseLayer::Apply(GameObject& object, const PoseOffset& offset) {
  const std::array<float, 9> off{offset.position.x, offset.position.y, offset.position.z,
                                 offset.rotation.x, offset.rotation.y, offset.rotation.z,
                                 offset.scale.x,    offset.scale.y,    offset.scale.z};
  auto slots = Slots(object);
  for (size_t i = 0; i < slots.size(); ++i) {
    const uint8_t group = GroupOf(i);
    if (!(channels_ & group)) continue;
    float& value = *slots[i];
    // Exact comparison is intended: with rest 5 and offset 0.2 the layer writes 5.2, and if a
    // tween then sets 6, the new rest is 6 and 6.2 is written.
    if (!captured_ || value != written_[i]) rest_[i] = value;
    value = group == kPoseScale ? rest_[i] * off[i] : rest_[i] + off[i];
    written_[i] = value;
  }
  captured_ = true;
}

void PoseLayer::Restore(GameObject& object) {
  if (!captured_) return;
  auto slots = Slots(object);
  for (size_t i = 0; i < slots.size(); ++i) {
    if (!(channels_ & GroupOf(i))) continue;
    if (*slots[i] == written_[i]) *slots[i] = rest_[i];
  }
  captured_ = false;
}

}  // namespace engine
