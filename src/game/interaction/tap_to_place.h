#pragma once
// The game's side of the pointer input's tap-to-place assist, for children
// who cannot drag yet: the stored key switches it on (a grown-up does, in the
// settings behind the grown-up check), and a tool it holds picked glows,
// breathing, with the soft pick-up sound a drag's pick-up makes. Everything
// else, the drag from the tool to the tapped point included, is the pointer
// input's, so the tool hears what a finger's drag would tell it.
#include "engine/handle.h"
#include "engine/object.h"

namespace game {

// 1 while the assist is on; missing or 0, off. (Unlike the sound, music and
// vibration keys, which store 1 for off, this one is off by default.)
inline constexpr const char* kTapToPlaceKey = "tap_to_place";
bool TapToPlaceOn();
void SetTapToPlace(bool on);

class TapToPlaceAssist : public engine::Component {
  AC_COMPONENT(TapToPlaceAssist)

 public:
  // The glow put over the picked tool; hidden while nothing is picked.
  engine::Ref<engine::GameObject> glow;

  void OnSceneStart() override;
  void OnUpdate(float dt) override;
  void DescribeFields(engine::Fields& f) override;

 private:
  // Hands the stored key to the pointer input.
  void Apply();
  void Follow(engine::GameObject* picked);

  engine::Ref<engine::GameObject> picked_;  // held by the assist, picked or carried
};

}  // namespace game
