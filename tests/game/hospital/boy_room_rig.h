#pragma once
// A bare boy's room for tool tests: a canvas at scale factor 1 (canvas units
// are pixels on the 1920 x 1080 test screen), a sound manager whose pool
// logs what plays, the progress clock, the room controller with its face,
// and one tool at a time in its holder with its target area, wired as the
// real scene wires them. Fingers act through the engine's pointer input.
#include <ostream>
#include <string>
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
#include "engine/ui_text.h"
#include "game/core/game_manager.h"
#include "game/core/gen_ref.h"
#include "game/core/services.h"
#include "game/core/sfx_vfx_manager.h"
#include "game/hospital/bandage_boy.h"
#include "game/hospital/boy_hospital.h"
#include "game/hospital/cotton_bud_drag_boy.h"
#include "game/hospital/cream_drag_boy.h"
#include "game/hospital/drip_boy.h"
#include "game/hospital/ice_pack_boy.h"
#include "game/hospital/injection_boy.h"
#include "game/hospital/thermometer_boy.h"
#include "game/interaction/generic_timer.h"
#include "support/engine_fixture.h"
#include "support/hospital_room_rig.h"

namespace boy_rig {

using engine::GameObject;
using engine::Vec2;

enum class Kind { Injection, Thermometer, IcePack, CottonBud, Cream, Bandage, Drip };

struct ToolCase {
  const char* className;
  Kind kind;
  const char* targetName;
  const char* completion;  // the room's operation the tool ends with
};

inline const std::vector<ToolCase>& ToolCases() {
  static const std::vector<ToolCase> cases = {
      {"Injection_Boy", Kind::Injection, "InjectionPoint", "InjectionCompleted"},
      {"Thermometer_Boy", Kind::Thermometer, "ThermometerPoint", "ThermometerCompleted"},
      {"IcePack_Boy", Kind::IcePack, "IcePackPoint", "IcePackCompleted"},
      {"CottonBudDrag_Boy", Kind::CottonBud, "CottonBudPoint", "CottonBudCompleted"},
      {"CreamDrag_Boy", Kind::Cream, "faceWound", "CreamCompleted"},
      {"Bandage_Boy", Kind::Bandage, "BandageWound", "BandageCompleted"},
      {"Drip_Boy", Kind::Drip, "DripPoint", "DripCompleted"},
  };
  return cases;
}

inline void PrintTo(const ToolCase& c, std::ostream* os) { *os << c.className; }

inline std::string CaseName(const ::testing::TestParamInfo<ToolCase>& info) { return info.param.className; }

constexpr Vec2 kHolderAt{-700, -380};
constexpr Vec2 kTargetAt{300, 150};

class Rig : public testing_support::HospitalRoomRig<game::BoyHospital> {
 protected:
  Rig() : HospitalRoomRig(6) {
    sfx->rubbingSound = Clip("rubbingSound", 1.f);
    sfx->creamOutSound = Clip("creamOutSound", 0.4f);
    sfx->injectionSound = Clip("injectionSound", 0.4f);
    sfx->timerSound = Clip("timerSound", 1.f);
    AddParticles();

    GameObject* clockRoot = canvasObject->CreateChild("ProgressClock");
    timer = clockRoot->AddComponent<game::GenericTimer>();
    GameObject* dial = clockRoot->CreateChild("Dial");
    dial->size = {200, 200};
    dial->AddComponent<engine::Image>("timer_dial.svg");
    GameObject* fill = dial->CreateChild("Fill");
    fill->size = {200, 200};
    timer->timerObj = dial;
    timer->timerFillBar = fill->AddComponent<engine::Image>("timer_fill.svg");
    dial->SetActive(false);

    AddRoom("BoyHospital", "face_boy_sad.svg", "face_boy_happy.svg", "face_boy_shocked.svg");
    // Another holder beside the tool's, so bringing it to the front shows.
    canvasObject->CreateChild("OtherHolder");
  }

