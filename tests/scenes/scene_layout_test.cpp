// Every scene of the table on the three screen shapes the game is made for:
// everything a child has to reach (buttons, tools, the trays holding them and
// the places tools go) lies wholly on the screen. Tools, trays and targets are
// checked while still hidden too, because they show up where they were built.
// The pictures on a scene's background that keep to an edge of the screen
// (furniture, wall pictures, trees in a corner) are neither cut by the screen
// nor covered by a button or a tool tray. No button that shows covers a tool
// or its tray. And at the moments listed below, what the scene shows whole
// (the bone board, the car wash's rack, the siren in the zoomed tyre view) is
// wholly on the screen and under no button. The bottom banner's place is
// taken: nothing a child reaches lies under it.
#include <gtest/gtest.h>

#include <functional>

#include <algorithm>
#include <cctype>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/pointer_input.h"
#include "engine/tween.h"
#include "engine/ui_button.h"
#include "engine/ui_screen.h"
#include "game/core/game_manager.h"
#include "game/core/services.h"
#include "game/core/ui_manager.h"
#include "game/interaction/standard_tool.h"
#include "game/workshop/garage.h"
#include "platform/ad_stand_in.h"
#include "scenes/ad_layer.h"
#include "scenes/scene_table.h"
#include "scenes/ui_layout.h"

namespace scenes {
namespace {

constexpr float kFrame = 1.f / 60.f;

struct Shape {
  const char* name;
  int width, height;
};
// 4:3, 16:9 and 20:9, the narrowest and widest the scenes are laid out for.
constexpr Shape kShapes[] = {{"4x3", 1024, 768}, {"16x9", 1920, 1080}, {"20x9", 2400, 1080}};

void PrintTo(const Shape& s, std::ostream* os) { *os << s.name; }

// The checks, on one screen shape.
class LayoutChecks : public ::testing::Test {
 protected:
  explicit LayoutChecks(const Shape& s) : engine(MakeSceneTable()) {
    engine::Log::SetEchoToStderr(false);
    game::GameManager::ResetForTests();
    engine.System<engine::PointerInput>().SetScreenSize(static_cast<float>(s.width), static_cast<float>(s.height));
  }
  ~LayoutChecks() override { engine::Log::SetEchoToStderr(true); }

  engine::Scene& scene() { return *engine.currentScene(); }

  // What the camera shows, in world units.
  engine::Vec2 HalfView() {
    const engine::Vec2 screen = engine.System<engine::Screen>().size();
    const float half = engine::Screen::kViewHeight / 2;
    return {half * screen.x / screen.y, half};
  }

  // Something on its way in (a tween moving it or a parent) is judged where it lands.
  bool Moving(const engine::GameObject* o) {
    for (; o; o = o->Parent())
      if (engine.tweens().IsTweening(o)) return true;
    return false;
  }

  struct Box {
    engine::Vec2 lo, hi;
  };
  static Box WorldBox(const engine::GameObject& o) {
    const engine::Vec2 h = o.size / 2;
    Box b{{1e9f, 1e9f}, {-1e9f, -1e9f}};
    for (const engine::Vec2 corner : {engine::Vec2{-h.x, -h.y}, {h.x, -h.y}, {h.x, h.y}, {-h.x, h.y}}) {
      const engine::Vec2 p = o.TransformPoint(corner);
      b.lo = {std::min(b.lo.x, p.x), std::min(b.lo.y, p.y)};
      b.hi = {std::max(b.hi.x, p.x), std::max(b.hi.y, p.y)};
    }
    return b;
  }

  void ExpectOnScreen(const engine::GameObject& o, const std::string& what, const std::string& when) {
    if (o.size.x <= 0 || o.size.y <= 0 || Moving(&o)) return;
    const auto [lo, hi] = WorldBox(o);
    const engine::Vec2 view = HalfView();
    // A hair of slack for pulses and rounding: two hundredths of the view's height.
    const float slack = view.y * 0.02f;
    const bool inside =
        lo.x >= -view.x - slack && hi.x <= view.x + slack && lo.y >= -view.y - slack && hi.y <= view.y + slack;
    EXPECT_TRUE(inside) << what << " " << o.name << " " << when << " reaches from (" << lo.x << ", " << lo.y
                        << ") to (" << hi.x << ", " << hi.y << ") of a view of +-" << view.x << " x +-" << view.y;
  }

  void CheckButtons(const std::string& when) {
    scene().ForEachObject(
        [&](engine::GameObject& o) {
          if (o.GetComponent<engine::Button>()) ExpectOnScreen(o, "button", when);
        },
        /*includeInactive=*/false);
  }

