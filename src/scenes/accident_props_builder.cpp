#include "scenes/accident_props_builder.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "engine/animation_controller.h"
#include "engine/animation_controller_motions.h"
#include "engine/audio_system.h"
#include "engine/engine.h"
#include "engine/hint_animation.h"
#include "engine/trigger_area.h"
#include "engine/tween.h"
#include "engine/ui_button.h"
#include "engine/ui_image.h"
#include "game/accident/accident_props.h"
#include "game/accident/car_accident.h"
#include "game/accident/drive_button.h"
#include "game/accident/girl_accident.h"
#include "game/accident/kid_accident.h"
#include "game/accident/vehicle.h"
#include "scenes/ambulance_prefab.h"
#include "scenes/canvas.h"
#include "scenes/guide_hand_parts.h"
#include "scenes/sound_manager.h"
#include "scenes/sprites_data.h"
#include "scenes/ui_chrome.h"
#include "scenes/ui_layout.h"
#include "scenes/ui_parts.h"

namespace scenes::accident {
namespace {

using engine::GameObject;
using engine::Vec2;
using engine::Vec3;

// Canvas units per world unit at the reference height: particle settings are
// made for world units.
constexpr float kCanvasUnit = 108.f;

constexpr Vec2 kTileSize{1200, 1480};
constexpr float kRoadMargin = 1400.f;  // road drawn beyond each end of the drive

// The ambulance: 640 wide, standing in the lane; where it waits off screen,
// where it stands while the child drives, and where it parks at the accident.
constexpr float kAmbulanceWidth = 640.f;
constexpr float kAmbulanceY = kLaneGround + 164.f;
constexpr float kAmbulanceOffX = -1800.f;
// Zoomed in while driving, it still keeps clear of the left edge at 4:3.
constexpr float kAmbulanceDriveX = -530.f;
constexpr float kAmbulanceParkX = -300.f;
// Where the stretcher's patient place ends up once it is out (from the
// ambulance builder's sheet: out at -200 of 1024, the place 55 above).
constexpr Vec2 kStretcherPlace{kAmbulanceParkX - 445.f, kAmbulanceY - 61.f + 34.f};

// The site: the safe spot on the pavement at the left, the car pulled up
// onto the verge, the barriers waiting between the cars and going into the
// hatched box on the road.
constexpr Vec2 kSafeSpot{-780, -40};
constexpr Vec2 kCarUpAt{-60, 30};
constexpr Vec2 kZoneAt{345, -335};
constexpr Vec2 kZoneSize{440, 370};
constexpr Vec2 kBarrierSize{220, 165};
constexpr int kBarrierCount = 3;
constexpr Vec2 kBarrierWait[kBarrierCount] = {{270, -20}, {290, -20}, {310, -20}};
constexpr Vec3 kBarrierPlace[kBarrierCount] = {{205, -230, -6}, {345, -335, 0}, {485, -430, 6}};
constexpr float kBarrierDropFrom = 760.f;  // a barrier in waiting drops in from above the screen

GameObject* Place(GameObject* parent, const std::string& name, Vec2 at, Vec2 size = {}) {
  GameObject* o = parent->CreateChild(name);
  o->SetAnchoredPosition(at);
  o->size = size;
  return o;
}

engine::TriggerArea* AddTrigger(GameObject* o, Vec2 size, float grow = 1.f, bool on = true) {
  auto* area = o->AddComponent<engine::TriggerArea>();
  area->sizeOverride = size;
  area->scale = {grow, grow};
  area->SetEnabled(on);
  return area;
}

GameObject* Hidden(GameObject* o) {
  o->SetActive(false);
  return o;
}

game::GirlAccident* AsGirl(game::AccidentController* c) { return dynamic_cast<game::GirlAccident*>(c); }
game::CarAccident* AsCar(game::AccidentController* c) { return dynamic_cast<game::CarAccident*>(c); }
game::KidAccident* AsKid(game::AccidentController* c) { return dynamic_cast<game::KidAccident*>(c); }

// --- The road -----------------------------------------------------------------------

// One decoration: the tiles under everything, clouds in the sky, and a row of
// houses, trees and lamps along the verge.
GameObject* RoadSet(GameObject* background, const std::string& name, const std::string& tile,
                    const std::vector<std::pair<std::string, Vec2>>& scenery) {
  GameObject* set = Place(background, name, {});
  const float from = -kRoadMargin, to = kAccidentLeg + kHospitalLeg + kRoadMargin;
  int i = 0;
  for (float x = from + kTileSize.x / 2; x - kTileSize.x / 2 < to; x += kTileSize.x, ++i)
    // A hair wider than the step, so no seam shows between tiles.
    Picture(set, "Tile_" + std::to_string(i), tile, {x, 0}, {kTileSize.x + 4, kTileSize.y})
        ->GetComponent<engine::Image>()
        ->preserveAspect = false;
  i = 0;
  for (float x = from + 300; x < to; x += 1100, ++i)
    Picture(set, "Cloud_" + std::to_string(i), "road_cloud.svg", {x, 430.f + 60.f * std::sin(x * 0.01f)}, {300, 160});
  // The row repeats along the road, leaving the hospital's plot free.
  const float hospitalAt = kAccidentLeg + kHospitalLeg + 420.f;
  i = 0;
  size_t k = 0;
  for (float x = from + 200; x < to; x += 460, ++i) {
    if (std::abs(x - hospitalAt) < 600.f) continue;
    const auto& [sprite, size] = scenery[k++ % scenery.size()];
    Picture(set, "Scenery_" + std::to_string(i), sprite, {x, 80.f + size.y / 2}, size);
  }
  return set;
}

// --- Pieces ---------------------------------------------------------------------------

// The target outline a prop is dropped on, with its area (named as the prop
// expects) as a child.
GameObject* Target(GameObject* parent, const std::string& name, const std::string& sprite, Vec2 at, Vec2 size,
                   const std::string& areaName, Vec2 areaSize) {
  GameObject* o = Picture(parent, name, sprite, at, size);
  AddTrigger(Place(o, areaName, {}, areaSize), areaSize);
  return o;
}

engine::AnimationController* VehicleAnimator(GameObject* root, GameObject* body) {
  auto* anim = root->AddComponent<engine::AnimationController>();
  engine::AddVehicleStates(*anim, body);
  return anim;
}

GameObject* BuildCar(GameObject* main, game::AccidentController* controller, engine::Canvas* canvas,
                     const StageOptions& options) {
  // The root takes the touches and carries the props; the body bounces.
  GameObject* car = Place(main, "Car", {-1500, kCarY}, kCarSize);
  auto* hit = car->AddComponent<engine::Image>("", engine::Color{1, 1, 1, 0});
  hit->raycastTarget = false;
  GameObject* body = Picture(car, "Body", options.carSprite, {}, kCarSize);
  auto [front, rear] = AddCarWheels(car);
  auto* vehicle = car->AddComponent<game::Vehicle>();
  vehicle->body = body;
  vehicle->tyres = {front, rear};
  engine::ParticleEffect* smoke = Burst(car, "Smoke", engine::ParticleKind::Smoke, {-kCarSize.x / 2, -80});
  smoke->settings.looping = true;
  smoke->playOnAwake = true;
  vehicle->smoke = smoke;
  engine::ParticleEffect* skid = Burst(car, "SkidSmoke", engine::ParticleKind::Smoke, {-100, -110});
  skid->settings.rate = 30.f;
  skid->settings.duration = 1.f;
  skid->settings.looping = false;
  skid->settings.sizeMin *= 1.6f;
  skid->settings.sizeMax *= 1.6f;
  vehicle->skidSmoke = skid;
  VehicleAnimator(car, body);
  AddTrigger(car, kCarSize);

  auto* watcher = car->AddComponent<game::GirlAccidentCarTrigger>();
  auto* drag = car->AddComponent<game::SmashedCarDrag>();
  drag->canvas = canvas;
  drag->is_dragable = false;
  watcher->_GirlAccident = AsGirl(controller);
  watcher->_CarAccident = AsCar(controller);
  watcher->_KidAccident = AsKid(controller);
  drag->_girlAccident = AsGirl(controller);
  drag->_carAccident = AsCar(controller);
  drag->_kidAccident = AsKid(controller);

  controller->car = car;
  controller->carBody = body->GetComponent<engine::Image>();
  controller->carSmashedSp = options.carSmashedSprite;
  controller->carCrumpleSp = CrumpleFrames(options.carSmashedSprite);
  return car;
}

// The hurt child, lying, ready to be carried.
GameObject* BuildPatient(GameObject* site, game::AccidentController* controller, engine::Canvas* canvas,
                         const StageOptions& options) {
  GameObject* patient = Picture(site, "DragablePatient", options.patientSprite, options.patientAt, kChildSize, true);
  patient->localEulerAngles = {0, 0, -90};
  AddTrigger(patient, kChildSize, 1.f, options.patientReady);
  auto* behaviour = patient->AddComponent<game::DragableGirlPatient>();
  behaviour->canvas = canvas;
  behaviour->isDragable = options.patientReady;
  behaviour->_script = AsGirl(controller);
  behaviour->_CarAccident = AsCar(controller);
  behaviour->_kidAccident = AsKid(controller);
  patient->SetActive(false);
  return patient;
}

// The hatched box on the road is the barriers' target.
void BuildBarrierZone(GameObject* site, game::AccidentController* controller) {
  GameObject* zone = Picture(site, "Barriers", "accident_zone.svg", kZoneAt, kZoneSize);
  zone->GetComponent<engine::Image>()->preserveAspect = false;
  AddTrigger(zone, kZoneSize, 1.f, false);
  controller->barrierObj = zone;
}

void BuildBarriers(GameObject* site, GameObject* hints, game::AccidentController* controller, engine::Canvas* canvas) {
  GameObject* places = Place(site, "BarrierPlaces", {});
  GameObject* waiting = Place(site, "BarrierWaiting", {});
  GameObject* pile = Place(site, "BarrierHolders", {});
  for (int i = 0; i < kBarrierCount; ++i) {
    const std::string n = std::to_string(i + 1);
    GameObject* place = Place(places, "BarrierPos2_" + n, kBarrierPlace[i].xy());
    place->localEulerAngles = {0, 0, kBarrierPlace[i].z};
    GameObject* wait = Place(waiting, "BarrierPos_" + n, kBarrierWait[i]);
    // The holder only carries the barrier: it shows nothing of its own.
    GameObject* holder = Place(pile, "BarrierHolder_" + n, {kBarrierWait[i].x, kBarrierDropFrom}, {kBarrierSize.x, 80});
    holder->AddComponent<engine::Image>("", engine::Color{1, 1, 1, 0})->raycastTarget = false;
    GameObject* barrier = Picture(holder, "Barrier_" + n, "accident_barrier.svg", {0, 50}, kBarrierSize, true);
    // The warning light on top blinks.
    Picture(barrier, "Light", "accident_barrier_light.svg", {-70, 80}, {60, 60})
        ->AddComponent<engine::HintAnimation>(engine::HintKind::Pulse);
    AddTrigger(barrier, kBarrierSize);
    auto* drag = barrier->AddComponent<game::BarrierDrag>();
    drag->canvas = canvas;
    drag->_script = AsGirl(controller);
    drag->_CarAccident = AsCar(controller);
    drag->_kidAccident = AsKid(controller);
    holder->SetActive(false);
    controller->barriers.emplace_back(holder);
    controller->barrierPos.emplace_back(wait);
    controller->barrierPos2.emplace_back(place);
    controller->barrierDragInd.emplace_back(
        DragHint(hints, "BarrierDragInd_" + n, kBarrierWait[i] + Vec2{0, 50}, kBarrierPlace[i].xy()));
  }
}

GameObject* BuildPhone(GameObject* canvasRoot, game::AccidentController* controller) {
  GameObject* panel = ScreenPanel(canvasRoot, "CellPhonePanel", "", engine::Color::Hex(0x263238, 0.45f));
  GameObject* phone = Picture(panel, "Phone", "accident_phone.svg", {0, 0}, {480, 812});
  phone->localScale = {0.3f, 0.3f, 1};
  engine::Ref<game::AccidentController> to(controller);
  engine::Button* dial = PictureButton(phone, "DialBtn", "accident_phone_dial.svg", {0, -250}, 220, [to] {
    if (game::AccidentController* c = to.Get()) c->OnClickDialBtn();
  });
  dial->gameObject()->AddComponent<engine::HintAnimation>(engine::HintKind::Pulse);
  // The calling screen covers the whole phone, dial button too, and takes
  // the touches, so the call is made once.
  GameObject* calling = Picture(phone, "DialScreen", "accident_phone_calling.svg", {0, 0}, {480, 812}, true);
  calling->SetActive(false);
  controller->cellPhonePanel = panel;
  controller->dialScreen = calling;
  panel->SetActive(false);
  return panel;
}

GameObject* BuildDrivePedals(GameObject* canvasRoot, game::AccidentController* controller) {
  GameObject* pedals = Place(canvasRoot, "DriveBtns", {});
  engine::Ref<game::AccidentController> to(controller);
  // Both at the right, away from the ambulance: forward at the edge, reverse
  // lower and further in, like the pedals of a car; clear of the wrist corner,
  // and both below the patient's mat, which scrolls past them while driving.
  auto pedal = [&](const std::string& name, const std::string& sprite, Vec2 fromCorner,
                   void (game::AccidentController::*down)(), void (game::AccidentController::*up)()) {
    GameObject* o = Picture(pedals, name, sprite, {}, {240, 240}, true);
    o->AddComponent<EdgeAnchor>(Vec2{1, -1}, fromCorner);
    o->AddComponent<engine::Button>();
    o->AddComponent<PressBounce>();
    auto* held = o->AddComponent<game::AmbulanceDriveButton>();
    held->onDown = [to, down] {
      if (game::AccidentController* c = to.Get()) (c->*down)();
    };
    held->onUp = [to, up] {
      if (game::AccidentController* c = to.Get()) (c->*up)();
    };
  };
  pedal("ReverseBtn", "road_btn_reverse.svg", {-560, 190}, &game::AccidentController::OnRevDownAmbBtn,
        &game::AccidentController::OnRevUpAmbBtn);
  pedal("ForwardBtn", "road_btn_forward.svg", {-250, 275}, &game::AccidentController::OnPointerDownAmbBtn,
        &game::AccidentController::OnPointerUpAmbBtn);
  pedals->SetActive(false);
  controller->driveBtns = pedals;
  return pedals;
}

}  // namespace

// --- Shared pieces ----------------------------------------------------------------------

std::vector<std::string> CrumpleFrames(const std::string& smashedSprite) {
  const std::string tail = "_smashed.svg";
  if (smashedSprite.size() <= tail.size() || smashedSprite.compare(smashedSprite.size() - tail.size(), tail.size(), tail))
    return {};
  const std::string car = smashedSprite.substr(0, smashedSprite.size() - tail.size());
  return {car + "_crumple_1.svg", car + "_crumple_2.svg"};
}

void AddAccidentGuide(engine::Scene& scene, game::AccidentController* controller, GameObject* car2) {
  engine::Engine& engine = scene.engine();
  using Obj = engine::Ref<GameObject>;
  std::vector<GuideStep> steps;
  auto carStep = [&](GameObject* car, const char* target) {
    if (!car) return;
    const Obj c(car);
    steps.push_back({car->name, target, c, engine.FindObject(target), [c] {
                       GameObject* o = c.Get();
                       auto* drag = o ? o->GetComponent<game::SmashedCarDrag>() : nullptr;
                       return drag && drag->is_dragable && o->activeInHierarchy();
                     }});
  };
  carStep(controller->car.Get(), "CarAccidentPos2");
  carStep(car2, "Car2UpPos");
  // The patient goes to the safe spot first, later onto the stretcher.
  const Obj patient = controller->dragablePatient;
  const Obj second = controller->dragablePatientInd2;
  auto patientReady = [patient] {
    GameObject* p = patient.Get();
    auto* drag = p ? p->GetComponent<game::DragableGirlPatient>() : nullptr;
    return drag && drag->isDragable && p->activeInHierarchy();
  };
  steps.push_back({"DragablePatient", "DragablePatientPos", patient, engine.FindObject("DragablePatientPos"),
                   [patientReady, second] { return patientReady() && !(second && second->activeSelf()); }});
  GameObject* chosen = controller->allAmbulances.empty()
                           ? nullptr
                           : controller->allAmbulances[static_cast<size_t>(
                                                           ChosenAmbulance(static_cast<int>(controller->allAmbulances.size())))]
                                 .Get();
  auto* ambulance = chosen ? chosen->GetComponent<game::Ambulance>() : nullptr;
  steps.push_back({"DragablePatient", "Strecher", patient, ambulance ? ambulance->strecher.Get() : nullptr,
                   [patientReady, second] { return patientReady() && second && second->activeSelf(); }});
  for (const Obj& holder : controller->barriers) {
    GameObject* h = holder.Get();
    GameObject* barrier = h && h->ChildCount() > 0 ? h->Child(0) : nullptr;
    if (!barrier) continue;
    const Obj b(barrier);
    steps.push_back({barrier->name, "Barriers", b, controller->barrierObj, [b] {
                       GameObject* o = b.Get();
                       auto* drag = o ? o->GetComponent<game::BarrierDrag>() : nullptr;
                       return drag && drag->is_dragable && o->activeInHierarchy();
                     }});
  }
  const Obj dial(engine.FindObject("DialBtn"));
  const Obj calling = controller->dialScreen;
  steps.push_back({"DialBtn", "DialBtn", dial, {}, [dial, calling] {
                     return game::UsableNow(dial.Get()) && !(calling && calling->activeSelf());
                   }});
  const engine::Ref<game::AccidentController> c(controller);
  const Obj forward(engine.FindObject("ForwardBtn"));
  steps.push_back({"ForwardBtn", "ForwardBtn", forward, {}, [c, forward] {
                     return c && c->canDriveAmbulance && !c->isForwardPressed && game::UsableNow(forward.Get());
                   }});
  AddGuideHand(scene, std::move(steps));
}

std::pair<GameObject*, GameObject*> AddCarWheels(GameObject* car) {
  // On the car picture's sheet (512 wide) the wheels stand at x 130 and 390, y 250.
  const float k = kCarSize.x / 512.f;
  auto wheel = [&](const std::string& name, float sheetX) {
    return Picture(car, name, "accident_car_wheel.svg", {(sheetX - 256.f) * k, (160.f - 250.f) * k},
                   {116 * k, 116 * k});
  };
  GameObject* rear = wheel("RearWheel", 130);
  GameObject* front = wheel("FrontWheel", 390);
  return {front, rear};
}

engine::ParticleEffect* Burst(GameObject* parent, const std::string& name, engine::ParticleKind kind, Vec2 at) {
  GameObject* o = Place(parent, name, at);
  auto* effect = o->AddComponent<engine::ParticleEffect>(kind);
  effect->settings.unit = kCanvasUnit;
  return effect;
}

GameObject* DragHint(GameObject* parent, const std::string& name, Vec2 from, Vec2 to) {
  // The hand's fingertip sits at picture point (165, 75) of 512, drawn 170 wide.
  constexpr float side = 170.f;
  const Vec2 tip{(165.f - 256.f) * side / 512.f, (256.f - 75.f) * side / 512.f};
  GameObject* hand = Picture(parent, name, "indicator_drag_hand.svg", from - tip, {side, side});
  const Vec2 end = to - tip;
  hand->engine().tweens().LocalMove(hand, {end.x, end.y, 0},
                                    {.duration = 1.4f, .ease = engine::Ease::InOutQuad, .loops = -1});
  hand->SetActive(false);
  return hand;
}

void BurstCompanion::OnUpdate(float) {
  engine::ParticleEffect* own = effect.Get();
  if (!own) return;
  const bool emitting = own->isEmitting();
  if (emitting && !wasEmitting_) {
    for (const auto& c : companions)
      if (engine::ParticleEffect* other = c.Get()) other->Play();
    // Three quick nudges there and back, ending where it stood.
    if (GameObject* b = bump.Get())
      engine().tweens().LocalMoveX(b, b->localPosition.x + 14.f,
                                   {.duration = 0.05f, .loops = 6, .loopType = engine::LoopType::Yoyo});
  }
  wasEmitting_ = emitting;
}

void TurningBeam::OnUpdate(float dt) {
  GameObject* s = siren.Get();
  auto* sirenImage = s ? s->GetComponent<engine::Image>() : nullptr;
  auto* image = gameObject()->GetComponent<engine::Image>();
  if (!image) return;
  // Only a fitted siren shines.
  image->SetEnabled(sirenImage && sirenImage->enabled() && s->activeInHierarchy());
  gameObject()->localEulerAngles.z = std::fmod(gameObject()->localEulerAngles.z - kDegreesPerSecond * dt, 360.f);
}

void ChildRunsIn::OnUpdate(float dt) {
  GameObject* self = gameObject();
  GameObject* c = car.Get();
  GameObject* hit = collision.Get();
  GameObject* s = site.Get();
  if (arrived_ || !c || !hit || !s) return;
  // The gap left before the car's area meets the collision line.
  const float gap = s->InverseTransformPoint(hit->Position().xy()).x - s->InverseTransformPoint(c->Position().xy()).x -
                    (kCarSize.x / 2 + 10.f);
  if (gap <= 0.f) {
    arrived_ = true;
    self->SetAnchoredPosition(place);
    return;
  }
  // The road scrolls one braking distance a second: keeping this share of
  // the gap behind her place, she moves kOnScreen a second on the screen.
  constexpr float share = 1.f - ChildRunsIn::kOnScreen / kBrakeAhead;
  t_ += dt;
  auto* walk = self->ChildCount() > 0 ? self->Child(0)->GetComponent<engine::AnimationController>() : nullptr;
  // Her own little bob until the walk onto the road takes over.
  const float bob = walk && walk->enabled() ? 0.f : 10.f * std::abs(std::sin(t_ * 12.f));
  self->SetAnchoredPosition({place.x - share * std::min(gap, kAccidentLeg), place.y + bob});
}

// --- The stage ---------------------------------------------------------------------------

Stage BuildAccidentStage(engine::Scene& scene, game::AccidentController* controller, const StageOptions& options) {
  Stage stage;
  stage.canvasRoot = AddCanvas(scene, "Canvas");
  stage.canvas = stage.canvasRoot->GetComponent<engine::Canvas>();
  engine::Canvas* canvas = stage.canvas;

  GameObject* main = Place(stage.canvasRoot, "MAIN", {});
  stage.main = main;
  controller->MAIN = main;

  // --- The road, with the site one leg down it.
  GameObject* background = Place(main, "Background", {});
  stage.background = background;
  controller->background = background;
  controller->roadSet1 = RoadSet(background, "RoadSet1", "road_tile_town.svg",
                                 {{"road_house_1.svg", {400, 420}},
                                  {"road_tree.svg", {300, 440}},
                                  {"road_lamp.svg", {110, 360}},
                                  {"road_house_2.svg", {400, 420}},
                                  {"road_tree.svg", {260, 380}}});
  controller->roadSet2 = Hidden(RoadSet(background, "RoadSet2", "road_tile_country.svg",
                                        {{"road_barn.svg", {420, 420}},
                                         {"road_tree_autumn.svg", {300, 440}},
                                         {"road_tree.svg", {260, 380}},
                                         {"road_tree_autumn.svg", {260, 380}}}));
  Picture(background, "Hospital", "road_hospital.svg", {kAccidentLeg + kHospitalLeg + 420.f, 80.f + 225.f},
          {520, 450});
  GameObject* site = Place(background, "Site", {kAccidentLeg, 0});
  stage.site = site;

  controller->bgDefPos = Place(main, "BgDefPos", {0, 0});
  controller->bgAccidentPos = Place(main, "BgAccidentPos", {-kAccidentLeg, 0});
  controller->bgHospitalPos = Place(main, "BgHospitalPos", {-kAccidentLeg - kHospitalLeg, 0});
  controller->carPos = Place(main, "CarPos", {kCarCrashX, kCarY});
  controller->ambulancePos = Place(main, "AmbulancePos", {kAmbulanceDriveX, kAmbulanceY});
  controller->ambulancePos2 = Place(main, "AmbulancePos2", {kAmbulanceParkX, kAmbulanceY});

  // --- On the site, back to front: the box on the road, the targets, the
  // triggers, the patient, the barriers; the hands over all of it.
  GameObject* hints = nullptr;
  {
    BuildBarrierZone(site, controller);
    GameObject* targets = Place(site, "Targets", {});
    GameObject* carUp = Target(targets, "CarUpPosition", "accident_target_car.svg", kCarUpAt, kCarSize,
                               "CarAccidentPos2", {160, 120});
    controller->carUpPosition = Hidden(carUp);
    GameObject* safe = Target(targets, "PatientSafeSpot", "accident_target_patient.svg", kSafeSpot, {360, 190},
                              "DragablePatientPos", {160, 120});
    controller->dragablePatientUpPos = Hidden(safe);

    GameObject* triggers = Place(site, "Triggers", {});
    AddTrigger(Place(triggers, "TriggerForBrake", {kImpactX - kBrakeAhead + 10.f, kCarY}, {20, kCarSize.y}),
               {20, kCarSize.y});
    AddTrigger(Place(triggers, "TriggerForCollision", {kImpactX + 10.f, kCarY}, {20, kCarSize.y}),
               {20, kCarSize.y});

    engine::ParticleEffect* zoneMarker = Burst(site, "BasicZoneCollisionPar", engine::ParticleKind::Sparkles, kZoneAt);
    zoneMarker->settings.looping = true;
    zoneMarker->settings.spawnRadius = 1.6f;
    zoneMarker->settings.rate = 30.f;
    controller->basicZoneCollisionPar = zoneMarker;

    // Stars and a puff of smoke where the bumper meets what is ahead.
    engine::ParticleEffect* stars = Burst(site, "ExplosionPar", engine::ParticleKind::Stars, {kImpactX, kCarY + 60});
    stars->settings.burstCount = 30;
    stars->settings.sizeMin *= 2.5f;
    stars->settings.sizeMax *= 2.5f;
    engine::ParticleEffect* puff = Burst(site, "ExplosionSmoke", engine::ParticleKind::Smoke, {kImpactX, kCarY + 20});
    puff->settings.looping = false;
    puff->settings.rate = 40.f;
    puff->settings.duration = 0.6f;
    puff->settings.spread = 120.f;
    puff->settings.angle = 90.f;
    auto* together = stars->gameObject()->AddComponent<BurstCompanion>();
    together->effect = stars;
    together->companions = {puff};
    together->bump = main;
    controller->explosionPar = stars;

    controller->dragablePatient = BuildPatient(site, controller, canvas, options);
    hints = Place(site, "Hints", {});
    BuildBarriers(site, hints, controller, canvas);
    hints->SetAsLastSibling();
    controller->dragablePatientInd = DragHint(hints, "DragablePatientInd", options.patientAt, kSafeSpot);
    controller->dragablePatientInd2 = DragHint(hints, "DragablePatientInd2", kSafeSpot, kStretcherPlace);
  }
  stage.hints = hints;

  // --- The car and the ambulances, over the road.
  stage.car = BuildCar(main, controller, canvas, options);
  controller->carDragInd = DragHint(stage.car, "CarDragInd", {0, 0}, kCarUpAt - Vec2{kCarCrashX - kCrashShort, kCarY});
  for (game::Ambulance* a : BuildAmbulances(main, {.position = {kAmbulanceOffX, kAmbulanceY},
                                                   .width = kAmbulanceWidth,
                                                   .activateChosen = false,
                                                   .dressFromGameState = false})) {
    controller->allAmbulances.emplace_back(a->gameObject());
    // The roof light's beam turns behind the siren's dome.
    if (GameObject* siren = a->siren.Get(); siren && siren->Parent()) {
      GameObject* beam = Picture(siren->Parent(), "SirenBeam", "siren_beam.svg",
                                 siren->anchoredPosition() + Vec2{0, siren->size.y * 0.12f},
                                 {siren->size.x * 1.7f, siren->size.x * 1.7f});
      beam->SetSiblingIndex(siren->SiblingIndex());
      beam->AddComponent<TurningBeam>()->siren = siren;
    }
  }

  // --- Over the scene: the pedals, the phone, the fading layer.
  BuildDrivePedals(stage.canvasRoot, controller);
  BuildPhone(stage.canvasRoot, controller);
  GameObject* fade = ScreenPanel(stage.canvasRoot, "FadingLayer", "", engine::Color::Hex(0x263238, 1.f));
  auto* fadeImage = fade->GetComponent<engine::Image>();
  fadeImage->raycastTarget = false;
  controller->fadingLayer = fadeImage;

  // --- The engine's own sound, and the shared services.
  GameObject* engineObject = scene.CreateObject("EngineSound");
  auto* engineSound = engineObject->AddComponent<engine::AudioSource>();
  engineSound->SetClip(scene.engine().System<engine::AudioSystem>().clips().Get("engineSound",
                                                                               "car_engine_driving_sound.wav"));
  engineSound->SetLoop(true);
  engineSound->SetVolume(0.6f);
  controller->engineSound = engineSound;

  BuildUiChrome(scene, {.pauseButton = true});
  AddSoundManager(scene);
  AddSpritesDataContainer(scene);
  return stage;
}

// --- The child on the road ------------------------------------------------------------------

namespace {

// Looping: walks down from the pavement into the lane in 0.9 s, bobbing,
// then goes on bobbing where it stands.
engine::AnimationState ChildWalking() {
  return {.name = "girlwalking", .motion = [](float t) {
            engine::PoseOffset off;
            const float u = std::min(t / 0.9f, 1.f);
            off.position.y = -kChildWalk * u + 10.f * std::abs(std::sin(t * 12.f));
            off.rotation.z = 4.f * std::sin(t * 6.f);
            return off;
          }};
}

// Once, 0.5 s: from where the walk ended, topples away from the car to lie.
engine::AnimationState ChildFalling() {
  return {.name = "girlfalling",
          .motion =
              [](float t) {
                engine::PoseOffset off;
                const float u = std::clamp(t / 0.5f, 0.f, 1.f);
                const float e = u * u;
                off.position = {40.f * e, -kChildWalk - 60.f * e, 0};
                off.rotation.z = -90.f * e;
                return off;
              },
          .loop = false,
          .duration = 0.5f};
}

}  // namespace

void BuildChildOnRoadAccident(engine::Scene& scene, game::ChildOnRoadAccident* controller, const ChildArt& art) {
  Stage stage = BuildAccidentStage(scene, controller,
                                   {.carSprite = art.car,
                                    .carSmashedSprite = art.carSmashed,
                                    .patientSprite = art.hurt,
                                    .patientAt = kChildLiesAt,
                                    .patientReady = true});
  // The walking child stands on the pavement until the car brakes; once the
  // car has been pulled away the draggable patient takes her place.
  GameObject* character = Place(stage.site, "Character", kChildStandsAt);
  GameObject* figure = Picture(character, "Figure", art.walking, {}, kChildSize);
  auto* anim = figure->AddComponent<engine::AnimationController>();
  anim->AddState(ChildWalking());
  anim->AddState(ChildFalling());
  anim->SetEnabled(false);
  auto* run = character->AddComponent<ChildRunsIn>();
  run->car = stage.car;
  run->collision = stage.site->Find("Triggers/TriggerForCollision");
  run->site = stage.site;
  run->place = kChildStandsAt;
  controller->character = character;
  controller->dummyPatient = character;
  stage.hints->SetAsLastSibling();
  AddAccidentGuide(scene, controller);
}

}  // namespace scenes::accident
