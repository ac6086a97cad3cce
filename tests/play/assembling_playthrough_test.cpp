// The whole workshop played by a finger on the real scene, for every level
// and both ambulances: the paint sprayed over the middle of the body until it
// fills itself in, the stickers the same, a locked siren tapped, a free one
// chosen and carried onto the roof, the lift raised three times, the tyre
// changed nut by nut, the lift lowered three times, and the ambulance
// driving out to the level's next scene.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "game/interaction/home_flight.h"
#include "engine/audio_system.h"
#include "engine/easing.h"
#include "engine/engine.h"
#include "engine/hint_animation.h"
#include "engine/log.h"
#include "engine/paint_surface.h"
#include "engine/pointer_input.h"
#include "engine/ui_button.h"
#include "engine/ui_image.h"
#include "engine/ui_screen.h"
#include "game/accident/ambulance.h"
#include "game/core/game_manager.h"
#include "game/core/services.h"
#include "game/workshop/garage.h"
#include "game/workshop/siren_drag.h"
#include "game/workshop/tool_controller.h"
#include "game/workshop/tyre_drag.h"
#include "game/workshop/wrench_drag.h"
#include "scenes/scene_table.h"

namespace play {
namespace {

using engine::GameObject;
using engine::Vec2;

constexpr float kFrame = 1.f / 60.f;

struct Visit {
  const char* name;
  int level;
  int ambulance;
  int width, height;
  bool visitedBefore;
  const char* nextScene;
  // The window changes to this shape while the stickers are being sprayed.
  int resizeWidth = 0, resizeHeight = 0;
};

void PrintTo(const Visit& r, std::ostream* os) { *os << r.name; }

class AssemblingPlaythrough : public ::testing::TestWithParam<Visit> {
 protected:
  AssemblingPlaythrough() : engine(scenes::MakeSceneTable()) {
    engine::Log::SetEchoToStderr(false);
    engine::Log::SetTimeSource([this] { return engine.Now(); });
    game::GameManager::ResetForTests();
    game::GameManager::Instance().selectedLevel = GetParam().level;
    game::GameManager::Instance().selAmbulance = GetParam().ambulance;
    engine.System<engine::AudioSystem>().clips().SetSoundsFolder(AC_SOURCE_DIR "/assets/sounds");
    engine.System<engine::PointerInput>().SetScreenSize(static_cast<float>(GetParam().width),
                                                        static_cast<float>(GetParam().height));
    if (GetParam().visitedBefore) services.prefs.SetInt("hasVisitedGarage", 1);
    // The third level's runs choose a tyre of the pack.
    if (GetParam().level == 2) services.prefs.SetInt("hasUnlockedTyresPack", 1);
    // The second level's new-road offer is played on its own; here the road is open.
    if (GetParam().level == 1) services.prefs.SetInt("hasUnlockedNewRoad", 1);
  }
  ~AssemblingPlaythrough() override {
    engine::Log::SetTimeSource(nullptr);
    game::GameManager::ResetForTests();
    engine::Log::SetEchoToStderr(true);
  }

