#include "scenes/assembling_scene.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "engine/audio_source.h"
#include "engine/audio_system.h"
#include "engine/engine.h"
#include "engine/hint_animation.h"
#include "engine/paint_surface.h"
#include "engine/trigger_area.h"
#include "engine/ui_button.h"
#include "engine/ui_canvas.h"
#include "engine/ui_image.h"
#include "game/accident/ambulance.h"
#include "game/core/game_manager.h"
#include "game/core/services.h"
#include "game/workshop/garage.h"
#include "game/workshop/paint_brush_controller.h"
#include "game/workshop/paint_completion.h"
#include "game/workshop/siren_drag.h"
#include "game/workshop/spa_salon_controller.h"
#include "game/workshop/tool_controller.h"
#include "game/workshop/tyre_drag.h"
#include "scenes/ambulance_pictures.h"
#include "scenes/ambulance_prefab.h"
#include "scenes/canvas.h"
#include "scenes/guide_hand_parts.h"
#include "scenes/sound_manager.h"
#include "scenes/sprites_data.h"
#include "scenes/rewarded_lock.h"
#include "scenes/tyre_change_parts.h"
#include "scenes/ui_chrome.h"
#include "scenes/ui_layout.h"
#include "scenes/ui_parts.h"

namespace scenes {
namespace {

using engine::GameObject;
using engine::Vec2;

// Layout in canvas units from the middle of the 1920 x 1080 reference screen,
// y up. The floor of the background lies at -360.
// On a 16:9 screen; a taller screen draws the background bigger and its floor
// lower, and the ramp follows the floor (see FloorShift).
constexpr float kRampDownTop = -360.f;
constexpr float kRampUpTop = -250.f;
constexpr float kAmbulanceWidth = 760.f;
// The ambulance's centre above the ramp's top: its wheels stand on it.
constexpr float kAmbulanceAboveRamp = 190.f;
constexpr float kParkX = -80.f;
constexpr float kArriveFromX = -1750.f;
constexpr float kLeaveToX = 1750.f;
// The zoomed view of the tyre change: the front wheel comes to the middle,
// as large as lets the raised ambulance's siren and the wheel lifter's foot
// both show on a screen only 1080 canvas units high (16:9 and wider).
constexpr float kZoom = 1.6f;
constexpr Vec2 kZoomedAt{-214, 124};
constexpr float kCanvasUnit = 108.f;
constexpr float kOffScreenRight = 1620.f;  // world x 15
// The spray's nozzle, ahead of the finger that holds the gun.
constexpr Vec2 kTipOffset{-150, 40};

GameObject* Place(GameObject* parent, const std::string& name, Vec2 at) {
  GameObject* o = parent->CreateChild(name);
  o->SetAnchoredPosition(at);
  return o;
}

// How far below -360 the background's floor line (y 900 of its 1080) lies on
// this screen: the background covers the screen, so a taller screen shows it
// bigger. The ramp stands on that floor; the zoomed view keeps the wheel
// where it is on every screen.
float FloorShift(const GameObject* canvasRoot) {
  const Vec2 canvas = CanvasSizeOf(canvasRoot);
  const float margin = 2.f * CoverScreen{}.margin;
  const float height = std::max(canvas.y + margin, (canvas.x + margin) / kBackgroundAspect);
  return -height / 3.f - kRampDownTop;
}

// A marker that keeps a fixed distance from an edge of the screen.
GameObject* EdgePlace(GameObject* canvas, const std::string& name, Vec2 anchor, Vec2 offset) {
  GameObject* o = canvas->CreateChild(name);
  o->AddComponent<EdgeAnchor>(anchor, offset);
  return o;
}

// The background grows with the screen's height: a height on its 1080-high
// picture as a share of half the canvas, for EdgeAnchor.
constexpr float WallHeight(float pictureY) { return (540.f - pictureY) / 540.f; }

// What hangs on the workshop's walls, drawn at one size on every screen: the
// two windows and the tool boards either side of the middle, spread with the
// screen's width so that a 4:3 screen still shows them whole, and the open
// door at the left edge the ambulance comes in by, standing on the floor.
void FurnishWalls(GameObject* bg) {
  auto piece = [bg](const std::string& name, const std::string& sprite, Vec2 anchor, Vec2 offset, Vec2 size) {
    GameObject* o = Picture(bg, name, sprite, {}, size);
    o->GetComponent<engine::Image>()->raycastTarget = false;
    o->AddComponent<EdgeAnchor>(anchor, offset);
  };
  // Shares of half the reference width: 345 and 590 canvas units out.
  constexpr float kWindowsOut = 345.f / 960.f, kBoardsOut = 590.f / 960.f;
  const Vec2 board = Vec2{260, 320} * 0.85f;
  piece("WindowLeft", "workshop_window.svg", {-kWindowsOut, WallHeight(285)}, {}, {220, 170});
  piece("WindowRight", "workshop_window.svg", {kWindowsOut, WallHeight(285)}, {}, {220, 170});
  piece("ToolBoardLeft", "workshop_tool_board.svg", {-kBoardsOut, WallHeight(350)}, {}, board);
  piece("ToolBoardRight", "workshop_tool_board.svg", {kBoardsOut, WallHeight(350)}, {}, board);
  piece("Door", "workshop_door.svg", {-1, WallHeight(902)}, {117, 331}, {234, 662});
}

engine::TriggerArea* OffTrigger(GameObject* o) {
  auto* area = o->AddComponent<engine::TriggerArea>();
  area->SetEnabled(false);
  return area;
}

// The number of pixels that must match for a surface to complete: those that
// match from the start, and `share` of the rest.
int NeededPixels(const engine::Texture& start, const engine::Texture& finished, float share) {
  const size_t total = finished.PixelCount();
  const size_t same = engine::CountEqualPixels(start, finished).value_or(0);
  const size_t differ = total - same;
  return static_cast<int>(same + static_cast<size_t>(share * static_cast<float>(differ) + 0.5f));
}

engine::AudioSource* Spray(GameObject* o, engine::Engine& e, const char* clip, const char* file) {
  auto* source = o->AddComponent<engine::AudioSource>();
  source->SetClip(e.System<engine::AudioSystem>().clips().Get(clip, file));
  source->SetLoop(true);
  return source;
}

// A spray tool: the gun picture takes the press, its trigger area opens when
// it has slid in; the brush on its first child paints under the tip.
GameObject* SprayTool(GameObject* canvas, engine::Engine& e, const std::string& name, const std::string& sprite,
                      const std::vector<engine::Color>& colours, const char* clip, const char* file,
                      game::Garage* garage) {
  GameObject* tool = Picture(canvas, name, sprite, {kOffScreenRight, -60}, {280, 280}, true);
  OffTrigger(tool)->scale = {1.1f, 1.1f};
  auto* controller = tool->AddComponent<game::ToolController>();
  controller->isDragable = false;
  controller->sendMessageToChildren = true;
  controller->methodToTriggerOnSelected = "OnSelected";
  controller->methodToTriggerOnDeselected = "OnDeselected";

  GameObject* brushObject = Place(tool, "Brush", {});
  auto* brush = brushObject->AddComponent<game::PaintBrushController>();
  brush->brushSize = kSprayRadius;
  controller->nottifyObjectsOnInteraction = {brushObject};
  // The nozzle of the gun picture (20, 114 of 320), a little beyond it.
  GameObject* tip = Picture(tool, "ToolTip", "workshop_tool_tip.svg", kTipOffset, {70, 70});
  tip->SetActive(false);
  brush->ToolTip = tip;

  GameObject* fxObject = Place(tool, "SprayParticles", kTipOffset);
  auto* fx = fxObject->AddComponent<engine::ParticleEffect>(engine::ParticleKind::Water);
  fx->settings.unit = kCanvasUnit;
  fx->settings.looping = true;
  fx->settings.angle = 180.f;
  fx->settings.spread = 40.f;
  fx->settings.gravity = {0, -2.f};
  fx->settings.palette = colours;
  fx->settings.rate = 80.f;
  fx->settings.speedMin = 2.5f;
  fx->settings.speedMax = 4.f;
  fx->settings.lifeMin = 0.3f;
  fx->settings.lifeMax = 0.45f;
  fx->settings.endSize = 1.5f;
  fx->settings.sizeMin = 0.12f;
  fx->settings.sizeMax = 0.22f;
  fx->maxParticles = 120;
  controller->par = fx;
  controller->sound = Spray(tool, e, clip, file);
  garage->gunSOunds.emplace_back(controller->sound.Get());
  garage->Par.emplace_back(fx);
  return tool;
}

GameObject* ActivityButton(GameObject* bar, const std::string& name, const std::string& icon, float x,
                           std::function<void()> onClick) {
  engine::Button* button = PictureButton(bar, name, "workshop_btn_frame.svg", {x, 0}, 190, std::move(onClick));
  button->interactable = false;
  GameObject* iconObject = Picture(button->gameObject(), "Icon", icon, {0, 6}, {130, 130});
  iconObject->GetComponent<engine::Image>()->color = {1, 1, 1, 0.45f};
  iconObject->AddComponent<engine::HintAnimation>(engine::HintKind::Pulse)->SetOn(false);
  Picture(iconObject, "Check", "selection_tick.svg", {60, -55}, {90, 90})->SetActive(false);
  return button->gameObject();
}

GameObject* LiftButton(GameObject* canvas, const std::string& name, const std::string& sprite, Vec2 offset,
                       std::function<void()> onClick) {
  engine::Button* button = PictureButton(canvas, name, sprite, {}, 170, std::move(onClick));
  button->interactable = false;
  button->gameObject()->AddComponent<EdgeAnchor>(Vec2{1, 0}, offset);
  GameObject* hint = Picture(button->gameObject(), "TapHint", "indicator_drag_hand.svg", {40, -70}, {150, 150});
  hint->AddComponent<engine::HintAnimation>(engine::HintKind::Pulse);
  hint->SetActive(false);
  return button->gameObject();
}

// Where the finger goes to spray the middle of the body from end to end, row
// by row (the demo and the built-in player follow it): with the tip ahead of
// the finger, the paint lands on the rows of the sheet.
void SprayPath(GameObject* ambulance) {
  const float k = kAmbulanceWidth / 1024.f;
  const Vec2 grip = Vec2{-kTipOffset.x, -kTipOffset.y} / k;
  int n = 1;
  for (int row = 0; row < 5; ++row) {
    const float y = 210.f + 65.f * static_cast<float>(row);
    const bool rightward = row % 2 == 0;
    for (float x : {rightward ? 190.f : 870.f, rightward ? 870.f : 190.f})
      Place(ambulance, "SprayPath_" + std::to_string(n++), Vec2{x - 512.f, 320.f - y} + grip);
  }
}

// The guiding hand's steps: the activity button of the moment, the spray
// tools over the body, the siren panel's first siren, the old tyre and the
// tyre panel's first tyre; the lift's buttons and the wrench's taps; the
// siren, the wrench and the new tyre are armed tools.
void AddWorkshopGuide(engine::Scene& scene, game::Garage& garage) {
  using Obj = engine::Ref<GameObject>;
  const engine::Ref<game::Garage> g(&garage);
  std::vector<GuideStep> steps;
  GameObject* chosen = garage.allAmbulances.empty()
                           ? nullptr
                           : garage.allAmbulances[static_cast<size_t>(
                                                      ChosenAmbulance(static_cast<int>(garage.allAmbulances.size())))]
                                 .Get();
  auto* amb = chosen ? chosen->GetComponent<game::Ambulance>() : nullptr;
  auto spray = [&](const Obj& tool, bool game::Garage::*active, const Obj& onto) {
    steps.push_back({tool->name, "Ambulance", tool, onto, [g, tool, active] {
                       GameObject* t = tool.Get();
                       auto* c = t ? t->GetComponent<game::ToolController>() : nullptr;
                       return g && (g.Get()->*active) && c && c->isDragable && t->activeInHierarchy();
                     }});
  };
  if (amb) {
    spray(garage.paintSprayTool, &game::Garage::isSprayToolActive, amb->paintLayer);
    spray(garage.stickerTool, &game::Garage::isStickerToolActive, amb->stickerLayer);
  }
  const Obj panel = garage.sirePanel;
  if (!garage.allSirenBtns.empty()) {
    const Obj first = garage.allSirenBtns[0];
    steps.push_back({first->name, first->name, first, {}, [panel, first] {
                       return panel && panel->activeSelf() && game::UsableNow(first.Get());
                     }});
  }
  const Obj tyresPanel = garage.tyresPanel;
  if (!garage.allTyresBtns.empty()) {
    const Obj first = garage.allTyresBtns[0];
    steps.push_back({first->name, first->name, first, {}, [tyresPanel, first] {
                       return tyresPanel && tyresPanel->activeSelf() && game::UsableNow(first.Get());
                     }});
  }
  // The activity buttons come after the panels: the one just tapped takes
  // taps while its panel is open.
  for (const Obj& b : garage.activitiesBtns) steps.push_back({b->name, b->name, b});
  // The new tyre waits beside the wheel for the child to put it on.
  if (amb && !amb->tyres.empty()) {
    const Obj tyre = amb->tyres[0];
    steps.push_back({"Tyre1", "tyre1", tyre, tyre->Parent(), [tyre] {
                       GameObject* t = tyre.Get();
                       auto* drag = t ? t->GetComponent<game::TyreDrag>() : nullptr;
                       return drag && drag->is_dragable && !drag->hasMatched() && t->activeInHierarchy();
                     }});
  }
  // A tap on the old tyre opens the tyre panel while its ring shows.
  const Obj ring = garage.tapIndForTyre;
  if (amb && !amb->tyres.empty())
    steps.push_back({"Tyre1", "Tyre1", amb->tyres[0], {}, [ring] { return ring && ring->activeInHierarchy(); }});
  for (const Obj& b : {garage.upBtn, garage.downBtn, garage.wrenchTapObj, garage.tightWrenchTapObj})
    if (b) steps.push_back({b->name, b->name, b});
  AddGuideHand(scene, std::move(steps));
}

}  // namespace

void RampLegs::OnUpdate(float) {
  engine::GameObject* r = ramp.Get();
  if (!r) return;
  // From under the plate (its top less its thickness) down to the floor.
  const float top = r->localPosition.y - 100.f;
  engine::GameObject* o = gameObject();
  o->size.y = std::max(0.f, top - floorY);
  o->localPosition.y = (top + floorY) * 0.5f;
}

void RampOnFloor::OnUpdate(float) {
  GameObject* o = gameObject();
  if (std::abs(o->localScale.x - 1.f) > 1e-4f || engine().tweens().IsTweening(o)) return;
  const GameObject* canvasRoot = o->Parent();
  if (!canvasRoot) return;
  o->SetAnchoredPosition({0, FloorShift(canvasRoot) - builtFloor});
}

void BuildAssembling(engine::Scene& scene) {
  engine::Engine& e = scene.engine();
  GameObject* canvasRoot = AddCanvas(scene, "Canvas");
  auto* canvas = canvasRoot->GetComponent<engine::Canvas>();

  GameObject* controller = scene.CreateObject("Garage");
  auto* garage = controller->AddComponent<game::Garage>();
  // The second level offers the new road on the way out while it is locked.
  garage->offerNewRoad = true;
  auto* spa = controller->AddComponent<game::SpaSalonController>();
  garage->_spaController = spa;
  const engine::Ref<game::Garage> g(garage);

  GameObject* bg = ScreenPanel(canvasRoot, "Background", "workshop_bg.svg");
  bg->GetComponent<engine::Image>()->raycastTarget = false;
  FurnishWalls(bg);

  // --- The ramp with its lift and every ambulance on it, in one group that
  // the tyre change zooms.
  GameObject* parentOfRamp = Place(canvasRoot, "ParentOfRamp", {});
  garage->parentOfRamp = parentOfRamp;
  const float floor = FloorShift(canvasRoot);
  parentOfRamp->AddComponent<RampOnFloor>()->builtFloor = floor;
  const float rampDownTop = kRampDownTop + floor, rampUpTop = kRampUpTop + floor;
  GameObject* zoomed = Place(canvasRoot, "ParentOfRampZoomed", kZoomedAt - Vec2{0, kZoom * floor});
  zoomed->localScale = {kZoom, kZoom, 1};
  garage->parentOfRampZoomed = zoomed;

  // The scissor legs under the ramp reach from its plate down to the floor.
  GameObject* scissor = Picture(parentOfRamp, "RampScissor", "workshop_ramp_scissor.svg", {kParkX, rampDownTop},
                                {900, 0});
  scissor->GetComponent<engine::Image>()->preserveAspect = false;
  GameObject* ramp = Place(parentOfRamp, "Ramp", {0, rampDownTop});
  auto* legs = scissor->AddComponent<RampLegs>();
  legs->ramp = ramp;
  legs->floorY = rampDownTop - 60.f;
  garage->ramp = ramp;
  garage->rampUpPos = Place(parentOfRamp, "RampUpPos", {0, rampUpTop});
  garage->rampDownPos = Place(parentOfRamp, "RampDownPos", {0, rampDownTop});

  // The lift's three stages rise out of the ramp under the body, the widest
  // first; each stops where the body has got to.
  const float stageWidth[3] = {300, 240, 180};
  float rise = 0;
  std::vector<GameObject*> stages(3);
  for (int s = 2; s >= 0; --s) {
    GameObject* stage = Picture(ramp, "BasePart_" + std::to_string(s + 1), "workshop_lift_stage.svg",
                                {kParkX, -60}, {stageWidth[s], 120});
    stage->GetComponent<engine::Image>()->preserveAspect = false;
    stage->SetActive(false);
    stages[static_cast<size_t>(s)] = stage;
  }
  for (int s = 0; s < 3; ++s) {
    rise += garage->differenceInY[static_cast<size_t>(s)];
    garage->baseParts.emplace_back(stages[static_cast<size_t>(s)]);
    // The stage's top meets the underside of the raised body.
    garage->basePartsOpenPos.emplace_back(Place(ramp, "BasePartOpen_" + std::to_string(s + 1), {kParkX, 5 + rise}));
    garage->basePartsClosePos.emplace_back(Place(ramp, "BasePartClose_" + std::to_string(s + 1), {kParkX, -60}));
  }

  // The plate hides the lowered stages; the ambulances stand on it.
  Picture(ramp, "RampPlate", "workshop_ramp.svg", {kParkX, -55}, {1100, 120})
      ->GetComponent<engine::Image>()
      ->preserveAspect = false;

  for (game::Ambulance* a : BuildAmbulances(ramp, {.position = {kArriveFromX, kAmbulanceAboveRamp},
                                                   .width = kAmbulanceWidth,
                                                   .scenePosX = kParkX,
                                                   .outPosX = kLeaveToX,
                                                   .activateChosen = false,
                                                   .dressFromGameState = false})) {
    garage->allAmbulances.emplace_back(a->gameObject());
    // Only the chosen one drives in; the others wait hidden where it parks.
    if (static_cast<int>(garage->allAmbulances.size()) - 1 != ChosenAmbulance())
      a->gameObject()->SetAnchoredPosition({kParkX, kAmbulanceAboveRamp});
    SprayPath(a->gameObject());
    // Only the chosen ambulance is painted, so only it gets the painting
    // pictures; the others' surfaces keep no finished picture and never complete.
    const int index = static_cast<int>(garage->allAmbulances.size()) - 1;
    const AmbulancePictures pictures = index == ChosenAmbulance() ? AmbulancePicturesAt(index) : AmbulancePictures{};
    garage->dirtTextures.push_back(pictures.dirty);
    garage->paintTextures.push_back(pictures.paint);
    garage->stickerTextures.push_back(pictures.sticker);
    if (pictures.transparent) garage->transparentTex = pictures.transparent;
    // Each surface checks itself against its finished picture.
    struct Check {
      GameObject* layer;
      std::shared_ptr<const engine::Texture> start, finished;
      float share;
    };
    for (const Check& c : {Check{a->paintLayer.Get(), pictures.dirty, pictures.paint, kPaintShareToFinish},
                           Check{a->stickerLayer.Get(), pictures.transparent, pictures.sticker, kStickerShareToFinish}}) {
      auto* check = c.layer->AddComponent<game::PaintCompletionCheck>();
      check->TextureForComparison = c.finished;
      if (c.start && c.finished) check->minimumValue = {NeededPixels(*c.start, *c.finished, c.share)};
      check->_garageScript = garage;
    }
  }

  // The wheel lifter comes up from below the screen and stands in front of
  // the raised ramp, its pad under the front wheel: once the body rises the
  // wheel hangs free above it.
  const float frontWheelX = kParkX + 288.f * kAmbulanceWidth / 1024.f;
  const engine::Vec2 lifterSize{200, 133};
  GameObject* lifter =
      Picture(parentOfRamp, "WheelLifter", "workshop_wheel_lifter.svg", {frontWheelX, -1300}, lifterSize);
  garage->wheelLifter = lifter;
  garage->wheelLifterPos = Place(parentOfRamp, "WheelLifterPos", {frontWheelX, rampUpTop - lifterSize.y * 0.5f + 4});

  // --- The tools, off the screen at the right until their activity.
  garage->paintSprayTool =
      SprayTool(canvasRoot, e, "PaintSprayTool", "workshop_spray_paint.svg",
                {engine::Color::Hex(0xE53935), engine::Color::Hex(0xFFFFFF), engine::Color::Hex(0x1E88E5)},
                "blowerSound", "blower_sound.wav", garage);
  garage->paintSprayToolPos = EdgePlace(canvasRoot, "PaintSprayToolPos", {1, 0}, {-420, 20});
  garage->stickerTool =
      SprayTool(canvasRoot, e, "StickerTool", "workshop_spray_sticker.svg",
                {engine::Color::Hex(0xFFD54F), engine::Color::Hex(0xEC407A), engine::Color::Hex(0xAB47BC),
                 engine::Color::Hex(0x26C6DA)},
                "soapSound", "soap_sound.wav", garage);
  garage->stickerToolPos = EdgePlace(canvasRoot, "StickerToolPos", {1, 0}, {-420, 20});

  // --- The siren: a panel of choices, then the chosen siren to carry up.
  // The chosen siren comes out of the middle of the panel to the side.
  GameObject* sirenHolder = Place(canvasRoot, "DragableSiren", {0, 60});
  sirenHolder->SetActive(false);
  garage->dragableSiren = sirenHolder;
  garage->dragableSirenPos = EdgePlace(canvasRoot, "DragableSirenPos", {1, 1}, {-420, -300});
  {
    // At rest it is drawn a third bigger than the place on the roof; it
    // shrinks to the place's size as it lands.
    const float roof = kAmbulanceWidth / 1024.f;
    GameObject* siren = Picture(sirenHolder, "Siren", SirenSpriteList().front(), {}, {236 * roof, 118 * roof}, true);
    siren->localScale = {1.35f, 1.35f, 1};
    auto* area = OffTrigger(siren);
    area->scale = {0.8f, 0.8f};
    siren->AddComponent<engine::HintAnimation>(engine::HintKind::Pulse)->SetOn(false);
    auto* drag = siren->AddComponent<game::SirenDrag>();
    drag->_script = garage;
    drag->canvas = canvas;
  }
  garage->sirenSprites = SirenSpriteList();
  GameObject* sirenInd = Picture(canvasRoot, "SirenIndicator", "indicator_drag_hand.svg", {}, {170, 170});
  sirenInd->AddComponent<EdgeAnchor>(Vec2{1, 1}, Vec2{-400, -340});
  sirenInd->SetActive(false);
  garage->sirenInd = sirenInd;

  // --- The lift controls at the right edge, dimmed until the tyre change.
  Picture(canvasRoot, "LiftPost", "workshop_lift_post.svg", {}, {150, 400})
      ->AddComponent<EdgeAnchor>(Vec2{1, 0}, Vec2{-130, -60});
  garage->upBtn = LiftButton(canvasRoot, "UpBtn", "workshop_btn_up.svg", {-130, 40}, [g] {
    if (g) g->OnClickUpBtn();
  });
  garage->downBtn = LiftButton(canvasRoot, "DownBtn", "workshop_btn_down.svg", {-130, -160}, [g] {
    if (g) g->OnClickDownBtn();
  });

  // --- The button bar comes down from above the screen.
  GameObject* bar = Picture(canvasRoot, "ButtonBar", "workshop_btn_bar.svg", {0, 1000}, {900, 234});
  bar->SetActive(false);
  garage->btnContainer = bar;
  garage->btnsContainerInPos = Place(canvasRoot, "BtnsContainerInPos", {0, 400});
  garage->btnsContainerOutPos = Place(canvasRoot, "BtnsContainerOutPos", {0, 1000});
  garage->activitiesBtns = {
      ActivityButton(bar, "PaintBtn", "workshop_icon_paint.svg", -315, [g] { if (g) g->OnClickPaintBtn(); }),
      ActivityButton(bar, "StickerBtn", "workshop_icon_sticker.svg", -105, [g] { if (g) g->OnClickStickerBtn(); }),
      ActivityButton(bar, "SirenBtn", "workshop_icon_siren.svg", 105, [g] { if (g) g->OpenSirenPanel(); }),
      ActivityButton(bar, "TyreBtn", "workshop_icon_tyre.svg", 315, [g] { if (g) g->OnclickTyreBtn(); }),
  };

  // The panel dims the workshop and takes the touches behind it; its body,
  // the first child, is the part that bounces.
  GameObject* panel = ScreenPanel(canvasRoot, "SirenPanel", "", engine::Color{0.15f, 0.2f, 0.22f, 0.35f});
  {
    GameObject* body = Picture(panel, "PanelBody", "dialog_panel.svg", {0, 20}, {1000, 750});
    const auto& sirens = SirenSpriteList();
    for (int n = 0; n < static_cast<int>(sirens.size()); ++n) {
      const Vec2 at{-200.f + 400.f * static_cast<float>(n % 2), 150.f - 300.f * static_cast<float>(n / 2)};
      engine::Button* button = PictureButton(body, "SirenBtn_" + std::to_string(n + 1), "workshop_btn_frame.svg", at,
                                             240, [g, n] {
                                               if (g) g->OnClickSirenBtn(n);
                                             });
      Picture(button->gameObject(), "Siren", sirens[static_cast<size_t>(n)], {0, 8}, {190, 95});
      Picture(button->gameObject(), "Tick", "selection_tick.svg", {80, -80}, {100, 100})->SetActive(false);
      // The pack's lock covers the locked ones until it is open (it looks
      // again each time the panel opens).
      if (n >= 2) AddRewardedLock(button->gameObject(), LockKind::Siren, "SirenLock_" + std::to_string(n + 1), {240, 240});
      garage->allSirenBtns.emplace_back(button->gameObject());
    }
  }
  panel->SetActive(false);
  garage->sirePanel = panel;

  engine::Button* skip = PictureButton(canvasRoot, "SkipBtn", "btn_next.svg", {}, 150, [g] {
    if (g) g->CheckForDialogue();
  });
  skip->gameObject()->AddComponent<EdgeAnchor>(Vec2{1, 1}, Vec2{-110, -290});
  skip->gameObject()->SetActive(false);
  garage->skipBtn = skip->gameObject();

  BuildTyreChange(canvasRoot, *garage);

  BuildUiChrome(scene, {.pauseButton = true});
  AddSoundManager(scene);
  AddSpritesDataContainer(scene);
  AddWorkshopGuide(scene, *garage);
}

}  // namespace scenes
