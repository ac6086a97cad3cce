#include "scenes/kid_hospital_scene.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/animation_controller.h"
#include "engine/engine.h"
#include "engine/hint_animation.h"
#include "engine/particles.h"
#include "engine/trigger_area.h"
#include "engine/tween.h"
#include "engine/ui_canvas.h"
#include "engine/ui_image.h"
#include "game/core/gen_ref.h"
#include "game/hospital/bandage_kid.h"
#include "game/hospital/bone_drag_kid.h"
#include "game/hospital/cotton_bud_drag_kid.h"
#include "game/hospital/cream_drag_kid.h"
#include "game/hospital/injection_kid.h"
#include "game/hospital/kid_hospital.h"
#include "game/hospital/medicine_kid.h"
#include "game/hospital/tweezer_drag_kid.h"
#include "game/hospital/xray_drag_kid.h"
#include "scenes/boy_hospital_scene.h"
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
// screen, y up. Everything the child must reach keeps inside +-900 x +-530,
// which every screen shape shows.
// The kid, the bed and every place on the kid sit this much higher than the
// bed's own place, so the hurt shin stays clear of the bottom banner.
constexpr Vec2 kLift{0, 90};
constexpr Vec2 kBedAt{0, -225};
constexpr Vec2 kBedSize{1080, 630};  // bed.svg is 1200 x 700
// kid_body.svg is drawn in canvas units: 600 x 700, its top left at
// (-300, 160), so a picture point (x, y) is the canvas point (x - 300, 160 - y).
constexpr Vec2 kBodyAt{0, -190};
constexpr Vec2 kBodySize{600, 700};
constexpr Vec2 kFaceAt{0, 110};
constexpr float kFaceSide = 380;

constexpr Vec2 Body(float x, float y) { return {x - 300.f, 160.f - y}; }

// Where the treatments happen.
const Vec2 kRightUpperArm = Body(428, 300);  // the injection
const Vec2 kLeftUpperArm = Body(170, 300);   // the first shard
const Vec2 kLeftForearm = Body(132, 410);    // the second shard
const Vec2 kHurtShin = Body(250, 585);       // the x-ray, then the bandage
constexpr Vec2 kMouth{0, 10};
constexpr Vec2 kRightCheek{80, 46};  // the scratch


// The bone board. bone_cracked.svg is drawn in canvas units, 1000 x 300; the
// three gaps, left to right, are its children 0, 1 and 2.
constexpr Vec2 kCrackedBoneAt{-120, 20};
constexpr Vec2 kCrackedBoneSize{1000, 300};
struct Gap {
  Vec2 at;    // from the bone's centre
  Vec2 size;  // of the piece's picture
  const char* sprite;
};
const Gap kGaps[] = {
    {{-400, 0}, {210, 300}, "bone_piece_left.svg"},
    {{0, 0}, {240, 170}, "bone_piece_middle.svg"},
    {{400, 0}, {210, 300}, "bone_piece_right.svg"},
};
// The pieces wait on a tray inside the light box, right of the bone.
constexpr Vec2 kBoneTrayAt{620, -60};
// The order the pieces come in: the middle first, then the ends.
constexpr int kPieceOrder[] = {1, 0, 2};

// The tool itself: its picture takes the touch; its trigger sits where it
// does its work (a needle tip, the jaws, a cotton tip).
template <class Tool>
Tool* MakeTool(GameObject* holder, const std::string& name, const std::string& sprite, Vec2 triggerSize,
               Vec2 triggerOffset, engine::HintKind hint, game::KidHospital* room, engine::Canvas* canvas) {
  GameObject* o = Picture(holder, name, sprite, {}, {kToolSide, kToolSide}, /*touchable=*/true);
  AddTrigger(o, triggerSize, triggerOffset);
  o->AddComponent<engine::HintAnimation>(hint)->SetOn(false);
  Tool* tool = o->AddComponent<Tool>();
  tool->_script = room;
  tool->canvas = canvas;
  tool->is_dragable = true;
  return tool;
}

// --- The patient and the targets on the kid -----------------------------------------

void BuildPatient(GameObject* canvasRoot, game::KidHospital* room) {
  GameObject* patient = Place(canvasRoot, "Patient", kLift);
  Picture(patient, "Bed", "bed.svg", kBedAt, kBedSize);
  Picture(patient, "Body", "kid_body.svg", kBodyAt, kBodySize);
  room->faceExpression = Picture(patient, "Face", "kid_face_sad.svg", kFaceAt, {kFaceSide, kFaceSide});
  room->sadExp = "kid_face_sad.svg";
  room->happyExp = "kid_face_happy.svg";
  room->shockingSp = "kid_face_shocked.svg";
}

