#include "scenes/car_wash_scene.h"

#include <cmath>
#include <initializer_list>
#include <string>

#include "engine/animation_controller.h"
#include "engine/engine.h"
#include "engine/hint_animation.h"
#include "engine/particles.h"
#include "engine/trigger_area.h"
#include "engine/ui_button.h"
#include "engine/ui_canvas.h"
#include "engine/ui_image.h"
#include "game/workshop/blower_drag.h"
#include "game/workshop/car_wash.h"
#include "game/workshop/shower_drag.h"
#include "game/workshop/soap_drag.h"
#include "game/workshop/towel_drag.h"
#include "game/workshop/vertical_brush.h"
#include "scenes/ambulance_prefab.h"
#include "scenes/canvas.h"
#include "scenes/guide_hand_parts.h"
#include "scenes/sound_manager.h"
#include "scenes/sprites_data.h"
#include "scenes/ui_chrome.h"
#include "scenes/ui_parts.h"

namespace scenes {
namespace {

using engine::GameObject;
using engine::Vec2;

// Canvas units from the middle of the 1920 x 1080 reference screen, y up.
constexpr float kAmbulanceWidth = 980.f;
constexpr float kAmbulanceY = -110.f;
constexpr float kStartX = -1700.f;
constexpr float kExitX = 1800.f;
// The bar of step buttons drops in from above the screen.
constexpr float kBarInY = 435.f;
constexpr float kBarOutY = 1000.f;
constexpr float kStepButtonSide = 160.f;
constexpr float kStepButtonGap = 205.f;
constexpr Vec2 kBarSize{1120, 200};
constexpr Vec2 kProgressAt{0, 300};
constexpr Vec2 kProgressSize{620, 97};
// The rack at the right where the tools wait, and where each is used from;
// its top stays below the pause button on a 16:9 screen.
constexpr float kRackX = 800.f;
constexpr float kRackY = -60.f;
constexpr float kToolSide = 210.f;
constexpr Vec2 kWorkPlace{610, -20};
constexpr Vec2 kBrushStart{-1500, -60};
constexpr Vec2 kBrushWait{-720, -60};
constexpr Vec2 kBrushEnd{1500, -60};
constexpr Vec2 kBrushSize{190, 760};
constexpr Vec2 kBrushBtnAt{-560, 310};
// Canvas units per world unit at the reference height: particle settings are
// made for world units.
constexpr float kCanvasUnit = 108.f;

GameObject* Place(GameObject* parent, const std::string& name, Vec2 at, Vec2 size = {}) {
  GameObject* o = parent->CreateChild(name);
  o->SetAnchoredPosition(at);
  o->size = size;
  return o;
}

// A point of a 512-unit tool picture (y down) as an offset from the tool's
// centre in canvas units (y up).
Vec2 ToolPoint(float x, float y) {
  const float k = kToolSide / 512.f;
  return {(x - 256.f) * k, (256.f - y) * k};
}

engine::ParticleEffect* Effect(GameObject* parent, const std::string& name, engine::ParticleKind kind, Vec2 at,
                               float angle) {
  GameObject* o = Place(parent, name, at);
  auto* effect = o->AddComponent<engine::ParticleEffect>(kind);
  effect->settings.unit = kCanvasUnit;
  effect->settings.angle = angle;
  effect->settings.looping = true;
  return effect;
}

// Plays an effect while the child presses the wash tool it sits on: the soap
// foams and the towel sparkles as they work.
class WhilePressed : public engine::Component {
  AC_COMPONENT(WhilePressed)

 public:
  engine::Ref<game::CarWashTool> tool;
  engine::Ref<engine::ParticleEffect> effect;