  // Builds the tool of `c` in its holder and its target area (named
  // `targetName`, the right name by default), offered and ready to match.
  game::StandardTool* Add(const ToolCase& c, std::string targetName = "") {
    if (targetName.empty()) targetName = c.targetName;
    holder = canvasObject->CreateChild(std::string(c.className) + "Holder");
    holder->SetAnchoredPosition(kHolderAt);
    holder->size = {220, 220};
    holder->AddComponent<engine::Image>("tool_holder.svg")->raycastTarget = false;
    tool = holder->CreateChild(c.className);
    tool->size = {160, 160};
    tool->AddComponent<engine::Image>("tool.svg");
    tool->AddComponent<engine::TriggerArea>();
    hint = tool->AddComponent<engine::HintAnimation>();
    hint->SetOn(false);

    area = canvasObject->CreateChild(targetName);
    area->SetAnchoredPosition(kTargetAt);
    area->size = {180, 180};
    area->AddComponent<engine::TriggerArea>();
    indicator = canvasObject->CreateChild("PointIndicator");
    indicator->SetAnchoredPosition(kTargetAt);
    indicator->size = {120, 120};
    area->AddComponent<game::GenRef>()->indicator = indicator;

    game::BoyRoomTool* t = nullptr;
    switch (c.kind) {
      case Kind::Injection: {
        auto* inj = tool->AddComponent<game::Injection_Boy>();
        GameObject* selected = tool->CreateChild("Selected");
        selected->SetActive(false);
        plunger = selected->CreateChild("Plunger");
        plunger->AddComponent<engine::AnimationController>()->SetEnabled(false);
        GameObject* deselected = tool->CreateChild("Deselected");
        inj->selectedForm = selected;
        inj->deselectedForm = deselected;
        area->CreateChild("NeedleWait")->SetAnchoredPosition({40, 40});
        area->CreateChild("NeedleIn")->SetAnchoredPosition({10, 10});
        dragInd = canvasObject->CreateChild("DragIndicator");
        pointInd = canvasObject->CreateChild("InjectionPointIndicator");
        pointInd->SetActive(false);
        room->injectionDragInd = dragInd;
        room->injectionPointInd = pointInd;
        room->injection = tool;
        room->injectionPoint = area;
        t = inj;
        break;
      }
      case Kind::Thermometer: {
        auto* th = tool->AddComponent<game::Thermometer_Boy>();
        th->text = tool->CreateChild("Reading")->AddComponent<engine::Text>("");
        GameObject* place = area->CreateChild("ThermometerPlace");
        place->localScale = {0.8f, 0.8f, 1};
        place->localEulerAngles = {0, 0, 20};
        room->thermometer = tool;
        room->thermometerPoint = area;
        t = th;
        break;
      }
      case Kind::IcePack: {
        auto* ice = tool->AddComponent<game::IcePack_Boy>();
        ice->par = tool->CreateChild("Snow")->AddComponent<engine::ParticleEffect>(engine::ParticleKind::Sparkles);
        area->CreateChild("IcePackPlace")->localScale = {0.9f, 0.9f, 1};
        room->icePack = tool;
        room->icePackPoint = area;
        t = ice;
        break;
      }
      case Kind::CottonBud: {
        auto* bud = tool->AddComponent<game::CottonBudDrag_Boy>();
        GameObject* tip = tool->CreateChild("RedTip");
        bud->redCotton = tip->AddComponent<engine::Image>("tool_cotton_bud_red_tip.svg", engine::Color{1, 1, 1, 0});
        bud->redCotton->raycastTarget = false;
        area->AddComponent<engine::Image>("wound_dirt.svg")->raycastTarget = false;
        room->cottonBud = tool;
        room->cottonWoundPoint = area;
        t = bud;
        break;
      }
      case Kind::Cream: {
        auto* cream = tool->AddComponent<game::CreamDrag_Boy>();
        area->AddComponent<engine::Image>("wound_scratch.svg")->raycastTarget = false;
        GameObject* dab = area->CreateChild("CreamDab");
        dab->localScale = {0.1f, 0.1f, 1};
        dab->AddComponent<engine::Image>("cream_dab.svg")->raycastTarget = false;
        area->CreateChild("TubePlace")->localEulerAngles = {0, 0, -25};
        room->Cream = tool;
        room->faceWound = area;
        t = cream;
        break;
      }
      case Kind::Bandage: {
        auto* b = tool->AddComponent<game::Bandage_Boy>();
        GameObject* applied = area->CreateChild("BandageApplied");
        applied->localScale = {0.7f, 0.7f, 1};
        applied->SetActive(false);
        room->bandage = tool;
        room->bandagePoint = area;
        t = b;
        break;
      }
      case Kind::Drip: {
        auto* d = tool->AddComponent<game::Drip_Boy>();
        tool->CreateChild("LooseTube");
        GameObject* attached = area->CreateChild("DripAttached");
        attached->SetActive(false);
        room->drip = tool;
        room->dripPoint = area;
        t = d;
        break;
      }
    }
    t->_script = room;
    t->canvas = canvas;
    component = t;
    Frames(1);
    return t;
  }

  // Canvas point (from the centre, y up) as a pixel of the test screen.
  static Vec2 Px(Vec2 canvasPoint) { return {960 + canvasPoint.x, 540 - canvasPoint.y}; }

  void PressTool() { Press(engine::ScreenPointOf(tool)); }
  // Press on the tool, carry it onto its target and hold it there a moment.
  void CarryToTarget() {
    PressTool();
    MoveTo(engine::ScreenPointOf(area));
    Frames(2);
  }

  // Seconds of game time since the tool matched (or, for the cotton bud,
  // since the wound came clean); the tool must have done so.
  double SinceMatch() const {
    const auto matches = log.Events("tool-match");
    EXPECT_FALSE(matches.empty());
    return matches.empty() ? 0.0 : engine.clock().time() - matches.front()["t"].get<double>();
  }
  // Runs frames until `seconds` have passed since the match.
  void RunUntilSinceMatch(double seconds) {
    while (SinceMatch() < seconds) Frames(1);
  }
  // Game time of the first treatment event `step`, less the match's; -1 if none.
  double CompletionAfterMatch(const std::string& step) const {
    const auto matches = log.Events("tool-match");
    for (const auto& e : log.Events("treatment"))
      if (e["step"] == step && !matches.empty()) return e["t"].get<double>() - matches.front()["t"].get<double>();
    return -1;
  }

  game::GenericTimer* timer = nullptr;
  GameObject* indicator = nullptr;
  GameObject* dragInd = nullptr;
  GameObject* pointInd = nullptr;
};

}  // namespace boy_rig