void BuildTargets(GameObject* canvasRoot, game::KidHospital* room) {
  // Targets are drawn over the kid; their rings over everything on the kid.
  GameObject* targets = Place(canvasRoot, "Targets", kLift);
  GameObject* wounds = Place(targets, "Cuts", {});
  GameObject* shards = Place(targets, "Shards", {});
  GameObject* indicators = Place(canvasRoot, "PointIndicators", kLift);

  // The glass shards stick out of the cuts; once both are out, the cuts wait
  // for the cotton bud. Both shards share one name and both cuts one tag.
  int n = 0;
  for (const Vec2 at : {kLeftUpperArm, kLeftForearm}) {
    const std::string index = std::to_string(n++);
    GameObject* cut = Target(wounds, indicators, "Cut" + index, at, {120, 120}, "kid_wound_cut.svg", 150);
    cut->tag = "mirrorWound";
    room->mirrorWounds.push_back(cut);

    GameObject* shard = Target(shards, indicators, "mirror", at + Vec2{6, 14}, {110, 110}, "kid_glass_shard.svg", 150);
    shard->GetComponent<game::GenRef>()->indicator->name = "ShardIndicator" + index;
    // The tweezer's jaw tips (picture point 96, 420) close on the shard's top.
    const Vec2 tips = PicturePoint(96, 420);
    Place(shard, "Grip", {-tips.x + 4, -tips.y + 18});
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
  room->faceWound = faceWound;

  GameObject* medPoint = Target(targets, indicators, "MedPoint", kMouth, {150, 110});
  // The medicine shrinks into the mouth round its own middle.
  Place(medPoint, "Mouth", {0, 0});
  room->medicinePoint = medPoint;

  GameObject* injectionPoint = Target(targets, indicators, "InjectionPoint", kRightUpperArm, {140, 140});
  {
    // The needle tip (picture point 100, 412) waits a little above the arm,
    // then goes in.
    const Vec2 tip = PicturePoint(100, 412);
    Place(injectionPoint, "NeedleWait", {-tip.x + 45, -tip.y + 45});
    Place(injectionPoint, "NeedleIn", {-tip.x - 12, -tip.y - 12});
  }
  room->injectionPoint = injectionPoint;
  // The injection shows the scene's own rings; the area names them too.
  room->injectionPointInd = injectionPoint->GetComponent<game::GenRef>()->indicator;

  GameObject* xrayPoint = Target(targets, indicators, "XrayPoint", kHurtShin, {150, 180}, "kid_bruise.svg", 190);
  // The scanner's window (picture point 256, 300) over the bruise.
  const Vec2 window = PicturePoint(256, 300) * 0.9f;
  Place(xrayPoint, "ScannerPlace", {-window.x, -window.y + 20})->localScale = {0.9f, 0.9f, 1};
  room->xrayPoint = xrayPoint;

  GameObject* bandagePoint = Target(targets, indicators, "BanadagePoint", kHurtShin, {150, 180}, "", 190);
  {
    GameObject* applied = Picture(bandagePoint, "BandageOnTheLeg", "kid_bandage_leg.svg", {0, -6}, {kToolSide, kToolSide});
    applied->localScale = {0.75f, 0.75f, 1};
    applied->SetActive(false);
  }
  room->bandagePoint = bandagePoint;
}

// --- The x-ray screens -----------------------------------------------------------------

void BuildXrayPanel(GameObject* canvasRoot, game::KidHospital* room, engine::Canvas* canvas) {
  GameObject* panel = ScreenPanel(canvasRoot, "XrayPanel", "", engine::Color::Hex(0x102A43));
  room->xrayPanel = panel;

  // Child 0: the x-ray picture of the leg, with the scanning light over it.
  GameObject* view = ScreenPanel(panel, "ScanView", "xray_scan_view.svg");
  GameObject* scan = Picture(view, "ScanEffect", "xray_scan_line.svg", {0, 330}, {760, 90});
  scan->engine().tweens().LocalMoveY(scan, -330.f,
                                     {.duration = 1.f, .ease = engine::Ease::InOutQuad, .loops = -1,
                                      .loopType = engine::LoopType::Yoyo});
  scan->SetActive(false);

  // Child 1: the board where the pieces go back onto the cracked bone.
  GameObject* board = ScreenPanel(panel, "BoneBoard", "bone_board.svg");
  board->SetActive(false);
  // The light box is a picture of its own, one size on every screen: drawn
  // into the background it grew with the screen's height and lost its sides
  // at 4:3. Its top stays under the pause button at 16:9.
  Picture(board, "BoardFrame", "bone_board_frame.svg", {0, -17.5f}, {1648, 723});
  GameObject* bone = Place(board, "fullBoneCracked", kCrackedBoneAt, kCrackedBoneSize);
  {
    auto* image = bone->AddComponent<engine::Image>("bone_cracked.svg");
    image->raycastTarget = false;
    image->preserveAspect = true;
    AddTrigger(bone, kCrackedBoneSize, {}, 1.1f);
    for (int i = 0; i < 3; ++i) Place(bone, "Gap" + std::to_string(i), kGaps[i].at, kGaps[i].size);
  }

  // A sticker on the board, well away from the bone (and from the way to it).
  Picture(board, "BoardSticker", "kid_board_sticker.svg", {580, 195}, {150, 150});

  Picture(board, "BoneTray", "tool_holder.svg", kBoneTrayAt, {kHolderSide, kHolderSide});
  for (const int gap : kPieceOrder) {
    GameObject* holder = Place(board, "BoneHolder" + std::to_string(gap), kBoneTrayAt);
    GameObject* piece = Picture(holder, "BonePiece" + std::to_string(gap), kGaps[gap].sprite, {},
                                kGaps[gap].size, /*touchable=*/true);
    // The piece's middle is what must reach the bone.
    AddTrigger(piece, kGaps[gap].size * 0.6f);
    auto* tool = piece->AddComponent<game::BoneDrag_Kid>();
    tool->_script = room;
    tool->canvas = canvas;
    tool->BoneNumber = gap;
    // In the tray a piece fills the tray (larger than in its gap where it
    // can, for a small finger) and settles to its true size in its gap.
    const float fit = std::min(1.15f, 270.f / std::max(kGaps[gap].size.x, kGaps[gap].size.y));
    piece->localScale = {fit, fit, 1};
    piece->SetActive(false);
    room->bones.push_back(piece);
  }
  room->boneDragIndicator = DragHand(board, "BoneDragIndicator", kBoneTrayAt, 360.f);

  panel->SetActive(false);
}

// --- The tools, in the order the room offers them; each in its own tray ----------

void BuildTools(GameObject* canvasRoot, game::KidHospital* room, engine::Canvas* canvas) {
  GameObject* tools = Place(canvasRoot, "Tools", {});
  using engine::HintKind;

  {
    GameObject* holder = Holder(tools, "InjectionHolder");
    auto* tool = MakeTool<game::Injection_Kid>(holder, "Injection", "", {80, 80}, PicturePoint(100, 412) + Vec2{8, 8},
                                              HintKind::Wiggle, room, canvas);
    GameObject* o = tool->gameObject();
    o->GetComponent<engine::Image>()->color = {1, 1, 1, 0};  // the forms are the looks; this takes the touch
    InjectionForms(tool);
    room->injection = o;
    room->injectionDragInd = DragHand(holder, "InjectionDragIndicator", {0, 0}, 320.f);
  }
  {
    GameObject* holder = Holder(tools, "TweezerHolder");
    auto* tool = MakeTool<game::TweezerDrag_Kid>(holder, "Tweezer", "", {80, 80}, PicturePoint(96, 420),
                                                HintKind::Wiggle, room, canvas);
    GameObject* o = tool->gameObject();
    o->GetComponent<engine::Image>()->color = {1, 1, 1, 0};
    // Held, the tweezer opens its two jaws; resting, it lies closed.
    GameObject* selected = Place(o, "SelectedForm", {}, {kToolSide, kToolSide});
    tool->backJaw = Picture(selected, "BackJaw", "kid_tweezer_jaw_back.svg", {}, {kToolSide, kToolSide});
    tool->frontJaw = Picture(selected, "FrontJaw", "kid_tweezer_jaw_front.svg", {}, {kToolSide, kToolSide});
    selected->SetActive(false);
    GameObject* deselected = Picture(o, "DeselectedForm", "kid_tweezer.svg", {}, {kToolSide, kToolSide});
    tool->selectedForm = selected;
    tool->deselectedForm = deselected;
    tool->mirrorPos = Place(o, "ShardHold", PicturePoint(96, 420));
    room->tweezer = o;
  }
  {
    GameObject* holder = Holder(tools, "CottonBudHolder");
    auto* tool = MakeTool<game::CottonBudDrag_Kid>(holder, "CottonBud", "tool_cotton_bud.svg", {80, 80},
                                                   PicturePoint(136, 376), HintKind::Wiggle, room, canvas);
    GameObject* tip = Picture(tool->gameObject(), "RedCotton", "tool_cotton_bud_red_tip.svg", {}, {kToolSide, kToolSide});
    auto* tipImage = tip->GetComponent<engine::Image>();
    tipImage->color = {1, 1, 1, 0};
    tool->redCotton = tipImage;
    room->cottonBud = tool->gameObject();
  }
  {
    GameObject* holder = Holder(tools, "CreamHolder");
    auto* tool = MakeTool<game::CreamDrag_Kid>(holder, "Cream", "tool_cream_tube.svg", {90, 90},
                                               PicturePoint(103, 409) + Vec2{10, 10}, HintKind::Wiggle, room, canvas);
    room->Cream = tool->gameObject();
  }
  {
    GameObject* holder = Holder(tools, "XrayHolder");
    auto* tool = MakeTool<game::XrayDrag_Kid>(holder, "XrayScanner", "xray_scanner.svg", {120, 110},
                                              PicturePoint(256, 300), HintKind::Pulse, room, canvas);
    room->xrayTool = tool->gameObject();
  }
  {
    GameObject* holder = Holder(tools, "BandageHolder");
    auto* tool = MakeTool<game::Bandage_Kid>(holder, "Bandage", "kid_tool_bandage_roll.svg", {160, 130}, {},
                                             HintKind::Pulse, room, canvas);
    room->bandage = tool->gameObject();
  }
  {
    GameObject* holder = Holder(tools, "MedicineHolder");
    auto* tool = MakeTool<game::Medicine_Kid>(holder, "Medicine", "kid_tool_medicine.svg", {110, 100},
                                              PicturePoint(246, 308), HintKind::Wiggle, room, canvas);
    room->medicine = tool->gameObject();
  }
}

}  // namespace

