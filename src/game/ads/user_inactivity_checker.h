#pragma once
// Counts down while the child does not touch the screen: after 27 seconds the
// last three are shown, and at 30 an interstitial is requested. Game time,
// so nothing is counted while the pause panel holds the clock or an ad is on
// screen.
#include "engine/handle.h"
#include "engine/object.h"
#include "engine/ui_text.h"

namespace game {

class UserInactivityChecker : public engine::Component {
  AC_COMPONENT(UserInactivityChecker)

 public:
  static constexpr float kIdleSeconds = 30.f;
  static constexpr float kShowFrom = 3.f;

  engine::Ref<engine::Text> timeText;
  engine::Ref<engine::Text> timeLeftText;
  engine::Ref<engine::GameObject> _panel;
  float timeLeft = kIdleSeconds;
  float time = 0.f;

  void OnSceneStart() override { ResetTimer(); }
  void OnUpdate(float dt) override;
  void ResetTimer();
  void DescribeFields(engine::Fields& f) override;
};

}  // namespace game
