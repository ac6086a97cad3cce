#include "scenes/girl_hospital_scene.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/animation_controller.h"
#include "engine/engine.h"
#include "engine/hint_animation.h"
#include "engine/particles.h"
#include "engine/trigger_area.h"
#include "engine/tween.h"
#include "engine/ui_canvas.h"
#include "engine/ui_image.h"
#include "engine/ui_text.h"
#include "game/core/gen_ref.h"
#include "game/hospital/bandage_drag.h"
#include "game/hospital/bp_apparatus_drag.h"
#include "game/hospital/cotton_bud_drag.h"
#include "game/hospital/cream_drag.h"
#include "game/hospital/girl_hospital.h"
#include "game/hospital/heart_beat_machine_drag.h"
#include "game/hospital/injection_girl.h"
#include "game/hospital/oxygen_mask_girl.h"
#include "game/hospital/tweezer_drag.h"
#include "game/interaction/generic_timer.h"
#include "scenes/boy_hospital_scene.h"
#include "scenes/canvas.h"
#include "scenes/hospital_room_parts.h"
#include "scenes/rewarded_lock.h"
#include "scenes/sound_manager.h"
#include "scenes/ui_chrome.h"
#include "scenes/ui_layout.h"
#include "scenes/ui_parts.h"

namespace scenes {
namespace {

// The monitor's trace runs across its screen: it is written from the left in
// one heartbeat and wiped from the left in the next, again and again.
class TraceSweep : public engine::Component {
  AC_COMPONENT(TraceSweep)

 public:
  static constexpr float kBeat = 0.8f;

  void OnEnabled() override { t_ = 0.f; }
  void OnUpdate(float dt) override {
    auto* image = gameObject()->GetComponent<engine::Image>();
    if (!image) return;
    t_ = std::fmod(t_ + dt, 2 * kBeat);
    const bool writing = t_ < kBeat;
    const float u = writing ? t_ / kBeat : (t_ - kBeat) / kBeat;
    image->fillMethod = engine::FillMethod::Horizontal;
    image->fillOrigin = writing ? engine::FillOrigin::Left : engine::FillOrigin::Right;
    image->SetFillAmount(writing ? u : 1.f - u);
  }