// --- The scene -----------------------------------------------------------------------------

// The two room sets: plain walls and floors with their furniture on top. The
// height chart and the window or the moon keep to the left wall, the toy shelf
// or the rocket poster to the right wall between the pause button and the tool
// tray, the toy box or the lamp to the bottom left corner.
void FurnishDefaultRoom(GameObject* room) {
  Decoration(room, "HeightChart", "kid_room_height_chart.svg", {-1, WallHeight(475)}, {80, 0}, {100, 620}, 0.9f);
  Decoration(room, "Window", "kid_room_window.svg", {-1, WallHeight(370)}, {345, 0}, {480, 360}, 0.85f);
  Decoration(room, "ToyShelf", "kid_room_shelf.svg", {1, 0.5f}, {-230, -50}, {400, 165}, 0.85f);
  Decoration(room, "ToyBox", "kid_room_toy_box.svg", {-1, -1}, {210, 150}, {320, 245}, 0.8f);
}

void FurnishAltRoom(GameObject* room) {
  Decoration(room, "Moon", "kid_room_alt_moon.svg", {-1, WallHeight(300)}, {320, 0}, {280, 280}, 0.85f);
  Decoration(room, "RocketPoster", "kid_room_alt_poster.svg", {1, 0.5f}, {-220, -45}, {230, 290}, 0.85f);
  Decoration(room, "Lamp", "kid_room_alt_lamp.svg", {-1, -1}, {200, 150}, {220, 210}, 0.85f);
}