  double Now() const { return engine.clock().time(); }
  void Frame() {
    engine.Tick(kFrame);
    for (auto& watch : watches) watch();
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
  }
  void For(double seconds) {
    const double end = Now() + seconds - 1e-6;
    while (Now() < end) Frame();
  }
  bool Until(const std::function<bool()>& done, double limit = 10) {
    const double end = Now() + limit;
    while (!done()) {
      if (Now() > end) return false;
      Frame();
    }
    return true;
  }
  auto& input() { return engine.System<engine::PointerInput>(); }
  void Press(Vec2 at) {
    finger = at;
    input().Press(0, at.x, at.y);
    Frame();
  }
  void MoveTo(Vec2 to, int frames) {
    const Vec2 from = finger;
    for (int i = 1; i <= frames; ++i) {
      finger = from + (to - from) * (static_cast<float>(i) / frames);
      input().Move(0, finger.x, finger.y);
      Frame();
    }
  }
  void Lift() {
    input().Release(0, finger.x, finger.y);
    Frame();
  }
  void Tap(GameObject* o) {
    Press(engine::ScreenPointOf(o));
    Lift();
  }
  static bool Usable(const engine::Ref<GameObject>& button) {
    GameObject* b = button.Get();
    return b && b->activeInHierarchy() && b->GetComponent<engine::Button>()->interactable;
  }
  std::vector<std::string> Steps() const {
    std::vector<std::string> out;
    for (const auto& e : log.Events("workshop")) out.push_back(e["step"]);
    return out;
  }
  bool Stepped(const std::string& step) const {
    for (const auto& s : Steps())
      if (s == step) return true;
    return false;
  }
  // The sounds the workshop's steps name, as "play clip", "play clip loop" or
  // "stop clip"; a clip of a list is named by its list.
  std::vector<std::string> Sounds() const {
    static const std::vector<std::string> named = {
        "carEngineDrivingSound", "skidSound",   "rampLiftSound", "woshSound",      "dialogueOpenSound",
        "lifterSound",           "rampMoveSound", "siren1Sound", "tyreBurnoutSound", "wrenchSound",
        "tyreRemoveSound",       "tyrePlaceSound", "enter_sound"};
    std::vector<std::string> out;
    for (const auto& e : log.Events("sound")) {
      std::string clip = e["clip"];
      if (clip.rfind("enter_sound", 0) == 0) clip = "enter_sound";
      if (std::find(named.begin(), named.end(), clip) == named.end()) continue;
      const std::string action = e["action"];
      out.push_back(action + " " + clip + (action == "play" && e["loop"].get<bool>() ? " loop" : ""));
    }
    return out;
  }
  bool SurfaceDone(const std::string& name) const {
    for (const auto& e : log.Events("paint-complete"))
      if (e["surface"] == name) return true;
    return false;
  }

  // Holds the tool and sprays back and forth across the middle of `layer`
  // (leaving its ends and its top and bottom edges) until the surface has
  // filled itself in.
  void SprayOver(GameObject* tool, GameObject* layer) {
    ASSERT_TRUE(Until([&] { return tool->GetComponent<game::ToolController>()->isDragable; }));
    Press(engine::ScreenPointOf(tool));
    GameObject* tip = tool->Find("ToolTip");
    ASSERT_TRUE(tip->activeSelf()) << "the tip shows while the tool is held";
    // The finger holds the gun; the paint goes where its tip is.
    const std::string name = layer->name;
    for (int pass = 0; pass < 6 && !SurfaceDone(name); ++pass) {
      for (int row = 0; row < 5 && !SurfaceDone(name); ++row) {
        if (onRow) onRow();
        // Read afresh each row: the window may have changed its shape.
        const float unitsPerPixel = 10.f / engine.System<engine::Screen>().size().y;
        const Vec2 grip = engine::ScreenPointOf(tool) - engine::ScreenPointOf(tip);
        const Vec2 centre = engine::ScreenPointOf(layer);
        const Vec2 half = {layer->size.x * 0.5f * layer->LossyScale().x / unitsPerPixel,
                           layer->size.y * 0.5f * layer->LossyScale().y / unitsPerPixel};
        const float y = centre.y + half.y * (-0.45f + 0.22f * row);  // pixels, y down
        const float side = (row % 2 == 0) ? 1.f : -1.f;
        MoveTo(Vec2{centre.x - side * half.x * 0.72f, y} + grip, 12);
        MoveTo(Vec2{centre.x + side * half.x * 0.72f, y} + grip, 30);
      }
    }
    EXPECT_TRUE(SurfaceDone(name)) << name << " never filled itself in";
    // Painting is no longer taken once the garage sends the tool away, even
    // while it is still held.
    ASSERT_TRUE(Until([&] { return !tool->GetComponent<game::ToolController>()->isDragable; }, 2));
    Lift();
    EXPECT_FALSE(tip->activeSelf());
  }

  // Whether `a` is drawn above `b`: the tree is drawn in its order, a later
  // object over an earlier one.
  bool DrawnAfter(const GameObject* a, const GameObject* b) const {
    int i = 0, at = -1, bt = -1;
    engine.currentScene()->ForEachObject([&](GameObject& o) {
      if (&o == a) at = i;
      if (&o == b) bt = i;
      ++i;
    });
    return at >= 0 && bt >= 0 && at > bt;
  }

