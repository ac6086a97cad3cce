#pragma once
// A bare kid's room for tool and controller tests: a canvas at scale factor 1
// (canvas units are pixels on the 1920 x 1080 test screen), a sound manager
// whose pool logs what plays, the room controller with its face and fading
// layer, and tools in holders with their target areas wired as the real scene
// wires them. Fingers act through the engine's pointer input.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/animation_controller.h"
#include "engine/audio_clip.h"
#include "engine/audio_source.h"
#include "engine/hint_animation.h"
#include "engine/particles.h"
#include "engine/pointer_input.h"
#include "engine/trigger_area.h"
#include "engine/ui_canvas.h"
#include "engine/ui_image.h"
#include "game/core/game_manager.h"
#include "game/core/gen_ref.h"
#include "game/core/services.h"
#include "game/core/sfx_vfx_manager.h"
#include "game/hospital/bandage_kid.h"
#include "game/hospital/bone_drag_kid.h"
#include "game/hospital/cotton_bud_drag_kid.h"
#include "game/hospital/injection_kid.h"
#include "game/hospital/kid_hospital.h"
#include "game/hospital/medicine_kid.h"
#include "game/hospital/tweezer_drag_kid.h"
#include "game/hospital/xray_drag_kid.h"
#include "support/engine_fixture.h"
#include "support/hospital_room_rig.h"

namespace kid_rig {

using engine::GameObject;
using engine::Vec2;

constexpr Vec2 kHolderAt{-700, -380};
constexpr Vec2 kTargetAt{300, 150};
constexpr Vec2 kOtherTargetAt{300, -250};

const std::string kSad = "kid_face_sad.svg";
const std::string kHappy = "kid_face_happy.svg";
const std::string kShocked = "kid_face_shocked.svg";

class Rig : public testing_support::HospitalRoomRig<game::KidHospital> {
 protected:
  Rig() : HospitalRoomRig(8) {
    for (auto [field, name] : {std::pair{&game::SFX_VFXManager::rubbingSound, "rubbingSound"},
                               {&game::SFX_VFXManager::creamOutSound, "creamOutSound"},
                               {&game::SFX_VFXManager::injectionSound, "injectionSound"},
                               {&game::SFX_VFXManager::tweezerSound, "tweezerSound"},
                               {&game::SFX_VFXManager::ouchSound, "ouchSound"},
                               {&game::SFX_VFXManager::medEatnigSound, "medEatnigSound"},
                               {&game::SFX_VFXManager::xraySound, "xraySound"}})
      sfx->*field = Clip(name, 0.5f);
    AddParticles();

    AddRoom("KidHospital", kSad, kHappy, kShocked);
    GameObject* fade = canvasObject->CreateChild("FadingLayer");
    room->fadingLayer = fade->AddComponent<engine::Image>("", engine::Color{0, 0, 0, 0});
    room->fadingLayer->raycastTarget = false;
    // Another holder beside the tool's, so bringing it to the front shows.
    canvasObject->CreateChild("OtherHolder");
  }

  // A target area with its trigger open and its point indicator shown.
  GameObject* Area(const std::string& name, Vec2 at, GameObject* parent = nullptr) {
    GameObject* area = (parent ? parent : canvasObject)->CreateChild(name);
    area->SetAnchoredPosition(at);
    area->size = {180, 180};
    area->AddComponent<engine::TriggerArea>();
    GameObject* indicator = canvasObject->CreateChild(name + "Indicator");
    indicator->SetAnchoredPosition(at);
    area->AddComponent<game::GenRef>()->indicator = indicator;
    return area;
  }

  // A tool of class T in its own holder at the left bottom, wired to the room.
  template <class T>
  T* AddTool(const std::string& name) {
    holder = canvasObject->CreateChild(name + "Holder");
    holder->SetAnchoredPosition(kHolderAt);
    holder->size = {220, 220};
    tool = holder->CreateChild(name);
    tool->size = {160, 160};
    tool->AddComponent<engine::Image>("tool.svg");
    tool->AddComponent<engine::TriggerArea>();
    hint = tool->AddComponent<engine::HintAnimation>();
    hint->SetOn(false);
    T* t = tool->AddComponent<T>();
    t->_script = room;
    t->canvas = canvas;
    component = t;
    return t;
  }

  game::Injection_Kid* AddInjection() {
    auto* inj = AddTool<game::Injection_Kid>("Injection");
    GameObject* selected = tool->CreateChild("Selected");
    selected->SetActive(false);
    plunger = selected->CreateChild("Plunger");
    plunger->AddComponent<engine::AnimationController>()->SetEnabled(false);
    inj->selectedForm = selected;
    inj->deselectedForm = tool->CreateChild("Deselected");
    area = Area("InjectionPoint", kTargetAt);
    area->CreateChild("NeedleWait")->SetAnchoredPosition({40, 40});
    area->CreateChild("NeedleIn")->SetAnchoredPosition({10, 10});
    room->injection = tool;
    room->injectionPoint = area;
    room->injectionDragInd = canvasObject->CreateChild("DragIndicator");
    room->injectionPointInd = canvasObject->CreateChild("InjectionPointIndicator");
    Frames(1);
    return inj;
  }

  // The tweezer and two shards, each named "mirror", far apart.
  game::TweezerDrag_Kid* AddTweezer() {
    auto* tw = AddTool<game::TweezerDrag_Kid>("Tweezer");
    GameObject* selected = tool->CreateChild("Selected");
    tw->frontJaw = selected->CreateChild("FrontJaw");
    tw->backJaw = selected->CreateChild("BackJaw");
    selected->SetActive(false);
    tw->selectedForm = selected;
    tw->deselectedForm = tool->CreateChild("Deselected");
    tw->mirrorPos = tool->CreateChild("ShardHold");
    for (Vec2 at : {kTargetAt, kOtherTargetAt}) {
      GameObject* shard = Area("mirror", at);
      shard->CreateChild("Grip")->SetAnchoredPosition({-20, 30});
      room->mirrors.push_back(shard);
    }
    room->tweezer = tool;
    area = room->mirrors[0].Get();
    Frames(1);
    return tw;
  }