void BuildKidHospital(engine::Scene& scene) {
  GameObject* canvasRoot = AddCanvas(scene, "Canvas");
  auto* canvas = canvasRoot->GetComponent<engine::Canvas>();

  GameObject* controller = scene.CreateObject("KidHospital");
  auto* room = controller->AddComponent<game::KidHospital>();

  const auto [bgSet1, bgSet2] = Backgrounds(canvasRoot, room, "kid_bg_room_default.svg", "kid_bg_room_alt.svg");
  FurnishDefaultRoom(bgSet1);
  FurnishAltRoom(bgSet2);

  BuildPatient(canvasRoot, room);
  BuildTargets(canvasRoot, room);
  BuildTools(canvasRoot, room, canvas);
  BuildXrayPanel(canvasRoot, room, canvas);

  GameObject* fade = ScreenPanel(canvasRoot, "FadingLayer", "", engine::Color{0, 0, 0, 0});
  auto* fadeImage = fade->GetComponent<engine::Image>();
  fadeImage->raycastTarget = false;
  room->fadingLayer = fadeImage;

  // --- Chrome, sound and celebrations. The bone pieces have no hint of
  // their own: the board's hand stands for it while a piece waits.
  std::vector<GuideStep> guide;
  const engine::Ref<GameObject> boardHand = room->boneDragIndicator;
  const engine::Ref<GameObject> crackedBone(scene.engine().FindObject("fullBoneCracked"));
  for (const auto& piece : room->bones)
    guide.push_back({piece->name, "fullBoneCracked", piece, crackedBone, [piece, boardHand] {
                       return boardHand && boardHand->activeInHierarchy() && game::UsableNow(piece.Get());
                     }});
  ChromeSoundAndCelebrations(scene, std::move(guide));
}

}  // namespace scenes
