// Every scene of the table on the three screen shapes the game is made for:
// everything a child has to reach (buttons, tools, the trays holding them and
// the places tools go) lies wholly on the screen. Tools, trays and targets are
// checked while still hidden too, because they show up where they were built.
// The pictures on a scene's background that keep to an edge of the screen
// (furniture, wall pictures, trees in a corner) are neither cut by the screen
// nor covered by a button or a tool tray.
#include <gtest/gtest.h>

#include <algorithm>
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

using Param = std::tuple<std::string, Shape>;

class SceneLayout : public ::testing::TestWithParam<Param> {
 protected:
  SceneLayout() : engine(MakeSceneTable()) {
    engine::Log::SetEchoToStderr(false);
    game::GameManager::ResetForTests();
    const Shape& s = std::get<1>(GetParam());
    engine.System<engine::PointerInput>().SetScreenSize(static_cast<float>(s.width), static_cast<float>(s.height));
  }
  ~SceneLayout() override { engine::Log::SetEchoToStderr(true); }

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

  game::ScopedServices services;
  engine::LogCapture log;
  engine::Engine engine;
};

TEST_P(SceneLayout, EverythingAChildReachesIsOnScreen) {
  ASSERT_TRUE(engine.LoadSceneNow(std::get<0>(GetParam())));
  for (int i = 0; i < 90; ++i) engine.Tick(kFrame);
  CheckButtons("at the start");
  CheckToolsHoldersAndTargets();
  CheckDecorations();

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
