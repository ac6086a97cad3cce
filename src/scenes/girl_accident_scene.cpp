/*
 * Creates the scene's controller, then hands it to the shared child-on-road builder with the four
 * pictures that set this accident apart: the girl walking and hurt, the car whole and smashed.
 */
#include "scenes/girl_accident_scene.h"

#include "game/accident/girl_accident.h"
#include "scenes/accident_props_builder.h"

namespace scenes {

void BuildGirlAccident(engine::Scene& scene) {
  auto* controller = scene.CreateObject("GirlAccident")->AddComponent<game::GirlAccident>();
  accident::BuildChildOnRoadAccident(scene, controller,
                                     {.walking = "accident_girl.svg",
                                      .hurt = "accident_girl_hurt.svg",
                                      .car = "accident_car_red.svg",
                                      .carSmashed = "accident_car_red_smashed.svg"});
}

}  // namespace scenes
