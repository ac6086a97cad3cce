/*
 * Lays the thermometer on its place with three parallel half-second tweens, then lets a routine
 * count the display up beside the clock. Only after the count does the tool go back and the room
 * hear of it, first for the sad face and then for completion.
 */
#include "game/hospital/thermometer_boy.h"

#include <string>

#include "engine/engine.h"
#include "game/interaction/generic_timer.h"

namespace game {

Thermometer_Boy::Thermometer_Boy() : BoyRoomTool("ThermometerPoint", {.switchTriggersOff = true}) {}

void Thermometer_Boy::Matched(engine::TriggerArea& area) {
  TakeTarget(area);
  if (engine::GameObject* place = area.gameObject()->Child(0)) {
    engine::Tweens& tweens = engine().tweens();
    MoveTo(place, 0.5f);
    tweens.Scale(gameObject(), place->localScale, {.duration = 0.5f});
    tweens.Rotate(gameObject(), place->EulerAngles(), {.duration = 0.5f});
  }
  StartRoutine(ApplyThermo());
}

engine::Routine Thermometer_Boy::ApplyThermo() {
  co_await engine::Wait(0.5f);
  GenericTimer::Start(7.f);
  // The 63 readings from 36 to 98 take about 6.3 s; with the half second after them that is 6.8 s,
  // just within the 7 s clock.
  for (int degrees = 36; degrees <= 98; ++degrees) {
    if (engine::Text* label = text.Get()) label->text = std::to_string(degrees);
    co_await engine::Wait(0.1f);
  }
  co_await engine::Wait(0.5f);
  // Scale and rotation stay; the room hides the holder right away.
  ReturnToHolder();
  if (BoyHospital* r = room()) {
    r->ChangeToSadExpression();
    r->ThermometerCompleted();
  }
}

}  // namespace game
