#include "scenes/boy_hospital_scene.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/animation_controller.h"
#include "engine/engine.h"
#include "engine/hint_animation.h"
#include "engine/trigger_area.h"
#include "engine/tween.h"
#include "engine/ui_canvas.h"
#include "engine/ui_image.h"
#include "engine/ui_text.h"
#include "game/core/gen_ref.h"
#include "game/hospital/bandage_boy.h"
#include "game/hospital/boy_hospital.h"
#include "game/hospital/cotton_bud_drag_boy.h"
#include "game/hospital/cream_drag_boy.h"
#include "game/hospital/drip_boy.h"
#include "game/hospital/ice_pack_boy.h"
#include "game/hospital/injection_boy.h"
#include "game/hospital/thermometer_boy.h"
#include "game/interaction/generic_timer.h"
#include "scenes/canvas.h"
#include "scenes/hospital_room_parts.h"
#include "scenes/sound_manager.h"
#include "scenes/ui_chrome.h"
#include "scenes/ui_layout.h"
#include "scenes/ui_parts.h"

namespace scenes {
namespace {

using engine::GameObject;
using engine::Vec2;
using engine::Vec3;
using namespace hospital_parts;

// Layout in canvas units, from the middle of the 1920 x 1080 reference
// screen, y up. The bed and everything on the boy keep inside +-900 x +-540,
// which every screen shape shows; on a taller screen the room stands on the
// bottom edge, so the bed stays on the floor and the extra height is wall.
constexpr Vec2 kBedAt{0, -225};
constexpr Vec2 kBedSize{1080, 630};      // bed.svg is 1200 x 700
constexpr Vec2 kBodyAt{0, -261};         // the bed art's body place, scaled with the bed
constexpr float kBodySide = 540;
constexpr Vec2 kFaceAt{-29, 86};
constexpr float kFaceSide = 403;

// Where the treatments happen.
constexpr Vec2 kRightUpperArm{202, -216};  // injection, then the plaster over it
constexpr Vec2 kLeftUpperArm{-202, -216};  // the drip's tube
constexpr Vec2 kMouth{-29, -25};
constexpr Vec2 kForehead{-29, 150};
constexpr Vec2 kLeftCheek{-125, 5};        // the dirt
constexpr Vec2 kRightCheek{70, 5};         // the scratch


// A part of the room laid out at the reference screen, kept that far from the
// bottom edge on every screen.
GameObject* OnTheFloor(GameObject* canvasRoot, const std::string& name, Vec2 at = {}) {
  GameObject* o = Place(canvasRoot, name, at);
  o->AddComponent<EdgeAnchor>(Vec2{0, -1}, at + Vec2{0, engine::Canvas::kReferenceResolution.y / 2});
  return o;
}

// The two room sets: plain walls and floors with their furniture on top. The
// window and the cabinet keep to the left, the monitor and the shelf to the
// right wall between the pause button and the tool tray, the clock to the top.
void FurnishDefaultRoom(GameObject* room) {
  Decoration(room, "Window", "boy_room_window.svg", {-1, 0.5f}, {242, -46}, {500, 450}, 0.85f);
  Decoration(room, "WallClock", "boy_room_clock.svg", {0, 1}, {0, -150}, {160, 160}, 1.f);
  Decoration(room, "HeartMonitor", "boy_room_monitor.svg", {1, 0.5f}, {-176, -45}, {320, 260}, 0.85f);
  Decoration(room, "Cabinet", "boy_room_cabinet.svg", {-1, -1}, {142, 355}, {320, 330}, 0.7f);
  Decoration(room, "Plant", "boy_room_plant.svg", {-1, -1}, {332, 357.6f}, {240, 332}, 0.7f);
}

void FurnishAltRoom(GameObject* room) {
  Decoration(room, "RoundWindow", "boy_room_alt_window.svg", {-1, 0.5f}, {220, -46}, {448, 448}, 0.85f);
  Decoration(room, "ToyShelf", "boy_room_alt_shelf.svg", {1, 0.5f}, {-200, -20}, {400, 150}, 0.8f);
  Decoration(room, "Plant", "boy_room_alt_plant.svg", {-1, -1}, {250, 368}, {210, 365}, 0.7f);
}

// The tool itself: its picture takes the touch; its trigger sits where it
// does its work (a needle tip, a cotton tip).
template <class Tool>
Tool* MakeTool(GameObject* holder, const std::string& name, const std::string& sprite, Vec2 triggerSize,
               Vec2 triggerOffset, engine::HintKind hint, game::BoyHospital* room, engine::Canvas* canvas) {
  GameObject* o = Picture(holder, name, sprite, {}, {kToolSide, kToolSide}, /*touchable=*/true);
  AddTrigger(o, triggerSize, triggerOffset);
  o->AddComponent<engine::HintAnimation>(hint)->SetOn(false);
  Tool* tool = o->AddComponent<Tool>();
  tool->_script = room;
  tool->canvas = canvas;
  tool->is_dragable = true;
  return tool;
}

}  // namespace

// --- Party popper cones ---------------------------------------------------------------

void PopperCone::OnCreated() {
  if (auto* image = gameObject()->GetComponent<engine::Image>()) image->color.a = 0.f;
}

void PopperCone::OnUpdate(float dt) {
  auto* image = gameObject()->GetComponent<engine::Image>();
  engine::ParticleEffect* burst = effect.Get();
  if (!image || !burst) return;
  const bool playing = burst->isPlaying();
  if (playing && !wasPlaying_) {
    if (engine::ParticleEffect* other = alongside.Get(); other && !other->isEmitting()) other->Play();
    image->color.a = 1.f;
    const Vec3 rest = gameObject()->localScale;
    gameObject()->localScale = {rest.x * 0.4f, rest.y * 0.4f, 1};
    engine().tweens().Scale(gameObject(), rest, {.duration = 0.25f, .ease = engine::Ease::OutBack});
  } else if (!playing) {
    image->color.a = std::max(0.f, image->color.a - 2.f * dt);
  }
  wasPlaying_ = playing;
}

// --- The scene -----------------------------------------------------------------------------

void BuildBoyHospital(engine::Scene& scene) {
  GameObject* canvasRoot = AddCanvas(scene, "Canvas");
  auto* canvas = canvasRoot->GetComponent<engine::Canvas>();

  GameObject* controller = scene.CreateObject("BoyHospital");
  auto* room = controller->AddComponent<game::BoyHospital>();

  // --- The room, back to front.
  const auto [bgSet1, bgSet2] = Backgrounds(canvasRoot, room, "bg_boy_room_default.svg", "bg_boy_room_alt.svg");
  FurnishDefaultRoom(bgSet1);
  FurnishAltRoom(bgSet2);

  GameObject* patient = OnTheFloor(canvasRoot, "Patient");
  Picture(patient, "Bed", "bed.svg", kBedAt, kBedSize);
  Picture(patient, "Body", "patient_boy_body.svg", kBodyAt, {kBodySide, kBodySide});
  room->faceExpression = Picture(patient, "Face", "face_boy_sad.svg", kFaceAt, {kFaceSide, kFaceSide});
  room->sadExp = "face_boy_sad.svg";
  room->happyExp = "face_boy_happy.svg";
  room->shockingSp = "face_boy_shocked.svg";

  // Targets are drawn over the boy; their rings over everything on him.
  GameObject* targets = OnTheFloor(canvasRoot, "Targets");
  GameObject* indicators = OnTheFloor(canvasRoot, "PointIndicators");

  GameObject* cottonPoint = Target(targets, indicators, "CottonBudPoint", kLeftCheek, {120, 120}, "wound_dirt.svg");
  GameObject* faceWound = Target(targets, indicators, "faceWound", kRightCheek, {120, 120}, "wound_scratch.svg");
  {
    GameObject* dab = Picture(faceWound, "CreamDab", "cream_dab.svg", {0, 0}, {120, 120});
    dab->localScale = {0.1f, 0.1f, 1};
    // The nozzle of the tube (picture point 103, 409) just above the scratch.
    const Vec2 nozzle = PicturePoint(103, 409);
    GameObject* tubePlace = Place(faceWound, "CreamTubePlace", {-nozzle.x + 10, -nozzle.y + 10});
    tubePlace->localEulerAngles = {0, 0, -10};
  }
  GameObject* icePackPoint = Target(targets, indicators, "IcePackPoint", kForehead, {200, 130});
  Place(icePackPoint, "IcePackPlace", {0, 10})->localScale = {0.75f, 0.75f, 1};

  GameObject* thermometerPoint = Target(targets, indicators, "ThermometerPoint", kMouth, {150, 110});
  {
    // The probe tip (picture point 46, 256) in the mouth, the body sticking out
    // down to the right.
    constexpr float scale = 1.1f, angle = -20.f;
    const Vec2 tip = PicturePoint(46, 256) * scale;
    const float c = std::cos(angle * engine::kDegToRad), s = std::sin(angle * engine::kDegToRad);
    const Vec2 turned{tip.x * c - tip.y * s, tip.x * s + tip.y * c};
    GameObject* place = Place(thermometerPoint, "ThermometerPlace", {-turned.x, -turned.y});
    place->localScale = {scale, scale, 1};
    place->localEulerAngles = {0, 0, angle};
  }

  GameObject* injectionPoint = Target(targets, indicators, "InjectionPoint", kRightUpperArm, {150, 150});
  {
    // The needle tip (picture point 100, 412) waits a little above the arm,
    // then goes in.
    const Vec2 tip = PicturePoint(100, 412);
    Place(injectionPoint, "NeedleWait", {-tip.x + 45, -tip.y + 45});
    Place(injectionPoint, "NeedleIn", {-tip.x - 12, -tip.y - 12});
  }
  // The injection shows the scene's own rings; the area names them too.
  GameObject* injectionPointInd = injectionPoint->GetComponent<game::GenRef>()->indicator.Get();

  GameObject* bandagePoint = Target(targets, indicators, "BandageWound", kRightUpperArm + Vec2{-6, 8}, {150, 150});
  {
    GameObject* applied = Picture(bandagePoint, "BandageApplied", "bandage_applied.svg", {}, {kToolSide, kToolSide});
    applied->localScale = {0.6f, 0.6f, 1};
    applied->SetActive(false);
  }

  Picture(patient, "Blanket", "bed_blanket.svg", kBedAt, kBedSize);

  GameObject* dripPoint = Target(targets, indicators, "DripPoint", kLeftUpperArm, {150, 150});
  {
    // The attached drip stands beside the bed with its tape (picture point
    // 476, 475) on the arm.
    constexpr float scale = 2.f;
    const Vec2 tape = PicturePoint(476, 475) * scale;
    GameObject* attached =
        Picture(dripPoint, "DripAttached", "drip_attached.svg", {-tape.x, -tape.y}, {kToolSide, kToolSide});
    attached->localScale = {scale, scale, 1};
    attached->SetActive(false);
  }

  // --- The progress clock, beside the boy's head.
  GameObject* clockRoot = OnTheFloor(canvasRoot, "ProgressClock", {480, 330});
  ProgressClock(clockRoot);

  // --- The tools, in the order the room offers them; each in its own tray.
  GameObject* tools = Place(canvasRoot, "Tools", {});
  using engine::HintKind;

  {
    GameObject* holder = Holder(tools, "InjectionHolder");
    auto* tool = MakeTool<game::Injection_Boy>(holder, "Injection", "", {80, 80}, PicturePoint(100, 412) + Vec2{8, 8},
                                              HintKind::Wiggle, room, canvas);
    GameObject* o = tool->gameObject();
    o->GetComponent<engine::Image>()->color = {1, 1, 1, 0};  // the forms are the looks; this takes the touch
    InjectionForms(tool);
    room->injection = o;
    room->injectionPoint = injectionPoint;
    room->injectionPointInd = injectionPointInd;
    room->injectionDragInd = DragHand(holder, "InjectionDragIndicator");
  }
  {
    GameObject* holder = Holder(tools, "ThermometerHolder");
    auto* tool = MakeTool<game::Thermometer_Boy>(holder, "Thermometer", "tool_thermometer.svg", {80, 80},
                                                 PicturePoint(46, 256) + Vec2{20, 0}, HintKind::Wiggle, room, canvas);
    // On the green display of the picture (190 x 72 at 291, 256).
    GameObject* reading = Place(tool->gameObject(), "Reading", PicturePoint(291, 256),
                                Vec2{190, 72} * (kToolSide / 512.f));
    auto* text = reading->AddComponent<engine::Text>("", 30.f);
    text->color = engine::Color::Hex(0x1B5E20);
    tool->text = text;
    room->thermometer = tool->gameObject();
    room->thermometerPoint = thermometerPoint;
  }
  {
    GameObject* holder = Holder(tools, "IcePackHolder");
    auto* tool = MakeTool<game::IcePack_Boy>(holder, "IcePack", "tool_ice_pack.svg", {170, 170}, {0, -10},
                                             HintKind::Pulse, room, canvas);
    engine::ParticleEffect* snow =
        Burst(tool->gameObject(), "ColdSparkles", engine::ParticleKind::Sparkles, {0, 0}, 90.f);
    snow->settings.looping = true;
    snow->settings.palette = {engine::Color::Hex(0xFFFFFF), engine::Color::Hex(0xB3E5FC),
                              engine::Color::Hex(0x81D4FA)};
    tool->par = snow;
    room->icePack = tool->gameObject();
    room->icePackPoint = icePackPoint;
  }
  {
    GameObject* holder = Holder(tools, "CottonBudHolder");
    auto* tool = MakeTool<game::CottonBudDrag_Boy>(holder, "CottonBud", "tool_cotton_bud.svg", {80, 80},
                                                   PicturePoint(136, 376), HintKind::Wiggle, room, canvas);
    GameObject* tip = Picture(tool->gameObject(), "RedCotton", "tool_cotton_bud_red_tip.svg", {}, {kToolSide, kToolSide});
    auto* tipImage = tip->GetComponent<engine::Image>();
    tipImage->color = {1, 1, 1, 0};
    tool->redCotton = tipImage;
    room->cottonBud = tool->gameObject();
    room->cottonWoundPoint = cottonPoint;
  }
  {
    GameObject* holder = Holder(tools, "CreamHolder");
    auto* tool = MakeTool<game::CreamDrag_Boy>(holder, "Cream", "tool_cream_tube.svg", {90, 90},
                                               PicturePoint(103, 409) + Vec2{10, 10}, HintKind::Wiggle, room, canvas);
    room->Cream = tool->gameObject();
    room->faceWound = faceWound;
  }
  {
    GameObject* holder = Holder(tools, "BandageHolder");
    auto* tool = MakeTool<game::Bandage_Boy>(holder, "Bandage", "tool_bandage.svg", {160, 110}, {},
                                             HintKind::Pulse, room, canvas);
    room->bandage = tool->gameObject();
    room->bandagePoint = bandagePoint;
  }
  {
    GameObject* holder = Holder(tools, "DripHolder");
    auto* tool = MakeTool<game::Drip_Boy>(holder, "Drip", "tool_drip_stand.svg", {180, 130}, {10, -55},
                                          HintKind::Pulse, room, canvas);
    // The loose tube is the part that goes once the drip is attached.
    Picture(tool->gameObject(), "LooseTube", "tool_drip_tube.svg", {}, {kToolSide, kToolSide});
    room->drip = tool->gameObject();
    room->dripPoint = dripPoint;
  }

  // --- Chrome, sound and celebrations.
  ChromeSoundAndCelebrations(scene);
}

}  // namespace scenes
