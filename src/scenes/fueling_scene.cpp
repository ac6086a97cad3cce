#include "scenes/fueling_scene.h"

#include <cmath>
#include <string>

#include "engine/animation_controller.h"
#include "engine/engine.h"
#include "engine/hint_animation.h"
#include "engine/trigger_area.h"
#include "engine/ui_canvas.h"
#include "engine/ui_image.h"
#include "game/workshop/fuel_handle_drag.h"
#include "game/workshop/fueling.h"
#include "scenes/ambulance_prefab.h"
#include "scenes/guide_hand_parts.h"
#include "scenes/canvas.h"
#include "scenes/sound_manager.h"
#include "scenes/sprites_data.h"
#include "scenes/ui_chrome.h"
#include "scenes/ui_parts.h"

namespace scenes {
namespace {

using engine::GameObject;
using engine::Vec2;

// Canvas units from the middle of the 1920 x 1080 reference screen, y up.
// The ambulance's wheels stand on the forecourt at every screen shape.
constexpr float kAmbulanceWidth = 760.f;
constexpr float kAmbulanceY = -140.f;
constexpr float kParkX = -200.f;
constexpr float kStartX = -1700.f;
constexpr float kExitX = 1800.f;
constexpr Vec2 kPumpAt{600, -90};
constexpr Vec2 kPumpSize{300, 600};
constexpr Vec2 kHolsterAt{540, -40};
constexpr float kNozzleSide = 240.f;
constexpr Vec2 kTapAt{360, 250};
constexpr float kTapSide = 220.f;
constexpr Vec2 kGaugeAt{-120, 390};
constexpr Vec2 kGaugeSize{760, 119};

// A point of a 512-unit nozzle picture (y down) as an offset from the
// nozzle's centre in canvas units (y up).
Vec2 NozzlePoint(float x, float y) {
  const float k = kNozzleSide / 512.f;
  return {(x - 256.f) * k, (256.f - y) * k};
}
// The spout's tip, which goes into the filler.
const Vec2 kSpoutTip = NozzlePoint(46, 266);

GameObject* Place(GameObject* parent, const std::string& name, Vec2 at, Vec2 size = {}) {
  GameObject* o = parent->CreateChild(name);
  o->SetAnchoredPosition(at);
  o->size = size;
  return o;
}

// The held nozzle shakes a little while fuel runs through it.
engine::AnimationController* PourShake(GameObject* nozzle) {
  auto* anim = nozzle->AddComponent<engine::AnimationController>();
  anim->AddState({.name = "pour",
                  .motion =
                      [](float t) {
                        engine::PoseOffset off;
                        off.rotation = {0, 0, 4.f * std::sin(t * 40.f)};
                        off.position = {0, 3.f * std::sin(t * 23.f), 0};
                        return off;
                      },
                  .loop = true,
                  .duration = 1.f});
  anim->defaultState = "pour";
  anim->SetEnabled(false);
  return anim;
}

// The filler the nozzle goes into: where the chosen ambulance's fuel cap
// stands once it has parked, with the place where the nozzle rests while it
constexpr float kFuelRingSide = 160.f;

// pours, so that the spout's tip sits in the cap.
GameObject* FuelHole(GameObject* lane, game::Ambulance& ambulance) {
  GameObject* cover = ambulance.fuelCover.Get();
  if (!cover) return nullptr;
  cover->SetActive(false);
  const Vec2 atStart = lane->InverseTransformPoint(cover->Position().xy());
  GameObject* hole = Place(lane, "fuelHole", atStart + Vec2{kParkX - kStartX, 0}, {130, 130});
  hole->AddComponent<engine::TriggerArea>()->scale = {1.2f, 1.2f};
  Place(hole, "NozzleSeat", Vec2{-kSpoutTip.x, -kSpoutTip.y + 6});
  // The small cap gets a ring a child's finger can aim at, shown with the nozzle.
  GameObject* ring = Picture(hole, "FuelRing", "indicator_point.svg", {}, {kFuelRingSide, kFuelRingSide});
  ring->AddComponent<engine::HintAnimation>(engine::HintKind::Pulse);
  ring->SetActive(false);
  return ring;
}

}  // namespace

void BuildFueling(engine::Scene& scene) {
  GameObject* canvasRoot = AddCanvas(scene, "Canvas");
  auto* canvas = canvasRoot->GetComponent<engine::Canvas>();
  auto* fueling = scene.CreateObject("Fueling")->AddComponent<game::Fueling>();

  ScreenPanel(canvasRoot, "Station", "fuel_bg.svg")->GetComponent<engine::Image>()->raycastTarget = false;

  // --- The ambulances, waiting off the left edge; the chosen one drives in.
  GameObject* lane = Place(canvasRoot, "Ambulances", {});
  for (game::Ambulance* a : BuildAmbulances(lane, {.position = {kStartX, kAmbulanceY},
                                                   .width = kAmbulanceWidth,
                                                   .scenePosX = kParkX,
                                                   .outPosX = kExitX,
                                                   .activateChosen = false})) {
    if (fueling->allAmbulances.size() == static_cast<size_t>(ChosenAmbulance()))
      fueling->fuelRing = FuelHole(lane, *a);
    if (GameObject* cover = a->fuelCover.Get()) cover->SetActive(false);
    fueling->allAmbulances.emplace_back(a->gameObject());
  }

  // --- The pump and its nozzle.
  Picture(canvasRoot, "Pump", "fuel_pump.svg", kPumpAt, kPumpSize);
  GameObject* holster = Place(canvasRoot, "FuelHandle", kHolsterAt, {kNozzleSide, kNozzleSide});
  holster->SetActive(false);
  GameObject* nozzle = Picture(holster, "Nozzle", "", {}, {kNozzleSide, kNozzleSide}, /*touchable=*/true);
  // The forms are the looks; this clear picture takes the touch.
  nozzle->GetComponent<engine::Image>()->color = {1, 1, 1, 0};
  auto* spout = nozzle->AddComponent<engine::TriggerArea>();
  spout->sizeOverride = {80, 80};
  spout->offset = kSpoutTip;
  nozzle->AddComponent<engine::HintAnimation>(engine::HintKind::Wiggle)->SetOn(false);
  auto* tool = nozzle->AddComponent<game::FuelHandleDrag>();
  tool->_script = fueling;
  tool->canvas = canvas;
  GameObject* held = Place(nozzle, "SelectedForm", {}, {kNozzleSide, kNozzleSide});
  PourShake(Picture(held, "Pouring", "fuel_nozzle_held.svg", {}, {kNozzleSide, kNozzleSide}));
  held->SetActive(false);
  tool->selectedForm = held;
  tool->deselectedForm = Picture(nozzle, "DeselectedForm", "fuel_nozzle.svg", {}, {kNozzleSide, kNozzleSide});
  fueling->fuelHandle = holster;

  // A hand that glides from the nozzle to the filler until the child takes it.
  GameObject* hand = Picture(canvasRoot, "FuelIndicator", "indicator_drag_hand.svg", kHolsterAt + Vec2{30, -60},
                             {200, 200});
  hand->SetActive(false);
  fueling->fuelIndicator = hand;

  // --- The tap button and the gauge.
  engine::Button* tap = PictureButton(canvasRoot, "TapBtn", "fuel_tap_up.svg", kTapAt, kTapSide,
                                      [fueling] { fueling->OnClickTapBtn(); });
  tap->gameObject()->AddComponent<engine::HintAnimation>(engine::HintKind::Pulse);
  tap->gameObject()->SetActive(false);
  fueling->tapBtn = tap->gameObject();
  fueling->upSp = "fuel_tap_up.svg";
  fueling->downSp = "fuel_tap_down.svg";

  GameObject* gauge = Picture(canvasRoot, "FuelGauge", "fuel_bar_frame.svg", kGaugeAt, kGaugeSize);
  // The fill lies over the frame's groove (150..990 of 1024, 32..124 of 160).
  const float k = kGaugeSize.x / 1024.f;
  GameObject* fillObject = Picture(gauge, "FuelFill", "fuel_bar_fill.svg", Vec2{(570.f - 512.f) * k, (80.f - 78.f) * k},
                                   Vec2{840, 92} * k);
  fillObject->GetComponent<engine::Image>()->preserveAspect = false;
  auto* fill = fillObject->GetComponent<engine::Image>();
  fill->fillMethod = engine::FillMethod::Horizontal;
  fill->fillOrigin = engine::FillOrigin::Left;
  fill->SetFillAmount(0.f);
  fueling->fillBar = fill;
  tool->fillBar = fill;

  GameObject* skip = Place(canvasRoot, "SkipBtn", {});
  skip->SetActive(false);
  fueling->skipBtn = skip;

  BuildUiChrome(scene, {.pauseButton = true});
  AddSoundManager(scene);
  AddSpritesDataContainer(scene);
  // The nozzle to the filler while the pump's own hand shows it; then the
  // pump's button, once for each pour.
  const engine::Ref<GameObject> nozzleRef(nozzle), shown(hand);
  AddGuideHand(scene, {{"Nozzle", "fuelHole", nozzleRef, scene.engine().FindObject("fuelHole"),
                        [nozzleRef, shown] {
                          return shown && shown->activeInHierarchy() && nozzleRef && nozzleRef->activeInHierarchy() &&
                                 nozzleRef->GetComponent<game::FuelHandleDrag>()->is_dragable;
                        }},
                       {"TapBtn", "TapBtn", fueling->tapBtn}});
}

}  // namespace scenes