  game::ScopedServices services;
  engine::LogCapture log;
  engine::Engine engine;
  Vec2 finger;
  std::function<void()> onRow;  // runs before each row of spraying
  std::vector<std::function<void()>> watches;  // run after every frame
};

// How far along the way from where it was when `started` first held to
// `target` an object came at most, as a fraction of the way (1: it reached
// the target; more: it went past it first, as an out-back curve does).
struct Overshoot {
  std::function<bool()> started;
  std::function<engine::Vec3()> at;
  engine::Vec3 target, from;
  bool on = false;
  float most = 0;
  void operator()() {
    if (!on) {
      if (!started()) return;
      on = true;
      from = at();
      return;
    }
    const engine::Vec3 d = target - from, p = at() - from;
    const float len2 = d.x * d.x + d.y * d.y;
    if (len2 > 0) most = std::max(most, (p.x * d.x + p.y * d.y) / len2);
  }
};

TEST_P(AssemblingPlaythrough, FromTheDriveInToTheExitByFinger) {
  const Visit& run = GetParam();
  ASSERT_TRUE(engine.LoadSceneNow("Assembling"));
  engine::Ref<game::Garage> garage = engine.FindObjectOfType<game::Garage>(true);
  ASSERT_TRUE(garage);
  Frame();
  EXPECT_EQ(garage->skipBtn->activeSelf(), run.visitedBefore);

  // --- Arrival: only the chosen ambulance drives in and parks; the paint
  // button comes on 3.5 s after the start.
  GameObject* amb = garage->selAmbualance.Get();
  ASSERT_EQ(amb, garage->allAmbulances[static_cast<size_t>(run.ambulance)].Get());
  for (size_t i = 0; i < garage->allAmbulances.size(); ++i)
    EXPECT_EQ(garage->allAmbulances[i]->activeSelf(), static_cast<int>(i) == run.ambulance);
  auto* ambulance = amb->GetComponent<game::Ambulance>();
  EXPECT_FALSE(Usable(garage->activitiesBtns[0]));
  const double start = Now();
  ASSERT_TRUE(Until([&] { return Usable(garage->activitiesBtns[0]); }));
  EXPECT_NEAR(Now() - start, 3.5, 0.05);
  EXPECT_NEAR(amb->Position().x, ambulance->scenePos->Position().x, 1e-3);
  EXPECT_FALSE(ambulance->body->activeSelf());
  EXPECT_TRUE(ambulance->paintLayer->activeSelf());
  for (size_t i = 1; i < 4; ++i) EXPECT_FALSE(Usable(garage->activitiesBtns[i])) << i;

  // --- 1. Paint, 2. stickers. A tap on a button that is not on yet does nothing.
  Tap(garage->activitiesBtns[1].Get());
  EXPECT_FALSE(Stepped("OnClickStickerBtn"));
  Tap(garage->activitiesBtns[0].Get());
  // The finished tool waits half a second, then flies out on an in-back
  // curve: it draws back before it goes.
  GameObject* gun = garage->paintSprayTool.Get();
  double sentAt = -1;
  float leftFrom = 0, leftMost = 0;
  float sentFrom = 0;
  bool early = false;
  watches.push_back([&] {
    if (sentAt < 0 && Stepped("MoveOutTool")) {
      sentAt = Now();
      sentFrom = gun->Position().x;
    }
    if (sentAt >= 0 && Now() < sentAt + 0.45 && gun->Position().x != sentFrom) early = true;
    if (sentAt < 0 || Now() < sentAt + 0.5 - 1e-6) return;
    if (leftMost == 0 && leftFrom == 0) leftFrom = leftMost = gun->Position().x;
    leftMost = std::min(leftMost, gun->Position().x);
  });
  SprayOver(gun, ambulance->paintLayer.Get());
  ASSERT_TRUE(Until([&] { return Usable(garage->activitiesBtns[1]); }, 3));
  watches.clear();
  EXPECT_FALSE(early) << "the paint tool left before its half second";
  EXPECT_LT(leftMost, leftFrom - 0.05f * (15.f - leftFrom)) << "the paint tool left on another curve";
  EXPECT_GT(gun->Position().x, 14.9f);
  Tap(garage->activitiesBtns[1].Get());
  int rows = 0;
  if (run.resizeWidth > 0)
    onRow = [&] {
      if (++rows == 3) input().SetScreenSize(static_cast<float>(run.resizeWidth), static_cast<float>(run.resizeHeight));
    };
  SprayOver(garage->stickerTool.Get(), ambulance->stickerLayer.Get());
  onRow = nullptr;
  ASSERT_TRUE(Until([&] { return Usable(garage->activitiesBtns[2]); }, 3));
  // Each surface now shows exactly its finished picture.
  auto* paint = ambulance->paintLayer->GetComponent<engine::PaintSurface>();
  EXPECT_EQ(paint->CountMatching(*garage->paintTextures[static_cast<size_t>(run.ambulance)]),
            paint->texture().PixelCount());

  // --- 3. Siren: a locked one first, then a free one carried onto the roof.
  Tap(garage->activitiesBtns[2].Get());
  ASSERT_TRUE(Until([&] { return garage->sirePanel->activeSelf(); }, 1));
  for (int i = 0; i < 40; ++i) Frame();
  Tap(garage->allSirenBtns[3].Get());
  EXPECT_FALSE(Stepped("OnClickSirenBtn_3")) << "siren 4 waits for its pack";
  Tap(garage->allSirenBtns[1].Get());
  GameObject* siren = garage->dragableSiren->Child(0);
  auto* drag = siren->GetComponent<game::SirenDrag>();
  ASSERT_TRUE(Until([&] { return drag->is_dragable; }, 2));
  EXPECT_FALSE(garage->sirePanel->activeSelf());
  EXPECT_TRUE(garage->sirenInd->activeSelf());
  // Let go half way: back into its holder.
  Press(engine::ScreenPointOf(siren));
  const Vec2 roof = engine::ScreenPointOf(ambulance->siren.Get());
  MoveTo((finger + roof) * 0.5f, 15);
  Lift();
  For(game::HomeFlight::kSeconds);
  EXPECT_EQ(siren->anchoredPosition(), (Vec2{0, 0}));
  Press(engine::ScreenPointOf(siren));
  MoveTo(roof, 25);
  Lift();
  ASSERT_TRUE(Until([&] { return Stepped("SirenPlaced"); }, 2));
  EXPECT_TRUE(ambulance->siren->GetComponent<engine::Image>()->enabled());
  EXPECT_EQ(ambulance->siren->GetComponent<engine::Image>()->sprite, garage->sirenSprites[1]);
  EXPECT_FALSE(garage->sirenInd->activeSelf());

  // --- 4. The tyre: zoom, lifter, three presses up, the tyre change, three down.
  ASSERT_TRUE(Until([&] { return Usable(garage->activitiesBtns[3]); }, 1));
  Tap(garage->activitiesBtns[3].Get());
  // The zoom waits a quarter second, then takes a second on the default curve.
  {
    GameObject* view = garage->parentOfRamp.Get();
    const engine::Vec3 scale0 = view->localScale, scale1 = garage->parentOfRampZoomed->localScale;
    For(0.2);
    EXPECT_EQ(view->localScale, scale0) << "the zoom did not wait";
    For(0.55);  // half way through the zoom
    EXPECT_NEAR((view->localScale.x - scale0.x) / (scale1.x - scale0.x), engine::Evaluate(engine::Ease::OutQuad, 0.5f),
                0.03f);
  }
  ASSERT_TRUE(Until([&] { return Usable(garage->upBtn); }, 4));
  EXPECT_NEAR(garage->parentOfRamp->localScale.x, garage->parentOfRampZoomed->localScale.x, 1e-4);
  const float restY = amb->localPosition.y;
  const float rises[] = {23, 16, 12};
  float height = restY;
  for (int press = 0; press < 3; ++press) {
    ASSERT_TRUE(Until([&] { return Usable(garage->upBtn); }, 1)) << "raise " << press;
    EXPECT_TRUE(garage->upBtn->Child(0)->activeSelf());
    Tap(garage->upBtn.Get());
    Tap(garage->upBtn.Get());  // a second tap while the lift moves changes nothing
    height += rises[press];
    ASSERT_TRUE(Until([&] { return std::abs(amb->localPosition.y - height) < 1e-3f; }, 1));
    EXPECT_TRUE(garage->baseParts[static_cast<size_t>(press)]->activeSelf());
  }
  EXPECT_EQ(garage->upBtnCounter, 2);
  EXPECT_FALSE(Usable(garage->downBtn)) << "the tyre change comes first";

  // The tyre change, its moves on their curves: the wrench and the new tyre
  // come in on out-back curves, past their places and back; the tyre settles
  // on the wheel the same way, a little below its size and back.
  Overshoot wrenchIn{[&] { return Stepped("IntroduceWrench"); }, [&] { return garage->wrenchParent->Position(); },
                     garage->wrenchParentPos->Position()};
  Overshoot tyreIn{[&] { return Stepped("MoveInDragableTyre"); }, [&] { return ambulance->tyres[0]->Position(); },
                   garage->newTyreInPos->Position()};
  float smallestTyre = 2.f;
  watches = {std::ref(wrenchIn), std::ref(tyreIn), [&] {
               if (Stepped("TightScrewsForNewTyre") || !Stepped("MoveInDragableTyre")) return;
               smallestTyre = std::min(smallestTyre, ambulance->tyres[0]->localScale.x);
             }};
  // The wrench onto the wheel...
  const int tyreChoice = run.level == 2 ? 3 : 0;
  GameObject* wheel = ambulance->tyres[0]->Parent();
  // On its way in the new tyre is drawn above the ramp arrows (later in the
  // tree), which it passes on a wide screen.
  int slideFrames = 0, slideFramesAbove = 0;
  watches.push_back([&] {
    GameObject* t = ambulance->tyres[0].Get();
    if (!Stepped("MoveInDragableTyre") || !engine.tweens().IsTweening(t)) return;
    ++slideFrames;
    slideFramesAbove += DrawnAfter(t, garage->upBtn.Get()) && DrawnAfter(t, garage->downBtn.Get());
  });
  GameObject* wrench = garage->wrench.Get();
  auto* wrenchTool = wrench->GetComponent<game::WrenchDrag>();
  ASSERT_TRUE(Until([&] { return wrenchTool->is_dragable; }, 2));
  EXPECT_TRUE(garage->blackCircle->activeSelf());
  Press(engine::ScreenPointOf(wrench));
  MoveTo(engine::ScreenPointOf(wheel), 20);
  Lift();
  EXPECT_FALSE(wrenchTool->is_dragable);
  // ...five taps, each taking one nut off; taps while a nut turns count for nothing.
  GameObject* unscrew = garage->wrenchTapObj.Get();
  for (int nut = 0; nut < 5; ++nut) {
    ASSERT_TRUE(Until([&] { return unscrew->activeSelf(); }, 2)) << "nut " << nut;
    EXPECT_NEAR((engine::ScreenPointOf(wrench) - engine::ScreenPointOf(ambulance->oldNuts[nut].Get())).x, 0, 1)
        << "the wrench sits on nut " << nut;
    Tap(unscrew);
    EXPECT_FALSE(unscrew->activeSelf());
    garage->TapOnWrench();
    Frames(30);
    garage->TapOnWrench();
    ASSERT_TRUE(Until([&] { return garage->nutRemovingCounter == nut + 1; }, 2));
    EXPECT_FALSE(ambulance->oldNuts[nut]->activeSelf());
    if (nut + 1 < 5) {
      EXPECT_TRUE(ambulance->oldNuts[nut + 1]->activeSelf());
    }
  }
  // ...a tap rolls the old tyre away and opens the panel.
  GameObject* tyre = ambulance->tyres[0].Get();
  auto* tyreTool = tyre->GetComponent<game::TyreDrag>();
  ASSERT_TRUE(Until([&] { return tyreTool->is_dragable; }, 1));
  EXPECT_TRUE(garage->tapIndForTyre->activeSelf());
  Tap(tyre);
  EXPECT_FALSE(garage->tapIndForTyre->activeSelf());
  ASSERT_TRUE(Until([&] { return garage->tyresPanel->activeSelf(); }, 2));
  EXPECT_GT(tyre->Position().x, 14.9f);
  // A locked tyre only clicks; the choice brings the new tyre in.
  if (tyreChoice == 0) {
    Tap(garage->allTyresBtns[2].Get());
    Frames(5);
    EXPECT_TRUE(garage->tyresPanel->activeSelf());
  }
  For(0.5);
  Tap(garage->allTyresBtns[tyreChoice].Get());
  EXPECT_TRUE(garage->allTyresBtns[tyreChoice]->Child(1)->activeSelf());
  ASSERT_TRUE(Until([&] { return tyreTool->is_dragable; }, 2));
  EXPECT_FALSE(garage->tyresPanel->activeSelf());
  for (int t = 0; t < 2; ++t)
    EXPECT_EQ(ambulance->tyres[t]->GetComponent<engine::Image>()->sprite, garage->garageTyresSp[tyreChoice]);
  EXPECT_GT(slideFrames, 20);
  EXPECT_EQ(slideFramesAbove, slideFrames) << "the tyre slid in under the ramp arrows";
  EXPECT_EQ(tyre->Parent(), wheel) << "the tyre rests in its wheel";
  // Let go short of the wheel it stays where it is; on the wheel it settles.
  Press(engine::ScreenPointOf(tyre));
  const Vec2 halfWay = finger + Vec2{0.04f * run.height, -0.18f * run.height};
  MoveTo(halfWay, 15);
  Lift();
  EXPECT_NEAR((engine::ScreenPointOf(tyre) - halfWay).x, 0, 2) << "the tyre stays under the finger";
  For(0.5);
  EXPECT_TRUE(tyreTool->is_dragable);
  Press(engine::ScreenPointOf(tyre));
  MoveTo(engine::ScreenPointOf(wheel), 15);
  Lift();
  EXPECT_FALSE(tyreTool->is_dragable);
  // ...and five taps screw the new nuts on.
  GameObject* screw = garage->tightWrenchTapObj.Get();
  GameObject* group = tyre->Child(static_cast<size_t>(tyreChoice) + 1);
  for (int nut = 0; nut < 5; ++nut) {
    ASSERT_TRUE(Until([&] { return screw->activeSelf(); }, 3)) << "new nut " << nut;
    EXPECT_FALSE(Usable(garage->downBtn));
    Tap(screw);
    garage->TapOnWrenchToTight();
    ASSERT_TRUE(Until([&] { return garage->nutScrewedCounter == nut + 1; }, 2));
    EXPECT_EQ(group->ChildCount(), static_cast<size_t>(4 - nut));
  }
  EXPECT_TRUE(Usable(garage->downBtn));
  EXPECT_TRUE(garage->downBtn->Child(0)->activeSelf());
  watches.clear();
  EXPECT_GT(wrenchIn.most, 1.03f) << "the wrench came in on another curve";
  EXPECT_GT(tyreIn.most, 1.03f) << "the new tyre came in on another curve";
  EXPECT_LT(smallestTyre, 0.99f) << "the tyre settled on another curve";
  int nutsOn = 0;
  for (size_t i = 0; i < tyre->ChildCount(); ++i)
    if (tyre->Child(i)->name.rfind("Nut_", 0) == 0 && tyre->Child(i)->activeSelf()) ++nutsOn;
  EXPECT_EQ(nutsOn, 5);
  EXPECT_NEAR(tyre->Position().x, ambulance->tyrePlacePos->Position().x, 1e-3);

  for (int press = 0; press < 3; ++press) {
    ASSERT_TRUE(Until([&] { return Usable(garage->downBtn); }, 1)) << "lower " << press;
    Tap(garage->downBtn.Get());
    height -= rises[2 - press];
    ASSERT_TRUE(Until([&] { return std::abs(amb->localPosition.y - height) < 1e-3f; }, 1));
  }
  EXPECT_NEAR(amb->localPosition.y, restY, 1e-3);

  // --- Leaving: the selections go to the game state at once, the drive out
  // takes 6.65 s, then the level's next scene behind the loading bar.
  ASSERT_TRUE(Until([&] { return Stepped("MoveOutVehicle"); }, 1));
  const double leaving = Now();
  game::GameManager& gm = game::GameManager::Instance();
  EXPECT_TRUE(gm.hasUsedCustomSirenNTyres);
  EXPECT_TRUE(gm.stickersOn);
  EXPECT_EQ(gm.selSiren, 1);
  EXPECT_EQ(gm.selTyres, tyreChoice);
  ASSERT_TRUE(Until([&] { return Stepped("LoadTargetScene"); }, 8));
  EXPECT_NEAR(Now() - leaving, 6.65, 0.05);
  EXPECT_EQ(services.prefs.GetInt("hasVisitedGarage", 0), 1);
  EXPECT_GT(amb->Position().x, 10.f) << "the ambulance has driven out of the screen";
  // The activities in their one order, each ticked.
  const std::vector<std::string> expected = {
      "MoveAmbulanceInGarage", "OnClickPaintBtn",    "MoveOutTool",        "ActivityCompleted_0",
      "OnClickStickerBtn",     "MoveOutTool",        "ActivityCompleted_1", "OpenSirenPanel",
      "OnClickSirenBtn_1",     "SirenPlaced",        "ActivityCompleted_2", "OnclickTyreBtn",
      "OnClickUpBtn_0",        "OnClickUpBtn_1",     "OnClickUpBtn_2",     "IntroduceWrench",
      "MoveToFirstNutToRemove", "TapOnWrench_0",     "TapOnWrench_1",      "TapOnWrench_2",
      "TapOnWrench_3",         "TapOnWrench_4",      "OpenTyresPanel",     "OnClickSelectTyreBtn_" + std::to_string(tyreChoice),
      "MoveInDragableTyre",    "TightScrewsForNewTyre", "TapOnWrenchToTight_0", "TapOnWrenchToTight_1",
      "TapOnWrenchToTight_2",  "TapOnWrenchToTight_3", "TapOnWrenchToTight_4", "TyreChangeFinished",
      "OnClickDownBtn_2",      "OnClickDownBtn_1",   "OnClickDownBtn_0",   "MoveOutVehicle",
      "LoadTargetScene"};
  EXPECT_EQ(Steps(), expected);
  for (size_t i = 0; i < 3; ++i) EXPECT_TRUE(garage->activitiesBtns[i]->Child(0)->Child(0)->activeSelf()) << i;

  // What the child hears, step by step.
  std::vector<std::string> sounds = {
      "play carEngineDrivingSound loop", "stop carEngineDrivingSound", "play skidSound",  // drives in and parks
      "play rampLiftSound",  "play woshSound",                                          // the ramp, the button bar
      "play dialogueOpenSound", "play woshSound",                                       // the siren panel, the siren
      "play woshSound",                                                                 // the wheel lifter
      "play lifterSound",    "play lifterSound", "play lifterSound",                    // three times up
      "play enter_sound"};                                                              // the wrench
  for (int nut = 0; nut < 5; ++nut) sounds.insert(sounds.end(), {"play wrenchSound loop", "stop wrenchSound"});
  sounds.insert(sounds.end(), {"play tyreRemoveSound", "play tyrePlaceSound", "play enter_sound"});
  for (int nut = 0; nut < 5; ++nut) sounds.insert(sounds.end(), {"play wrenchSound loop", "stop wrenchSound"});
  sounds.insert(sounds.end(), {"play lifterSound", "play lifterSound", "play lifterSound",  // three times down
                               "play woshSound", "play rampMoveSound",                     // the lifter, the ramp
                               "play carEngineDrivingSound loop", "play siren1Sound loop",
                               "play tyreBurnoutSound"});                                  // and off it goes
  EXPECT_EQ(Sounds(), sounds);

  // The scene switch happens behind the loading bar; the workshop is gone after it.
  ASSERT_TRUE(Until([&] { return !log.Events("scene-request").empty(); }, 4));
  EXPECT_EQ(log.Events("scene-request").back()["name"], run.nextScene);
  // The next scene's ambulance wears what the child made: the stickers and the siren.
  const std::string chosen = "Ambulance_" + std::to_string(run.ambulance + 1);
  ASSERT_TRUE(Until([&] {
    const auto scenes = log.Events("scene");
    return !scenes.empty() && scenes.back()["name"] == run.nextScene && engine.FindObject(chosen, false);
  }, 4));
  auto* next = engine.FindObject(chosen, false)->GetComponent<game::Ambulance>();
  ASSERT_NE(next, nullptr);
  EXPECT_TRUE(next->stickersPng->activeSelf());
  EXPECT_TRUE(next->siren->GetComponent<engine::Image>()->enabled());

  std::vector<std::string> progression;
  for (const auto& e : services.gameAnalytics.events)
    if (e["kind"] == "progression" && e["name"].get<std::string>().find("Assembling") != std::string::npos)
      progression.push_back(e["status"].get<std::string>() + " " + e["name"].get<std::string>());
  const std::string step = "Level_" + std::to_string(run.level + 1) + "_1Assembling";
  EXPECT_EQ(progression, (std::vector<std::string>{"start " + step, "complete " + step}));
}

INSTANTIATE_TEST_SUITE_P(
    Levels, AssemblingPlaythrough,
    ::testing::Values(Visit{"Level1FirstAmbulance16x9", 0, 0, 1920, 1080, false, "GirlAccident"},
                      Visit{"Level2SecondAmbulance4x3", 1, 1, 1024, 768, true, "KidAccident"},
                      Visit{"Level3FirstAmbulance20x9ThenResized", 2, 0, 2340, 1080, false, "Fueling", 1024, 768},
                      Visit{"Level3SecondAmbulance16x9", 2, 1, 1280, 720, true, "Fueling"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace play
