#include "scenes/car_accident_scene.h"

#include "engine/animation_controller.h"
#include "engine/engine.h"
#include "engine/trigger_area.h"
#include "engine/ui_image.h"
#include "game/accident/accident_props.h"
#include "game/accident/car_accident.h"
#include "scenes/accident_props_builder.h"
#include "scenes/ui_parts.h"

namespace scenes {
namespace {

using engine::GameObject;
using engine::Vec2;
using namespace accident;

// The second car waits just ahead of the impact and is pushed on by it; the
// child pulls it up onto the verge at the right.
constexpr Vec2 kCar2At{kImpactX + kCarSize.x / 2, kCarY};
constexpr Vec2 kCar2PushedTo{kCar2At.x + 170.f, kCarY};
constexpr Vec2 kCar2UpAt{640, 30};
// The boy tumbles out of the door and lands on the road at the left.
constexpr Vec2 kTumbleAt{kImpactX - 330.f, -300};
constexpr Vec2 kBoyLiesAt{-330, -400};

// Once, 0.5 s: turns head over heels on the way down to the road.
engine::AnimationState Tumble() {
  return {.name = "tumble",
          .motion =
              [](float t) {
                engine::PoseOffset off;
                const float u = std::min(t / 0.5f, 1.f);
                off.rotation.z = -90.f * u;
                off.position = {-250.f * u, 80.f * std::sin(u * 3.14159f) - 100.f * u * u, 0};
                return off;
              },
          .loop = false,
          .duration = 0.5f};
}

}  // namespace

void BuildCarAccident(engine::Scene& scene) {
  GameObject* controllerObject = scene.CreateObject("CarAccident");
  auto* controller = controllerObject->AddComponent<game::CarAccident>();
  Stage stage = BuildAccidentStage(scene, controller,
                                   {.patientSprite = "accident_boy_hurt.svg", .patientAt = kBoyLiesAt});

  // --- The second car, in front of the first.
  GameObject* car2 = Picture(stage.site, "Car2", "accident_car_blue.svg", kCar2At, kCarSize, true);
  AddCarWheels(car2);
  auto* area = car2->AddComponent<engine::TriggerArea>();
  area->sizeOverride = kCarSize;
  area->SetEnabled(false);
  auto* drag = car2->AddComponent<game::SmashedCarDrag>();
  drag->_carAccident = controller;
  drag->canvas = stage.canvas;
  drag->is_dragable = false;
  controller->car2 = car2;
  controller->car2Body = car2->GetComponent<engine::Image>();
  controller->car2SmashedSp = "accident_car_blue_smashed.svg";
  controller->car2CrumpleSp = CrumpleFrames(controller->car2SmashedSp);
  controller->car2Pos = stage.site->CreateChild("Car2Pos");
  controller->car2Pos->SetAnchoredPosition(kCar2PushedTo);
  controller->explosion2 = Burst(car2, "Explosion2", engine::ParticleKind::Stars, {-kCarSize.x / 2 + 20, 60});

  GameObject* car2Up = Picture(stage.site->Find("Targets"), "Car2UpPos", "accident_target_car.svg", kCar2UpAt, kCarSize);
  auto* upArea = car2Up->AddComponent<engine::TriggerArea>();
  upArea->sizeOverride = {160, 120};
  upArea->SetEnabled(false);
  car2Up->SetActive(false);
  controller->car2UpPosition = car2Up;
  controller->car2DragInd = DragHint(car2, "Car2DragInd", {0, 0}, kCar2UpAt - kCar2PushedTo);

  // --- The boy: tumbling out for a moment, then lying on the road. The
  // stand-in has nothing to show: he is never in two places at once.
  GameObject* falling = Picture(stage.site, "BodyFallingOut", "accident_boy_hurt.svg", kTumbleAt, kChildSize);
  auto* tumble = falling->AddComponent<engine::AnimationController>();
  tumble->AddState(Tumble());
  tumble->defaultState = "tumble";
  falling->SetActive(false);
  controller->bodyFallingOut = falling;
  controller->dummyPatient = stage.site->CreateChild("DummyPatient");
  AddAccidentGuide(scene, controller, car2);

  stage.hints->SetAsLastSibling();
}

}  // namespace scenes
