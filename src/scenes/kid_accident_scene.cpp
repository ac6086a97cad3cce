#include "scenes/kid_accident_scene.h"

#include "game/accident/kid_accident.h"
#include "scenes/accident_props_builder.h"

namespace scenes {

void BuildKidAccident(engine::Scene& scene) {
  auto* controller = scene.CreateObject("KidAccident")->AddComponent<game::KidAccident>();
  // At the hospital the new-room offer waits while the room is locked.
  controller->offerNewRoom = true;
  accident::BuildChildOnRoadAccident(scene, controller,
                                     {.walking = "accident_kid.svg",
                                      .hurt = "accident_kid_hurt.svg",
                                      .car = "accident_car_yellow.svg",
                                      .carSmashed = "accident_car_yellow_smashed.svg"});
}

}  // namespace scenes