 private:
  float t_ = 0.f;
};

using engine::GameObject;
using engine::Vec2;
using engine::Vec3;
using namespace hospital_parts;

// Layout in canvas units, from the middle of the 1920 x 1080 reference
// screen, y up. The bed and everything on the girl keep inside +-900 x +-540,
// which every screen shape shows.
constexpr Vec2 kBedAt{0, -225};
constexpr Vec2 kBedSize{1080, 630};  // bed.svg is 1200 x 700
constexpr Vec2 kBodyAt{0, -261};     // the bed art's body place, scaled with the bed
constexpr float kBodySide = 540;
constexpr Vec2 kFaceAt{-29, 86};
constexpr float kFaceSide = 403;

// Where the treatments happen.
constexpr Vec2 kLeftUpperArm{-200, -250};   // the injection
constexpr Vec2 kRightUpperArm{200, -250};   // the blood-pressure cuff
// One in each forearm, on the blanket, clear of the bottom banner.
constexpr Vec2 kShardAt[2] = {{-157, -362}, {157, -362}};
constexpr Vec2 kNoseAndMouth{-29, 2};
constexpr Vec2 kChest{0, -232};
constexpr Vec2 kRightCheek{72, 8};          // the scratch
constexpr Vec2 kForehead{-10, 134};         // the cut under the fringe

// Bandage designs on the board: two free, the rest the bandage pack.
constexpr int kDesigns = 6;
constexpr int kFreeDesigns = 2;

// The two room sets: plain walls and floors with their furniture on top. The
// window and the toy shelf keep to the left wall, the rainbow picture or the
// balloons to the right wall between the pause button and the tool tray, the
// plant to the bottom right corner below the tray.
void Furnish(GameObject* room, bool alt) {
  const std::string set = alt ? "girl_room_alt_" : "girl_room_";
  Decoration(room, "Window", set + "window.svg", {-1, WallHeight(315)}, {290, 0}, {520, 410}, 0.9f);
  Decoration(room, "ToyShelf", set + "shelf.svg", {-1, WallHeight(625)}, {335, 0}, {380, 210}, 0.9f);
  if (alt)
    Decoration(room, "Balloons", "girl_room_alt_balloons.svg", {1, 0.5f}, {-210, -40}, {340, 400}, 0.62f);
  else
    Decoration(room, "RainbowPicture", "girl_room_rainbow.svg", {1, 0.5f}, {-190, -40}, {280, 240}, 0.85f);
  Decoration(room, "Plant", "girl_room_plant.svg", {1, -1}, {-120, 176}, {230, 420}, 0.65f);
}

// The tool itself: its picture takes the touch; its trigger sits where it
// does its work (a needle tip, a mask, a pad).
template <class Tool>
Tool* MakeTool(GameObject* holder, const std::string& name, const std::string& sprite, Vec2 triggerSize,
               Vec2 triggerOffset, engine::HintKind hint, game::GirlHospital* room, engine::Canvas* canvas,
               float side = kToolSide) {
  GameObject* o = Picture(holder, name, sprite, {}, {side, side}, /*touchable=*/true);
  if (sprite.empty()) o->GetComponent<engine::Image>()->color = {1, 1, 1, 0};  // the forms are the looks
  AddTrigger(o, triggerSize, triggerOffset);
  o->AddComponent<engine::HintAnimation>(hint)->SetOn(false);
  Tool* tool = o->AddComponent<Tool>();
  tool->_script = room;
  tool->canvas = canvas;
  tool->is_dragable = true;
  return tool;
}

// The held and resting looks of a tool: the same picture, held with a glow.
void Forms(game::StandardTool* tool, const std::string& sprite, float side = kToolSide) {
  GameObject* o = tool->gameObject();
  GameObject* selected = Place(o, "SelectedForm", {}, {side, side});
  Picture(selected, "Glow", "tool_selected_ring.svg", {}, {side * 1.1f, side * 1.1f});
  Picture(selected, "Look", sprite, {}, {side, side});
  selected->SetActive(false);
  GameObject* deselected = Picture(o, "DeselectedForm", sprite, {}, {side, side});
  tool->selectedForm = selected;
  tool->deselectedForm = deselected;
}

// The bulb of the blood-pressure apparatus squeezes and swells while it pumps.
void BulbPump(GameObject* bulb) {
  auto* anim = bulb->AddComponent<engine::AnimationController>();
  anim->AddState({.name = "pump",
                  .motion =
                      [](float t) {
                        engine::PoseOffset off;
                        const float squeeze = 0.5f - 0.5f * std::cos(t * 4.f * 3.14159265f);
                        off.scale = {1.f + 0.12f * squeeze, 1.f - 0.18f * squeeze, 1};
                        return off;
                      },
                  .loop = true,
                  .duration = 0.5f});
  anim->defaultState = "pump";
  anim->SetEnabled(false);
}

engine::Text* Label(GameObject* parent, const std::string& name, Vec2 at, Vec2 size, float fontSize, uint32_t rgb) {
  GameObject* o = Place(parent, name, at, size);
  auto* text = o->AddComponent<engine::Text>("", fontSize);
  text->color = engine::Color::Hex(rgb);
  return text;
}

// Every design of the bandage, in the order of the board's buttons.
std::string DesignSprite(int n) { return "girl_bandage_design_" + std::to_string(n + 1) + ".svg"; }

}  // namespace

void BuildGirlHospital(engine::Scene& scene) {
  GameObject* canvasRoot = AddCanvas(scene, "Canvas");
  auto* canvas = canvasRoot->GetComponent<engine::Canvas>();

  GameObject* controller = scene.CreateObject("GirlHospital");
  auto* room = controller->AddComponent<game::GirlHospital>();

  // --- The room, back to front.
  const auto [bgSet1, bgSet2] = Backgrounds(canvasRoot, room, "girl_bg_room_default.svg", "girl_bg_room_alt.svg");
  Furnish(bgSet1, /*alt=*/false);
  Furnish(bgSet2, /*alt=*/true);

  GameObject* patient = Place(canvasRoot, "Patient", {});
  Picture(patient, "Bed", "bed.svg", kBedAt, kBedSize);
  Picture(patient, "Body", "girl_patient_body.svg", kBodyAt, {kBodySide, kBodySide});
  room->faceExpression = Picture(patient, "Face", "girl_face_sad.svg", kFaceAt, {kFaceSide, kFaceSide});
  room->sadExp = "girl_face_sad.svg";
  room->happyExp = "girl_face_happy.svg";
  room->shockingSp = "girl_face_shocked.svg";
  Picture(patient, "ForeheadCut", "girl_wound_forehead.svg", kForehead, {100, 100});

  // Targets are drawn over the girl; their rings over everything on her.
  GameObject* targets = Place(canvasRoot, "Targets", {});
  GameObject* indicators = Place(canvasRoot, "PointIndicators", {});

  // The cuts in her forearms, each under its shard.
  for (int i = 0; i < 2; ++i) {
    GameObject* wound = Target(targets, indicators, "MirrorWound" + std::to_string(i + 1), kShardAt[i], {120, 120},
                               "girl_wound_cut.svg");
    wound->tag = "mirrorWound";
    room->mirrorWounds.push_back(wound);
  }
  // The tweezer's jaw tips (picture point 78, 434) grip a shard at its middle.
  const Vec2 jawTips = PicturePoint(78, 434);
  for (int i = 0; i < 2; ++i) {
    GameObject* shard = Target(targets, indicators, "mirror", kShardAt[i] + Vec2{0, 6}, {120, 120},
                               i == 0 ? "girl_glass_shard.svg" : "girl_glass_shard_2.svg");
    Place(shard, "GripPlace", {-jawTips.x, -jawTips.y});
    room->mirrors.push_back(shard);
  }

  GameObject* faceWound = Target(targets, indicators, "faceWound", kRightCheek, {110, 110}, "wound_scratch.svg");
  {
    GameObject* dab = Picture(faceWound, "CreamDab", "cream_dab.svg", {0, 0}, {110, 110});
    dab->localScale = {0.1f, 0.1f, 1};
    // The nozzle of the tube (picture point 103, 409) just above the scratch.
    const Vec2 nozzle = PicturePoint(103, 409);
    GameObject* tubePlace = Place(faceWound, "CreamTubePlace", {-nozzle.x + 10, -nozzle.y + 10});
    tubePlace->localEulerAngles = {0, 0, -10};
  }

  GameObject* injectionPoint = Target(targets, indicators, "InjectionPoint", kLeftUpperArm, {150, 150});
  {
    // The needle tip (picture point 100, 412) waits a little above the arm,
    // then goes in.
    const Vec2 tip = PicturePoint(100, 412);
    Place(injectionPoint, "NeedleWait", {-tip.x + 45, -tip.y + 45});
    Place(injectionPoint, "NeedleIn", {-tip.x - 12, -tip.y - 12});
  }
  GameObject* injectionPointInd = injectionPoint->GetComponent<game::GenRef>()->indicator.Get();

  // The mask's cup (picture point 214, 196) over her nose and mouth.
  const Vec2 maskCup = PicturePoint(214, 196);
  GameObject* oxygenPoint = Target(targets, indicators, "OxygenMaskPoint", kNoseAndMouth, {190, 170});
  Place(oxygenPoint, "MaskPlace", {-maskCup.x, -maskCup.y});

  // The monitor's pad (picture point 96, 112 of a 300-unit monitor) on her
  // chest; the monitor itself rests on the blanket beside it.
  constexpr float kMonitorSide = 300;
  const Vec2 pad = PicturePoint(96, 112, kMonitorSide);
  GameObject* heartPoint = Target(targets, indicators, "HeartBeatMachinePoint", kChest, {170, 150});
  Place(heartPoint, "MonitorPlace", {-pad.x, -pad.y});

  // The cuff (picture point 112, 196 of a 280-unit apparatus) round her
  // upper arm; the gauge stands out beside the bed.
  constexpr float kBpSide = 280;
  const Vec2 cuff = PicturePoint(112, 196, kBpSide);
  GameObject* bpPoint = Target(targets, indicators, "BpApparatusPoint", kRightUpperArm, {160, 160});
  Place(bpPoint, "CuffPlace", {-cuff.x, -cuff.y});

  Picture(patient, "Blanket", "girl_bed_blanket.svg", kBedAt, kBedSize);
  // Her arms rest on the blanket, where the shards and the cuff can reach them.
  Picture(patient, "Arms", "girl_patient_arms.svg", kBodyAt, {kBodySide, kBodySide});

  // The forehead cut as the bandage's target: hidden until a design is picked,
  // with its trigger on and its rings shown inside, so both come with it.
  GameObject* foreHead = Place(targets, "foreHeadWound", kForehead, {140, 120});
  {
    GameObject* place = Place(foreHead, "BandagePlace", {});
    place->localEulerAngles = {0, 0, -12};
    place->localScale = {0.62f, 0.62f, 1};
    AddTrigger(foreHead, {140, 120}, {}, kForgiving);
    GameObject* rings = Picture(foreHead, "foreHeadWoundIndicator", "indicator_point.svg", {}, {170, 170});
    rings->AddComponent<engine::HintAnimation>(engine::HintKind::Pulse);
    foreHead->AddComponent<game::GenRef>()->indicator = rings;
    foreHead->SetActive(false);
  }
  room->foreHeadWound = foreHead;

  // --- The progress clock, beside the girl's head.
  GameObject* clockRoot = Place(canvasRoot, "ProgressClock", {480, 330});
  ProgressClock(clockRoot);

  // --- The tools, in the order the room offers them; each in its own tray.
  GameObject* tools = Place(canvasRoot, "Tools", {});
  using engine::HintKind;

  {
    GameObject* holder = Holder(tools, "InjectionHolder");
    auto* tool = MakeTool<game::InjectionGirl>(holder, "Injection", "", {80, 80}, PicturePoint(100, 412) + Vec2{8, 8},
                                               HintKind::Wiggle, room, canvas);
    GameObject* o = tool->gameObject();
    InjectionForms(tool);
    room->injection = o;
    room->injectionPoint = injectionPoint;
    room->injectionPointInd = injectionPointInd;
    room->injectionDragInd = DragHand(holder, "InjectionDragIndicator");
  }
  {
    GameObject* holder = Holder(tools, "OxygenMaskHolder");
    auto* tool = MakeTool<game::OxygenMaskGirl>(holder, "OxygenMask", "", {150, 130}, maskCup, HintKind::Pulse, room,
                                                canvas);
    Forms(tool, "tool_oxygen_mask.svg");
    engine::ParticleEffect* puff = Burst(tool->gameObject(), "OxygenPuffs", engine::ParticleKind::Smoke,
                                         maskCup + Vec2{0, -40}, 270.f);
    puff->settings.looping = true;
    puff->settings.palette = {engine::Color::Hex(0xFFFFFF), engine::Color::Hex(0xE1F5FE),
                              engine::Color::Hex(0xB3E5FC)};
    tool->smoke = puff;
    room->oxygenMask = tool->gameObject();
    room->oxygenPoint = oxygenPoint;
    room->oxygenDragInd = DragHand(holder, "OxygenDragIndicator");
  }
  {
    GameObject* holder = Holder(tools, "HeartBeatMachineHolder");
    auto* tool = MakeTool<game::HeartBeatMachineDrag>(holder, "HeartBeatMachine", "", {110, 110}, pad,
                                                      HintKind::Wiggle, room, canvas, kMonitorSide);
    Forms(tool, "tool_heart_monitor.svg", kMonitorSide);
    GameObject* o = tool->gameObject();
    // On the dark screen of the picture (288 x 168 at 338, 330).
    const Vec2 screen = PicturePoint(338, 330, kMonitorSide);
    const float k = kMonitorSide / 512.f;
    GameObject* trace = Picture(o, "Trace", "girl_heart_trace.svg", screen + Vec2{0, -38 * k}, {270 * k, 80 * k});
    trace->AddComponent<TraceSweep>();
    trace->SetActive(false);
    GameObject* heart = Picture(o, "BeatingHeart", "particle_heart.svg", screen + Vec2{-90 * k, 30 * k},
                                {70 * k, 70 * k});
    auto* beat = heart->AddComponent<engine::HintAnimation>(engine::HintKind::Pulse);
    beat->period = 0.8f;
    beat->amount = 0.25f;
    heart->SetActive(false);
    tool->text1 = Label(o, "Reading1", screen + Vec2{10 * k, 30 * k}, {110 * k, 60 * k}, 46 * k, 0x69F0AE);
    tool->text2 = Label(o, "Reading2", screen + Vec2{100 * k, 30 * k}, {80 * k, 50 * k}, 34 * k, 0xFFD54F);
    tool->lines = trace;
    tool->heartAnimation = heart;
    room->heartbeatMachine = o;
    room->heartBeatMachinePoint = heartPoint;
    room->heartbeatMachineInd = DragHand(holder, "HeartBeatDragIndicator");
  }
  {
    GameObject* holder = Holder(tools, "BpApparatusHolder");
    auto* tool = MakeTool<game::BpApparatusDrag>(holder, "BpApparatus", "", {130, 130}, cuff, HintKind::Wiggle, room,
                                                 canvas, kBpSide);
    Forms(tool, "tool_bp_apparatus.svg", kBpSide);
    GameObject* o = tool->gameObject();
    const float k = kBpSide / 512.f;
    // The display of the gauge (150 x 110 at 372, 190) and its bulb below.
    const Vec2 display = PicturePoint(372, 190, kBpSide);
    tool->text1 = Label(o, "Systolic", display + Vec2{0, 24 * k}, {140 * k, 50 * k}, 44 * k, 0x263238);
    tool->text2 = Label(o, "Diastolic", display + Vec2{0, -24 * k}, {140 * k, 50 * k}, 44 * k, 0x263238);
    tool->text1->text = "- -";
    tool->text2->text = "- -";
    GameObject* bulb = Picture(o, "Bulb", "tool_bp_bulb.svg", PicturePoint(372, 420, kBpSide), {130 * k, 150 * k});
    BulbPump(bulb);
    tool->bulb = bulb;
    GameObject* tap = Place(o, "TapIndicator", display);
    GameObject* tapRings = Picture(tap, "TapRings", "indicator_point.svg", {}, {180, 180});
    tapRings->AddComponent<engine::HintAnimation>(engine::HintKind::Pulse);
    const Vec2 fingertip = PicturePoint(165, 75, 180);
    GameObject* finger = Picture(tap, "TapHand", "indicator_drag_hand.svg", {-fingertip.x, -fingertip.y}, {180, 180});
    auto* press = finger->AddComponent<engine::HintAnimation>(engine::HintKind::Pulse);
    press->period = 0.7f;
    press->amount = 0.15f;
    tap->SetActive(false);
    tool->tapIndicator = tap;
    room->bpMachine = o;
    room->bpMachinePoint = bpPoint;
    room->bpMachineInd = bpPoint->GetComponent<game::GenRef>()->indicator.Get();
  }
  {
    GameObject* holder = Holder(tools, "TweezerHolder");
    auto* tool = MakeTool<game::TweezerDrag>(holder, "Tweezer", "", {80, 80}, jawTips, HintKind::Wiggle, room, canvas);
    GameObject* o = tool->gameObject();
    // Each jaw turns about the hinge at the back (picture point 430, 82).
    const Vec2 hinge = PicturePoint(430, 82);
    auto jaw = [&](GameObject* parent, const std::string& name, const std::string& sprite) {
      GameObject* pivot = Place(parent, name, hinge);
      Picture(pivot, name + "Picture", sprite, {-hinge.x, -hinge.y}, {kToolSide, kToolSide});
      return pivot;
    };
    GameObject* selected = Place(o, "SelectedForm", {}, {kToolSide, kToolSide});
    Picture(selected, "Glow", "tool_selected_ring.svg", {}, {kToolSide * 1.1f, kToolSide * 1.1f});
    selected->SetActive(false);
    GameObject* deselected = Place(o, "DeselectedForm", {}, {kToolSide, kToolSide});
    tool->selectedForm = selected;
    tool->deselectedForm = deselected;
    tool->backJaw = jaw(o, "BackJaw", "tool_tweezer_back_jaw.svg");
    tool->mirrorPos = Place(o, "MirrorPos", jawTips);
    tool->frontJaw = jaw(o, "FrontJaw", "tool_tweezer_front_jaw.svg");
    room->tweezer = o;
  }
  {
    GameObject* holder = Holder(tools, "CottonBudHolder");
    auto* tool = MakeTool<game::CottonBudDrag>(holder, "CottonBud", "tool_cotton_bud.svg", {80, 80},
                                               PicturePoint(136, 376), HintKind::Wiggle, room, canvas);
    GameObject* tip = Picture(tool->gameObject(), "RedCotton", "tool_cotton_bud_red_tip.svg", {}, {kToolSide, kToolSide});
    auto* tipImage = tip->GetComponent<engine::Image>();
    tipImage->color = {1, 1, 1, 0};
    tool->redCotton = tipImage;
    room->cottonBud = tool->gameObject();
  }
  {
    GameObject* holder = Holder(tools, "CreamHolder");
    auto* tool = MakeTool<game::CreamDrag>(holder, "Cream", "tool_cream_tube.svg", {90, 90},
                                           PicturePoint(103, 409) + Vec2{10, 10}, HintKind::Wiggle, room, canvas);
    room->Cream = tool->gameObject();
    room->faceWound = faceWound;
  }
  {
    GameObject* holder = Holder(tools, "BandageHolder");
    auto* tool = MakeTool<game::BandageDrag>(holder, "Bandage", "", {160, 110}, {}, HintKind::Pulse, room, canvas);
    for (int n = 0; n < kDesigns; ++n) {
      GameObject* design = Picture(tool->gameObject(), "Design" + std::to_string(n + 1), DesignSprite(n), {},
                                   {kToolSide, kToolSide});
      design->SetActive(false);
    }
    room->bandage = tool->gameObject();
  }

  // --- The design board: one button per design, over the room.
  GameObject* panel = ScreenPanel(canvasRoot, "BandagePanel", "", engine::Color{0.15f, 0.2f, 0.22f, 0.45f});
  {
    GameObject* board = Picture(panel, "Board", "girl_bandage_board.svg", {0, -10}, {820, 520});
    game::GirlHospital* r = room;
    for (int n = 0; n < kDesigns; ++n) {
      const Vec2 at{-250.f + 250.f * static_cast<float>(n % 3), n < 3 ? 95.f : -125.f};
      engine::Button* button = PictureButton(board, "BandageBtn" + std::to_string(n), "girl_bandage_button.svg", at,
                                             190, [r, n] { r->OnClickBandageBtns(n); });
      Picture(button->gameObject(), "Design", DesignSprite(n), {}, {210, 210});
      if (n >= kFreeDesigns) {
        room->extraDesignBtns.push_back(button->gameObject());
        AddRewardedLock(button->gameObject(), LockKind::Bandage, "BandageLock_" + std::to_string(n + 1), {190, 190});
      }
    }
    room->extraDesignsLocked = true;
  }
  panel->SetActive(false);
  room->bandagePanel = panel;

  // --- Chrome, sound and celebrations.
  ChromeSoundAndCelebrations(scene);
}

}  // namespace scenes