  // Tools, their trays and their targets, shown or not yet.
  void CheckToolsHoldersAndTargets() {
    std::set<std::string> names, tags;
    std::vector<const engine::GameObject*> tools;
    scene().ForEachObject([&](engine::GameObject& o) {
      for (const game::StandardTool* tool : o.GetComponents<game::StandardTool>()) {
        tools.push_back(&o);
        (tool->matchesByTag() ? tags : names).insert(tool->targetName());
      }
    });
    std::set<const engine::GameObject*> holders;
    for (const engine::GameObject* tool : tools) {
      ExpectOnScreen(*tool, "tool", "(shown or not)");
      if (const engine::GameObject* holder = tool->Parent(); holder && holders.insert(holder).second)
        ExpectOnScreen(*holder, "holder", "(shown or not)");
    }
    scene().ForEachObject([&](engine::GameObject& o) {
      if (names.count(o.name) || (!o.tag.empty() && tags.count(o.tag))) ExpectOnScreen(o, "target", "(shown or not)");
    });
  }

  // The bottom banner's place, where the ad layer shows it: nothing a child
  // has to touch or watch (buttons, tools, their trays and the places they
  // go, shown or not) may lie under it, on any screen shape.
  void CheckClearOfTheBanner() {
    platform::StandInAdSettings settings;
    settings.mode = platform::StandInMode::Fill;
    auto runtime = std::make_shared<platform::StandInAdRuntime>(settings);
    runtime->mediationBannerShown = true;
    BuildAdLayer(engine, runtime);
    for (int i = 0; i < 2; ++i) engine.Tick(kFrame);
    const engine::GameObject* strip = engine.FindObject("AdBanner");
    ASSERT_TRUE(strip && strip->activeInHierarchy());
    const Box banner = WorldBox(*strip);
    std::set<const engine::GameObject*> taken;
    std::set<std::string> names, tags;
    scene().ForEachObject(
        [&](engine::GameObject& o) {
          if (o.GetComponent<engine::Button>()) taken.insert(&o);
        },
        /*includeInactive=*/false);
    scene().ForEachObject([&](engine::GameObject& o) {
      for (const game::StandardTool* tool : o.GetComponents<game::StandardTool>()) {
        taken.insert(&o);
        if (o.Parent()) taken.insert(o.Parent());
        (tool->matchesByTag() ? tags : names).insert(tool->targetName());
      }
    });
    scene().ForEachObject([&](engine::GameObject& o) {
      if (names.count(o.name) || (!o.tag.empty() && tags.count(o.tag))) taken.insert(&o);
    });
    for (const engine::GameObject* o : taken) {
      if (o->size.x <= 0 || o->size.y <= 0 || Moving(o)) continue;
      const Box b = WorldBox(*o);
      const bool apart = banner.hi.x <= b.lo.x || b.hi.x <= banner.lo.x || banner.hi.y <= b.lo.y || b.hi.y <= banner.lo.y;
      EXPECT_TRUE(apart) << o->name << " lies under the banner: (" << b.lo.x << ", " << b.lo.y << ")-(" << b.hi.x
                         << ", " << b.hi.y << ") against (" << banner.lo.x << ", " << banner.lo.y << ")-("
                         << banner.hi.x << ", " << banner.hi.y << ")";
    }
  }

  // The background's pictures that keep to an edge, shown or not: on the
  // screen, and clear of every button that shows and of every tool tray, which
  // shows up where it was built. A picture that takes touches is a button of
  // its own and is left to the checks above.
  void CheckDecorations() {
    std::vector<const engine::GameObject*> pictures, covers;
    scene().ForEachObject([&](engine::GameObject& o) {
      if (o.GetComponent<game::StandardTool>() && o.Parent()) covers.push_back(o.Parent());
    });
    scene().ForEachObject([&](engine::GameObject& o) {
      const auto* image = o.GetComponent<engine::Image>();
      const bool tray = std::find(covers.begin(), covers.end(), &o) != covers.end();
      const bool onBackground = o.Parent() && o.Parent()->GetComponent<CoverScreen>();
      if (onBackground && o.GetComponent<EdgeAnchor>() && image && !image->raycastTarget &&
          !o.GetComponent<engine::Button>() && !tray)
        pictures.push_back(&o);
    });
    scene().ForEachObject(
        [&](engine::GameObject& o) {
          if (o.GetComponent<engine::Button>()) covers.push_back(&o);
        },
        /*includeInactive=*/false);
    for (const engine::GameObject* picture : pictures) {
      ExpectOnScreen(*picture, "picture", "(shown or not)");
      if (!picture->activeInHierarchy() || picture->size.x <= 0 || picture->size.y <= 0) continue;
      const Box p = WorldBox(*picture);
      for (const engine::GameObject* cover : covers) {
        if (cover->size.x <= 0 || cover->size.y <= 0 || Moving(cover)) continue;
        const Box c = WorldBox(*cover);
        const bool apart = c.hi.x <= p.lo.x || p.hi.x <= c.lo.x || c.hi.y <= p.lo.y || p.hi.y <= c.lo.y;
        EXPECT_TRUE(apart) << "picture " << picture->name << " lies under " << cover->name << ": (" << p.lo.x
                           << ", " << p.lo.y << ")-(" << p.hi.x << ", " << p.hi.y << ") against (" << c.lo.x << ", "
                           << c.lo.y << ")-(" << c.hi.x << ", " << c.hi.y << ")";
      }
    }
  }

