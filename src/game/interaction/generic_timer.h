#pragma once
// The progress clock: a dial that pops up while a tool works for a set time,
// fills round once over that time to the sound of a ticking loop, and pops
// away again. Put it on an object that stays active; `timerObj` is the dial,
// hidden while idle.
#include "engine/handle.h"
#include "engine/object.h"
#include "engine/routine.h"
#include "engine/ui_image.h"

namespace game {

class GenericTimer : public engine::Component {
  AC_COMPONENT(GenericTimer)

 public:
  static inline engine::Ref<GenericTimer> instance;

  engine::Ref<engine::GameObject> timerObj;
  engine::Ref<engine::Image> timerFillBar;
  float timerInterval = 0.f;

  // Shows the clock filling over `seconds`. Starting it while it runs starts
  // a second run on the same dial.
  void StartTimer(float seconds);

  // The scene's clock, if it has one, started for `seconds`.
  static void Start(float seconds);

  void OnSceneStart() override;
  void DescribeFields(engine::Fields& f) override;

 private:
  engine::Routine RunClock(float seconds);
};

}  // namespace game