  // The cotton bud and two cuts, tagged "mirrorWound", far apart.
  game::CottonBudDrag_Kid* AddCottonBud() {
    auto* bud = AddTool<game::CottonBudDrag_Kid>("CottonBud");
    GameObject* tip = tool->CreateChild("RedTip");
    bud->redCotton = tip->AddComponent<engine::Image>("tip.svg", engine::Color{1, 1, 1, 0});
    bud->redCotton->raycastTarget = false;
    int n = 0;
    for (Vec2 at : {kTargetAt, kOtherTargetAt}) {
      GameObject* cut = Area("Cut" + std::to_string(n++), at);
      cut->tag = "mirrorWound";
      cut->AddComponent<engine::Image>("cut.svg")->raycastTarget = false;
      room->mirrorWounds.push_back(cut);
    }
    room->cottonBud = tool;
    area = room->mirrorWounds[0].Get();
    Frames(1);
    return bud;
  }

  game::XrayDrag_Kid* AddXray() {
    auto* x = AddTool<game::XrayDrag_Kid>("Xray");
    area = Area("XrayPoint", kTargetAt);
    GameObject* place = area->CreateChild("ScannerPlace");
    place->SetAnchoredPosition({10, 40});
    place->localScale = {0.8f, 0.8f, 1};
    room->xrayTool = tool;
    room->xrayPoint = area;
    Frames(1);
    return x;
  }

  game::Bandage_Kid* AddBandage() {
    auto* b = AddTool<game::Bandage_Kid>("Bandage");
    area = Area("BanadagePoint", kTargetAt);
    GameObject* applied = area->CreateChild("Applied");
    applied->localScale = {0.7f, 0.7f, 1};
    applied->SetActive(false);
    room->bandage = tool;
    room->bandagePoint = area;
    Frames(1);
    return b;
  }

  game::Medicine_Kid* AddMedicine() {
    auto* m = AddTool<game::Medicine_Kid>("Medicine");
    area = Area("MedPoint", kTargetAt);
    area->CreateChild("Mouth")->SetAnchoredPosition({0, -30});
    room->medicine = tool;
    room->medicinePoint = area;
    Frames(1);
    return m;
  }

  // The x-ray panel: the scanning view (with its effect) and the bone board
  // with the cracked bone, its gaps at `gaps`, and one piece per entry of
  // `boneNumbers`, in that order, all in one tray at the left bottom.
  void AddXrayPanel(const std::vector<Vec2>& gaps = {}, const std::vector<int>& boneNumbers = {}) {
    GameObject* panel = canvasObject->CreateChild("XrayPanel");
    GameObject* view = panel->CreateChild("ScanView");
    view->CreateChild("ScanEffect")->SetActive(false);
    GameObject* board = panel->CreateChild("BoneBoard");
    board->SetActive(false);
    bone = Area("fullBoneCracked", {200, 100}, board);
    bone->size = {700, 200};
    for (size_t i = 0; i < gaps.size(); ++i) bone->CreateChild("Gap" + std::to_string(i))->SetAnchoredPosition(gaps[i]);
    for (int number : boneNumbers) {
      GameObject* h = board->CreateChild("BoneHolder" + std::to_string(number));
      h->SetAnchoredPosition(kHolderAt + Vec2{200, 0});
      GameObject* piece = h->CreateChild("Piece" + std::to_string(number));
      piece->size = {120, 120};
      piece->localScale = {1.2f, 1.2f, 1};
      piece->AddComponent<engine::Image>("piece.svg");
      piece->AddComponent<engine::TriggerArea>();
      auto* b = piece->AddComponent<game::BoneDrag_Kid>();
      b->_script = room;
      b->canvas = canvas;
      b->BoneNumber = number;
      piece->SetActive(false);
      room->bones.push_back(piece);
    }
    room->boneDragIndicator = board->CreateChild("BoneDragIndicator");
    room->boneDragIndicator->SetActive(false);
    panel->SetActive(false);
    room->xrayPanel = panel;
    Frames(1);
  }

  // Press on `what` (the tool by default), carry it onto `onto` and hold it there.
  void Carry(GameObject* onto, GameObject* what = nullptr) {
    PressOn(what ? what : tool);
    MoveTo(engine::ScreenPointOf(onto));
    Frames(2);
  }

  double Time() const { return engine.clock().time(); }
  // Game time of the last match logged so far.
  double LastMatch() const {
    const auto matches = log.Events("tool-match");
    EXPECT_FALSE(matches.empty());
    return matches.empty() ? 0.0 : matches.back()["t"].get<double>();
  }
  // Runs frames until `done` holds; false after `limit` seconds.
  bool Until(const std::function<bool()>& done, double limit = 10) {
    const double end = Time() + limit;
    while (!done()) {
      if (Time() > end) return false;
      Frames(1);
    }
    return true;
  }
  void RunUntil(double t) {
    while (Time() < t - 1e-9) Frames(1);
  }
  // Game time of the first treatment event `step`; -1 if none.
  double StepTime(const std::string& step) const {
    for (const auto& e : log.Events("treatment"))
      if (e["step"] == step) return e["t"].get<double>();
    return -1;
  }

  GameObject* bone = nullptr;
};

}  // namespace kid_rig