  // No button that shows lies over `o` (a hair of slack for outlines).
  void ExpectUncovered(const engine::GameObject& o, const std::string& what) {
    if (!o.activeInHierarchy() || o.size.x <= 0 || o.size.y <= 0 || Moving(&o)) return;
    const Box p = WorldBox(o);
    const float slack = HalfView().y * 0.01f;
    scene().ForEachObject(
        [&](engine::GameObject& b) {
          if (!b.GetComponent<engine::Button>() || &b == &o || b.size.x <= 0 || b.size.y <= 0 || Moving(&b)) return;
          // A button on the object itself (a tool's own) is part of it.
          for (const engine::GameObject* up = &b; up; up = up->Parent())
            if (up == &o) return;
          const Box c = WorldBox(b);
          const bool apart = c.hi.x <= p.lo.x + slack || p.hi.x <= c.lo.x + slack || c.hi.y <= p.lo.y + slack ||
                             p.hi.y <= c.lo.y + slack;
          EXPECT_TRUE(apart) << what << " " << o.name << " lies under the button " << b.name << ": (" << p.lo.x << ", "
                             << p.lo.y << ")-(" << p.hi.x << ", " << p.hi.y << ") against (" << c.lo.x << ", " << c.lo.y
                             << ")-(" << c.hi.x << ", " << c.hi.y << ")";
        },
        /*includeInactive=*/false);
  }

  // Every tool that shows, and its tray, is clear of the buttons.
  void CheckToolsUncovered() {
    scene().ForEachObject(
        [&](engine::GameObject& o) {
          if (!o.GetComponent<game::StandardTool>()) return;
          ExpectUncovered(o, "tool");
          if (o.Parent()) ExpectUncovered(*o.Parent(), "holder");
        },
        /*includeInactive=*/false);
  }

  engine::GameObject* Named(const std::string& name) {
    engine::GameObject* found = nullptr;
    scene().ForEachObject([&](engine::GameObject& o) {
      if (!found && o.name == name && o.activeInHierarchy()) found = &o;
    });
    return found;
  }