  void OnUpdate(float) override {
    game::CarWashTool* t = tool.Get();
    engine::ParticleEffect* e = effect.Get();
    if (!t || !e) return;
    if (t->isPointerDown && !e->isEmitting()) e->Play();
    if (!t->isPointerDown && e->isEmitting()) e->Stop();
  }
  void DescribeFields(engine::Fields& f) override {
    f.Add("tool", tool);
    f.Add("effect", effect);
  }
};

// --- The dirt on the chosen ambulance ---------------------------------------------------

// A pixel of the ambulance's 1024 x 640 sheet (y down) under its root.
Vec2 OnSheet(Vec2 pixel) { return {pixel.x - 512.f, 320.f - pixel.y}; }

// Tags every piece the ambulance brings and gives it an area, and adds more
// pieces of the same picture, so each step has work for a while.
void Dirty(GameObject* holder, const std::string& tag, std::initializer_list<Vec2> more) {
  if (!holder) return;
  std::string sprite;
  Vec2 side{150, 150};
  if (holder->ChildCount() > 0) {
    GameObject* first = holder->Child(0);
    if (auto* image = first->GetComponent<engine::Image>()) sprite = image->sprite;
    side = first->size;
  }
  int n = static_cast<int>(holder->ChildCount());
  for (Vec2 p : more) Picture(holder, holder->name + "_" + std::to_string(++n), sprite, OnSheet(p), side);
  for (size_t i = 0; i < holder->ChildCount(); ++i) {
    GameObject* spot = holder->Child(i);
    spot->tag = tag;
    spot->AddComponent<engine::TriggerArea>()->SetEnabled(false);
  }
}

// A bubble's own picture is only its place; the bubble that grows is its
// first child.
void Foam(GameObject* holder) {
  if (!holder) return;
  for (size_t i = 0; i < holder->ChildCount(); ++i) {
    GameObject* spot = holder->Child(i);
    auto* image = spot->GetComponent<engine::Image>();
    if (!image) continue;
    GameObject* bubble = Picture(spot, "Bubble", image->sprite, {}, spot->size);
    bubble->SetAsFirstSibling();
    image->color.a = 0.f;
  }
}

void PrepareDirt(game::Ambulance& a) {
  Dirty(a.branchesParent.Get(), "branch", {{330, 230}, {640, 170}, {760, 330}, {250, 380}, {560, 330}});
  Dirty(a.dustParent.Get(), "dust", {{320, 220}, {520, 200}, {700, 300}, {150, 300}});
  Dirty(a.soapBubblesParent.Get(), "bubble",
        {{260, 160}, {450, 180}, {640, 330}, {300, 300}, {820, 300}, {480, 420}, {150, 400}});
  Foam(a.soapBubblesParent.Get());
  Dirty(a.waterDropsParent.Get(), "waterDrops",
        {{220, 260}, {380, 170}, {520, 300}, {650, 220}, {830, 250}, {400, 430}});
  // The branches and the dust are there when the ambulance comes in.
  for (GameObject* shown : {a.branchesParent.Get(), a.dustParent.Get(), a.waterDropsParent.Get()})
    if (shown) shown->SetActive(true);
}

// --- Tools -----------------------------------------------------------------------------------

struct ToolLook {
  const char* name;
  const char* sprite;
  Vec2 areaAt, areaSize;  // where it works, in canvas units from its centre
  engine::HintKind hint;
};

template <class Tool>
Tool* MakeTool(GameObject* parent, const ToolLook& look, float rackY, game::CarWash* wash, engine::Canvas* canvas,
               engine::Ref<GameObject>& holderField) {
  GameObject* holder = Place(parent, std::string(look.name) + "Holder", {kRackX, rackY}, {kToolSide, kToolSide});
  // Touchable on the shelf too: a touch before its step is answered.
  GameObject* o = Picture(holder, look.name, look.sprite, {}, {kToolSide, kToolSide}, /*touchable=*/true);
  auto* area = o->AddComponent<engine::TriggerArea>();
  area->sizeOverride = look.areaSize;
  area->offset = look.areaAt;
  area->SetEnabled(false);
  o->AddComponent<engine::HintAnimation>(look.hint)->SetOn(false);
  Tool* tool = o->AddComponent<Tool>();
  tool->_script = wash;
  tool->canvas = canvas;
  holderField = holder;
  return tool;
}

// The progress bar of one step: a frame with the step's picture at its left
// and a fill that grows from the left.
GameObject* ProgressBar(GameObject* parent, int index, const char* icon) {
  GameObject* bar = Picture(parent, "Progress_" + std::to_string(index + 1), "wash_progress_frame.svg", kProgressAt,
                            kProgressSize);
  const float k = kProgressSize.x / 1024.f;
  Picture(bar, "Icon", icon, Vec2{78.f - 512.f, 0} * k, Vec2{100, 100} * k);
  GameObject* fillObject = Picture(bar, "Fill", "wash_progress_fill.svg", Vec2{570.f - 512.f, 2.f} * k, Vec2{840, 92} * k);
  auto* fill = fillObject->GetComponent<engine::Image>();
  fill->preserveAspect = false;
  fill->fillMethod = engine::FillMethod::Horizontal;
  fill->fillOrigin = engine::FillOrigin::Left;
  fill->SetFillAmount(0.f);
  bar->SetActive(false);
  return bar;
}

engine::Image* FillOf(GameObject* bar) { return bar->Child(1)->GetComponent<engine::Image>(); }

// The long brush turns as it sweeps: its roller squeezes and shifts a little,
// many times a second.
void Spin(GameObject* roller) {
  auto* anim = roller->AddComponent<engine::AnimationController>();
  anim->AddState({.name = "spin",
                  .motion =
                      [](float t) {
                        engine::PoseOffset off;
                        off.scale = {1.f + 0.08f * std::sin(t * 30.f), 1, 1};
                        off.position = {4.f * std::sin(t * 30.f + 1.f), 0, 0};
                        return off;
                      },
                  .loop = true,
                  .duration = 1.f});
  anim->defaultState = "spin";
  anim->SetEnabled(false);
}

}  // namespace

void BuildCarWash(engine::Scene& scene) {
  GameObject* canvasRoot = AddCanvas(scene, "Canvas");
  auto* canvas = canvasRoot->GetComponent<engine::Canvas>();
  auto* wash = scene.CreateObject("CarWash")->AddComponent<game::CarWash>();

  ScreenPanel(canvasRoot, "Bay", "wash_bg.svg")->GetComponent<engine::Image>()->raycastTarget = false;
  Picture(canvasRoot, "ToolRack", "wash_rack.svg", {kRackX, kRackY}, {250, 800});

  // --- The ambulances, waiting off the left edge; the chosen one comes in dirty.
  GameObject* lane = Place(canvasRoot, "Ambulances", {});
  const std::vector<game::Ambulance*> ambulances = BuildAmbulances(
      lane, {.position = {kStartX, kAmbulanceY}, .width = kAmbulanceWidth, .outPosX = kExitX, .activateChosen = false});
  for (game::Ambulance* a : ambulances) wash->allAmbulances.emplace_back(a->gameObject());
  PrepareDirt(*ambulances[ChosenAmbulance(static_cast<int>(ambulances.size()))]);

  // --- The long brush, waiting off the left edge.
  GameObject* brush = Place(canvasRoot, "VerticalBrush", kBrushStart, kBrushSize);
  brush->AddComponent<game::VerticalBrush>();
  brush->AddComponent<engine::TriggerArea>()->SetEnabled(false);
  Spin(Picture(brush, "Roller", "wash_brush.svg", {}, kBrushSize));
  engine::ParticleEffect* foam = Effect(brush, "Foam", engine::ParticleKind::Bubbles, {60, 0}, 0.f);
  foam->settings.spawnRadius = 3.f;
  foam->settings.rate = 30.f;
  foam->settings.sizeMin = 0.3f;
  foam->settings.sizeMax = 0.55f;
  wash->verticalBrush = brush;
  wash->verticalBrushScePos = Place(canvasRoot, "VerticalBrushScenePos", kBrushWait);
  wash->verticalBrushOutPos = Place(canvasRoot, "VerticalBrushOutPos", kBrushEnd);

  // --- The four tools on the rack, top to bottom in the order they are used.
  GameObject* tools = Place(canvasRoot, "Tools", {});
  wash->blowerPos = Place(tools, "ToolWorkPlace", kWorkPlace);
  wash->showerPos = wash->blowerPos.Get();
  wash->soapPos = wash->blowerPos.Get();
  wash->towelPos = wash->blowerPos.Get();
  using engine::HintKind;
  auto* blower = MakeTool<game::BlowerDrag>(
      tools, {"Blower", "wash_blower.svg", ToolPoint(0, 225), {170, 150}, HintKind::Wiggle}, kRackY + 290, wash,
      canvas, wash->blower);
  auto* shower = MakeTool<game::ShowerDrag>(
      tools, {"Shower", "wash_shower.svg", ToolPoint(40, 210), {150, 170}, HintKind::Wiggle}, kRackY + 110, wash,
      canvas, wash->shower);
  auto* soap = MakeTool<game::SoapDrag>(tools, {"Soap", "wash_soap.svg", ToolPoint(256, 280), {170, 110}, HintKind::Pulse},
                                        kRackY - 80, wash, canvas, wash->soap);
  auto* towel = MakeTool<game::TowelDrag>(
      tools, {"Towel", "wash_towel.svg", ToolPoint(256, 260), {180, 140}, HintKind::Pulse}, kRackY - 270, wash,
      canvas, wash->towel);

  engine::ParticleEffect* air =
      Effect(blower->gameObject(), "Air", engine::ParticleKind::Smoke, ToolPoint(30, 225), 180.f);
  air->settings.palette = {engine::Color::Hex(0xFFFFFF), engine::Color::Hex(0xE1F5FE)};
  air->settings.speedMin = 3.f;
  air->settings.speedMax = 5.f;
  air->settings.rate = 30.f;
  air->settings.sizeMin = 0.3f;
  air->settings.sizeMax = 0.5f;
  blower->par = air;
  engine::ParticleEffect* spray =
      Effect(shower->gameObject(), "Spray", engine::ParticleKind::Water, ToolPoint(70, 210), 190.f);
  spray->settings.sizeMin = 0.2f;
  spray->settings.sizeMax = 0.32f;
  spray->settings.spread = 35.f;
  shower->par = spray;
  for (game::CarWashTool* t : std::initializer_list<game::CarWashTool*>{soap, towel}) {
    const bool isSoap = t == soap;
    engine::ParticleEffect* e = Effect(t->gameObject(), isSoap ? "Foam" : "Sparkle",
                                       isSoap ? engine::ParticleKind::Bubbles : engine::ParticleKind::Sparkles, {}, 90.f);
    auto* pressed = t->gameObject()->AddComponent<WhilePressed>();
    pressed->tool = t;
    pressed->effect = e;
  }

  // --- The step buttons and their progress bars.
  GameObject* bar = Picture(canvasRoot, "BtnContainer", "wash_btn_bar.svg", {0, kBarOutY}, kBarSize);
  bar->SetActive(false);
  wash->btnContainer = bar;
  wash->btnsContainerInPos = Place(canvasRoot, "BtnsContainerInPos", {0, kBarInY});
  wash->btnsContainerOutPos = Place(canvasRoot, "BtnsContainerOutPos", {0, kBarOutY});
  struct Step {
    const char* name;
    const char* icon;
    void (game::CarWash::*click)();
    game::CarWashTool* tool;
  };
  const Step steps[] = {
      {"BlowerBtn", "wash_blower.svg", &game::CarWash::OnClickBlowerBtn, blower},
      {"ShowerBtn", "wash_shower.svg", &game::CarWash::OnClickShowerBtn, shower},
      {"SoapBtn", "wash_soap.svg", &game::CarWash::OnClickSoapBtn, soap},
      {"BrushBtn", "wash_brush.svg", &game::CarWash::OnClickVerticalBrushBtn, nullptr},
      {"TowelBtn", "wash_towel.svg", &game::CarWash::OnClickTowelBtn, towel},
  };
  for (int i = 0; i < 5; ++i) {
    const Step& s = steps[i];
    const auto click = s.click;
    engine::Button* button = PictureButton(bar, s.name, "wash_btn.svg", {(i - 2) * kStepButtonGap, 0},
                                           kStepButtonSide, [wash, click] { (wash->*click)(); });
    button->interactable = false;
    GameObject* icon = Picture(button->gameObject(), "Icon", s.icon, {0, 6}, Vec2{120, 120});
    icon->AddComponent<engine::HintAnimation>(engine::HintKind::Pulse)->SetOn(false);
    Picture(icon, "Check", "selection_tick.svg", {38, -38}, {80, 80})->SetActive(false);
    wash->activitiesBtns.emplace_back(button->gameObject());
    GameObject* progress = ProgressBar(canvasRoot, i, s.icon);
    wash->progressBars.emplace_back(progress);
    if (s.tool) s.tool->progressBarImage = FillOf(progress);
  }

  engine::Button* go = PictureButton(canvasRoot, "VerticalBrushBtn", "wash_brush_go.svg", kBrushBtnAt, 200,
                                     [wash] { wash->RemoveSoapBubbles(); });
  go->gameObject()->AddComponent<engine::HintAnimation>(engine::HintKind::Pulse);
  go->gameObject()->SetActive(false);
  wash->verticalBrushBtn = go->gameObject();

  GameObject* skip = Place(canvasRoot, "SkipBtn", {});
  skip->SetActive(false);
  wash->skipBtn = skip;

  BuildUiChrome(scene, {.pauseButton = true});
  AddSoundManager(scene);
  AddSpritesDataContainer(scene);
  // The step buttons and the brush's start; the tools are armed tools.
  std::vector<GuideStep> guide;
  for (const auto& b : wash->activitiesBtns) guide.push_back({b->name, b->name, b});
  guide.push_back({"VerticalBrushBtn", "VerticalBrushBtn", wash->verticalBrushBtn});
  AddGuideHand(scene, std::move(guide));
}

}  // namespace scenes