  game::ScopedServices services;
  engine::LogCapture log;
  engine::Engine engine;
};

// A moment of a scene when some of what it shows must be seen whole: on the
// screen and under no button.
struct Moment {
  const char* scene;
  const char* name;
  // Brings the scene there from its start; the objects are named after.
  std::function<void(engine::Scene&)> arrange;
  std::vector<std::string> whole;
};

void Show(engine::Scene& s, const std::string& path, bool shown) {
  if (engine::GameObject* o = s.Find(path)) o->SetActive(shown);
}

// The parked ambulance on the raised ramp, zoomed in on its front wheel.
void ZoomOnTheTyre(engine::Scene& s) {
  engine::GameObject* parent = s.Find("Canvas/ParentOfRamp");
  engine::GameObject* zoomed = s.Find("Canvas/ParentOfRampZoomed");
  engine::GameObject* ramp = s.Find("Canvas/ParentOfRamp/Ramp");
  engine::GameObject* up = s.Find("Canvas/ParentOfRamp/RampUpPos");
  ASSERT_TRUE(parent && zoomed && ramp && up);
  // Parked, and lifted off the ramp by the three stages of the lift.
  float lift = 0;
  s.ForEachObject([&](engine::GameObject& o) {
    if (const auto* garage = o.GetComponent<game::Garage>())
      for (const float step : garage->differenceInY) lift += step;
  });
  s.ForEachObject([&](engine::GameObject& o) {
    if (o.Parent() != ramp) return;
    if (engine::GameObject* pos = s.Find("Canvas/ParentOfRamp/Ramp/" + o.name + "_ScenePos"))
      o.localPosition = pos->localPosition + engine::Vec3{0, lift, 0};
  });
  ramp->localPosition.y = up->localPosition.y;
  engine::GameObject* lifter = s.Find("Canvas/ParentOfRamp/WheelLifter");
  engine::GameObject* lifted = s.Find("Canvas/ParentOfRamp/WheelLifterPos");
  ASSERT_TRUE(lifter && lifted);
  lifter->localPosition = lifted->localPosition;
  parent->localScale = zoomed->localScale;
  parent->localPosition = zoomed->localPosition;
}

const Moment kMoments[] = {
    {"CarWash", "the tools on the rack", nullptr, {"ToolRack"}},
    {"KidHospital", "the bone board",
     [](engine::Scene& s) {
       Show(s, "Canvas/XrayPanel", true);
       Show(s, "Canvas/XrayPanel/ScanView", false);
       Show(s, "Canvas/XrayPanel/BoneBoard", true);
     },
     {"BoardFrame", "fullBoneCracked", "BoneTray", "BoardSticker"}},
    {"Assembling", "the zoomed tyre view", ZoomOnTheTyre, {"siren", "WheelLifter"}},
};

void PrintTo(const Moment& m, std::ostream* os) { *os << m.scene << " (" << m.name << ")"; }

using MomentParam = std::tuple<Moment, Shape>;

class SceneMoment : public LayoutChecks, public ::testing::WithParamInterface<MomentParam> {
 protected:
  SceneMoment() : LayoutChecks(std::get<1>(GetParam())) {}
};

TEST_P(SceneMoment, WhatItShowsWholeIsOnScreenAndUncovered) {
  const Moment& moment = std::get<0>(GetParam());
  ASSERT_TRUE(engine.LoadSceneNow(moment.scene));
  for (int i = 0; i < 90; ++i) engine.Tick(kFrame);
  if (moment.arrange) moment.arrange(scene());
  for (int i = 0; i < 2; ++i) engine.Tick(kFrame);
  for (const std::string& name : moment.whole) {
    const engine::GameObject* o = Named(name);
    ASSERT_TRUE(o) << "no " << name << " shows " << moment.name;
    ExpectOnScreen(*o, "in " + std::string(moment.name), "");
    ExpectUncovered(*o, "in " + std::string(moment.name));
  }
}

INSTANTIATE_TEST_SUITE_P(Moments, SceneMoment, ::testing::Combine(::testing::ValuesIn(kMoments), ::testing::ValuesIn(kShapes)),
                         [](const auto& info) {
                           std::string name = std::string(std::get<0>(info.param).scene) + "_" +
                                              std::get<0>(info.param).name + "_" + std::get<1>(info.param).name;
                           for (char& c : name)
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           return name;
                         });

using Param = std::tuple<std::string, Shape>;

class SceneLayout : public LayoutChecks, public ::testing::WithParamInterface<Param> {
 protected:
  SceneLayout() : LayoutChecks(std::get<1>(GetParam())) {}
};

TEST_P(SceneLayout, EverythingAChildReachesIsOnScreen) {
  ASSERT_TRUE(engine.LoadSceneNow(std::get<0>(GetParam())));
  for (int i = 0; i < 90; ++i) engine.Tick(kFrame);
  CheckButtons("at the start");
  CheckToolsHoldersAndTargets();
  CheckDecorations();
  CheckToolsUncovered();
  CheckClearOfTheBanner();

  game::UiManager* ui = game::UiManager::instance.Get();
  if (!ui || !ui->dialogues) return;
  for (size_t i = 0; i < ui->dialogues->ChildCount(); ++i) {
    engine::GameObject* dialog = ui->dialogues->Child(i);
    if (dialog->GetComponents<engine::Image>().empty() && dialog->ChildCount() == 0) continue;  // a marker
    ui->OPEN_DIALOGUE(dialog);
    for (int f = 0; f < 60; ++f) engine.Tick(kFrame);
    CheckButtons("in " + dialog->name);
  }
  ui->OpenPauseDialogue();
  for (int f = 0; f < 60; ++f) engine.Tick(kFrame);
  CheckButtons("on the pause panel");
}

std::vector<Param> AllScenesOnAllShapes() {
  std::vector<Param> out;
  for (const std::string& name : MakeSceneTable().Names())
    for (const Shape& s : kShapes) out.emplace_back(name, s);
  return out;
}

INSTANTIATE_TEST_SUITE_P(AllScenes, SceneLayout, ::testing::ValuesIn(AllScenesOnAllShapes()),
                         [](const auto& info) { return std::get<0>(info.param) + "_" + std::get<1>(info.param).name; });

}  // namespace
}  // namespace scenes
