// The pointer input's tap-to-place assist: a tap picks a tool a drag would
// carry, the next tap plays that drag at a child's pace, and every other
// touch keeps its meaning.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/pointer_input.h"
#include "engine/ui_button.h"
#include "engine/ui_canvas.h"
#include "engine/ui_image.h"
#include "engine/ui_screen.h"
#include "engine/ui_test_support.h"

namespace {

using engine::GameObject;
using engine::Vec2;
using Strings = std::vector<std::string>;

// A tool that follows the finger while `draggable`, as the game's tools do;
// it may rub, and may have work at the object named `worksAt`.
class CarriedTool : public engine::Component {
  AC_COMPONENT(CarriedTool)

 public:
  bool draggable = true;
  bool rubbing = false;
  std::string worksAt;
  bool WantsPointerEvents() const override { return true; }
  bool IsDraggable() const override { return draggable; }
  bool IsRubbing() const override { return rubbing; }
  bool WorksAt(const GameObject& o) const override { return o.name == worksAt; }
  void OnDrag(const engine::PointerEvent& e) override {
    if (!draggable) return;
    const float sf = engine::Canvas::Of(gameObject())->scaleFactor();
    gameObject()->SetAnchoredPosition(gameObject()->anchoredPosition() + e.delta / sf);
  }
};

class TapToPlace : public ui_test::UiFixture {
 protected:
  TapToPlace() { input().tapToPlace = true; }

  GameObject* Tool(const std::string& name, Vec2 at) {
    GameObject* o = Box(name, at, {120, 120});
    o->AddComponent<CarriedTool>();
    recorders.push_back(Record(o));
    return o;
  }
  void Tap(Vec2 p, int id = 0) {
    Press(p, id);
    Release(p, id);
  }
  // Frames until nothing is held or carried any more; how many.
  int FramesUntilLetGo(int limit = 600) {
    int n = 0;
    while ((input().IsHeld() || input().Picked()) && n < limit) {
      Frames(1);
      ++n;
    }
    return n;
  }
  // Runs of the same event as one: a drag is many drag events.
  static Strings Squeezed(const Strings& events) {
    Strings out;
    for (const std::string& e : events)
      if (out.empty() || out.back() != e) out.push_back(e);
    return out;
  }
  static int Count(const Strings& events, const std::string& what) {
    int n = 0;
    for (const std::string& e : events) n += e == what;
    return n;
  }

  std::vector<ui_test::Recorder*> recorders;
};

TEST_F(TapToPlace, OffATapIsATapAndTheNextTapDoesNothingToTheTool) {
  input().tapToPlace = false;
  GameObject* tool = Tool("Tool", {-400, 0});
  Tap(Px(-400, 0));
  Tap(Px(400, 0));
  Frames(120);
  EXPECT_EQ(events, (Strings{"Tool:touch", "Tool:lift"}));
  EXPECT_EQ(tool->anchoredPosition(), (Vec2{-400, 0}));
  EXPECT_TRUE(log.Events("assist").empty());
}

// The drag goes at the same pace in canvas units on every screen: 800 units
// take a second, then the tool rests a tenth of a second and is let go.
class TapToPlaceOnScreens : public TapToPlace, public ::testing::WithParamInterface<Vec2> {};

TEST_P(TapToPlaceOnScreens, TheNextTapCarriesThePickedToolThereAtAChildsPace) {
  const Vec2 screen = GetParam();
  input().SetScreenSize(screen.x, screen.y);
  const float sf = canvas->scaleFactor();
  GameObject* tool = Tool("Tool", {-400, 0});
  const Vec2 from = engine::ScreenPointOf(tool);
  const Vec2 to = from + Vec2{800 * sf, 0};
  Tap(from);
  EXPECT_EQ(events, (Strings{"Tool:touch"}));
  EXPECT_EQ(input().Picked(), tool);
  EXPECT_FALSE(input().IsHeld()) << "a picked tool waits without a finger";
  ASSERT_EQ(log.Events("assist").size(), 1u);
  EXPECT_EQ(log.Events("assist")[0]["action"], "pick");

  Frames(30);  // the tool waits as long as the child likes
  EXPECT_EQ(events, (Strings{"Tool:touch"}));
  Press(to);
  EXPECT_EQ(events, (Strings{"Tool:touch"})) << "the tapping finger itself reaches no object";
  input().Release(0, to.x, to.y);
  int moving = 0;
  Vec2 last = tool->anchoredPosition();
  float longestStep = 0.f;  // after the first, which carries what the drag threshold held back
  do {
    Frames(1);
    const Vec2 now = tool->anchoredPosition();
    if (now != last && ++moving > 1) longestStep = std::max(longestStep, (now - last).Length());
    last = now;
  } while (Count(events, "Tool:lift") == 0 && moving < 600);
  ASSERT_EQ(events.front(), "Tool:touch");
  EXPECT_EQ(events[1], "Tool:begin");
  EXPECT_EQ(events[events.size() - 2], "Tool:end");
  EXPECT_EQ(events.back(), "Tool:lift");
  EXPECT_EQ(Count(events, "Tool:drag"), moving);
  EXPECT_NEAR(moving, 60, 1) << "800 canvas units in about a second";
  EXPECT_LE(longestStep, 800.f / 60 + 0.5f);
  EXPECT_NEAR(tool->anchoredPosition().x, 400, 1e-2);
  EXPECT_NEAR(tool->anchoredPosition().y, 0, 1e-2);
  EXPECT_NEAR(recorders[0]->liftAt.x, to.x, 1e-2);
  EXPECT_FALSE(input().IsHeld());
  EXPECT_EQ(input().Picked(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Screens, TapToPlaceOnScreens,
                         ::testing::Values(Vec2{1920, 1080}, Vec2{3840, 2160}, Vec2{1024, 768}),
                         [](const auto& info) {
                           return std::to_string(static_cast<int>(info.param.x)) + "x" +
                                  std::to_string(static_cast<int>(info.param.y));
                         });

TEST_F(TapToPlace, TheToolRestsOnTheTappedPointLongEnoughForAPhysicsStep) {
  GameObject* tool = Tool("Tool", {0, 0});
  Tap(Px(0, 0));
  Tap(Px(100, 0));
  int resting = 0;
  for (int n = 0; input().IsHeld() && n < 600; ++n) {
    Frames(1);
    if (input().IsHeld() && std::abs(tool->anchoredPosition().x - 100) < 1e-3f) ++resting;
  }
  EXPECT_GE(resting * testing_support::kFrame, engine::PointerInput::kPlaceRestSeconds - 1e-4);
  EXPECT_LE(resting * testing_support::kFrame, engine::PointerInput::kPlaceRestSeconds + 2 * testing_support::kFrame);
  EXPECT_EQ(Squeezed(events), (Strings{"Tool:touch", "Tool:begin", "Tool:drag", "Tool:end", "Tool:lift"}));
  EXPECT_NEAR(tool->anchoredPosition().x, 100, 1e-3);
}

// A rubbing tool's carry ends with a scrub over the tapped point, reaching
// half the tool's size, and the tool stays in hand: each next tap carries it
// on and scrubs again with no new touch, a tap on the tool itself too; a
// drag from it carries it on as a finger's and its lift lets it go.
TEST_F(TapToPlace, ARubbingToolScrubsWhereTappedAndStaysInHandForTheNextTap) {
  GameObject* tool = Tool("Tool", {-400, 0});
  tool->GetComponent<CarriedTool>()->rubbing = true;
  const float reach = engine::PointerInput::ScrubReachOf(*tool);
  EXPECT_NEAR(reach, 60, 1e-3);
  Tap(Px(-400, 0));
  for (const Vec2 to : {Vec2{200, 100}, Vec2{0, -200}, Vec2{20, -210}}) {
    events.clear();
    Tap(Px(to.x, to.y));
    // From the moment it comes within the scrub's box it stays in it, and
    // goes from side to side of it (as seen once a frame).
    const float step = 800.f / 60;
    float left = to.x, right = to.x, low = to.y, high = to.y;
    bool scrubbing = false;
    int frames = 0;
    while (input().IsPlacing() && frames < 600) {
      Frames(1);
      ++frames;
      const Vec2 d = tool->anchoredPosition() - to;
      scrubbing = scrubbing || (std::abs(d.x) <= reach && std::abs(d.y) <= reach / 2);
      if (!scrubbing) continue;
      EXPECT_LE(std::abs(d.x), reach + 1e-3f);
      EXPECT_LE(std::abs(d.y), reach / 2 + 1e-3f);
      left = std::min(left, to.x + d.x), right = std::max(right, to.x + d.x);
      low = std::min(low, to.y + d.y), high = std::max(high, to.y + d.y);
    }
    EXPECT_GE(right - left, 2 * reach - 2 * step);
    EXPECT_GE(high - low, reach / 2) << "the scrub works up and down a little";
    EXPECT_NEAR(tool->anchoredPosition().x, to.x, 1e-2) << "it rests where it was tapped";
    EXPECT_NEAR(tool->anchoredPosition().y, to.y, 1e-2);
    EXPECT_EQ(input().Picked(), tool);
    EXPECT_FALSE(input().IsHeld());
    const Strings heard = Squeezed(events);
    EXPECT_EQ(heard.back(), "Tool:drag") << "no lift: it stays in hand";
    EXPECT_EQ(Count(events, "Tool:touch"), 0) << "and is not picked up again";
  }
  EXPECT_EQ(log.Events("assist").size(), 4u) << "one pick, three places";
  events.clear();
  Press(Px(20, -210));
  MoveTo(Px(100, -210));
  MoveTo(Px(300, -250));
  Release(Px(300, -250));
  Frames(2);
  EXPECT_EQ(Squeezed(events), (Strings{"Tool:drag", "Tool:end", "Tool:lift"}));
  EXPECT_NEAR(tool->anchoredPosition().x, 300, 1e-2);
  EXPECT_NEAR(tool->anchoredPosition().y, -250, 1e-2);
  EXPECT_EQ(input().Picked(), nullptr);
  EXPECT_FALSE(input().IsHeld());
}

// A rubbing tool kept in hand after its scrub is let go once it has rested
// untouched for a finger's rest of game time, as a finger that lifts there;
// a touch before then, or a clock that stands still, keeps it in hand.
class KeptToolRests;

struct RestCase {
  const char* name;
  std::function<void(KeptToolRests&)> then;
  Strings heard;  // after the scrub, squeezed
  bool keptAfter;
};

void PrintTo(const RestCase& c, std::ostream* os) { *os << c.name; }

class KeptToolRests : public TapToPlace, public ::testing::WithParamInterface<RestCase> {
 public:
  using TapToPlace::Press;
  using TapToPlace::Release;
  using TapToPlace::Tap;
  using UiFixture::Frames;
  using UiFixture::Px;
  using UiFixture::engine;
  using UiFixture::events;
  using UiFixture::input;
  // Frames of game time in the kept tool's rest, the last one letting it go.
  static int RestFrames() {
    return static_cast<int>(std::ceil(engine::PointerInput::kKeptRestSeconds / testing_support::kFrame - 1e-3));
  }
  void UntilPlaced() {
    for (int n = 0; input().IsPlacing() && n < 600; ++n) Frames(1);
  }
};

TEST_P(KeptToolRests, UntilAFingersRestIsOver) {
  const RestCase& c = GetParam();
  GameObject* tool = Tool("Tool", {-400, 0});
  tool->GetComponent<CarriedTool>()->rubbing = true;
  Tap(Px(-400, 0));
  Tap(Px(200, 100));
  UntilPlaced();
  ASSERT_EQ(input().Picked(), tool);
  events.clear();
  c.then(*this);
  EXPECT_EQ(Squeezed(events), c.heard);
  EXPECT_EQ(input().Picked(), c.keptAfter ? tool : nullptr);
  EXPECT_FALSE(input().IsHeld());
}

INSTANTIATE_TEST_SUITE_P(
    Rests, KeptToolRests,
    ::testing::Values(
        RestCase{"PastTheRestItIsLetGoOnceAndATapPicksItAgain",
                 [](KeptToolRests& t) {
                   t.Frames(KeptToolRests::RestFrames() - 3);
                   ASSERT_EQ(t.input().Picked(), t.engine.FindObject("Tool")) << "let go early";
                   t.Frames(4);
                   EXPECT_EQ(t.input().Picked(), nullptr);
                   t.Frames(600);
                   // Picked again, not yet carried: it waits for the child to
                   // find where it goes.
                   t.Tap(t.Px(200, 100));
                   t.Frames(KeptToolRests::RestFrames() * 3);
                 },
                 {"Tool:end", "Tool:lift", "Tool:touch"},
                 true},
        RestCase{"ATapJustBeforeTheEndCarriesItOnAndItRestsAnew",
                 [](KeptToolRests& t) {
                   t.Frames(KeptToolRests::RestFrames() - 3);
                   t.Tap(t.Px(0, -200));
                   t.UntilPlaced();
                   t.Frames(KeptToolRests::RestFrames() - 1);
                 },
                 {"Tool:drag"},
                 true},
        RestCase{"AFingerDownAtTheEndHoldsItUntilItsTapIsDone",
                 [](KeptToolRests& t) {
                   t.Frames(KeptToolRests::RestFrames() - 3);
                   t.Press(t.Px(0, -200));
                   t.Frames(30);
                   t.Release(t.Px(0, -200));
                   t.UntilPlaced();
                 },
                 {"Tool:drag"},
                 true},
        RestCase{"TimeStandingStillIsNoRest",
                 [](KeptToolRests& t) {
                   t.Frames(KeptToolRests::RestFrames() / 2);
                   t.engine.clock().SetTimeScale(0.f);
                   t.Frames(KeptToolRests::RestFrames() * 4);
                   EXPECT_TRUE(t.events.empty()) << "let go while time stood still";
                   t.engine.clock().SetTimeScale(1.f);
                   t.Frames(KeptToolRests::RestFrames() / 2 - 3);
                   ASSERT_EQ(t.input().Picked(), t.engine.FindObject("Tool")) << "the time stood still counted";
                   t.Frames(5);
                 },
                 {"Tool:end", "Tool:lift"},
                 false}),
    [](const auto& info) { return std::string(info.param.name); });

// While a tool is picked, the next touch means what a child would expect.
class NextTouch;

struct NextTouchCase {
  const char* name;
  std::function<void(NextTouch&)> touch;
  Strings heard;   // by the tools and the button, in order
  Vec2 toolAt;     // where the picked tool ends, canvas units
  const char* pickedAfter = nullptr;  // the tool picked at the end, if any
  const char* toolWorksAt = "";       // what the picked tool has work at
};

void PrintTo(const NextTouchCase& c, std::ostream* os) { *os << c.name; }

class NextTouch : public TapToPlace, public ::testing::WithParamInterface<NextTouchCase> {
 public:
  using TapToPlace::FramesUntilLetGo;
  using TapToPlace::Squeezed;
  using TapToPlace::Press;
  using TapToPlace::Release;
  using TapToPlace::Tap;
  using UiFixture::MoveTo;
  using UiFixture::Px;
  using UiFixture::engine;
};

TEST_P(NextTouch, MeansWhatItSays) {
  const NextTouchCase& c = GetParam();
  GameObject* tool = Tool("Tool", {-400, 0});
  tool->GetComponent<CarriedTool>()->worksAt = c.toolWorksAt;
  Tool("Other", {400, 300});
  GameObject* button = Box("Button", {400, -300}, {150, 150});
  button->AddComponent<engine::Button>()->AddListener([this] { events.push_back("Button:click"); });
  Tap(Px(-400, 0));
  ASSERT_EQ(input().Picked(), tool);
  c.touch(*this);
  if (!c.pickedAfter) FramesUntilLetGo();
  EXPECT_EQ(Squeezed(events), c.heard);
  EXPECT_NEAR(tool->anchoredPosition().x, c.toolAt.x, 1e-2);
  EXPECT_NEAR(tool->anchoredPosition().y, c.toolAt.y, 1e-2);
  GameObject* picked = input().Picked();
  EXPECT_EQ(picked ? picked->name : "none", c.pickedAfter ? c.pickedAfter : "none");
  EXPECT_FALSE(input().IsHeld());
}

INSTANTIATE_TEST_SUITE_P(
    Touches, NextTouch,
    ::testing::Values(
        NextTouchCase{"ATapOnThePickedToolLetsItGoWhereItIs",
                      [](NextTouch& t) { t.Tap(t.Px(-390, 0)); },
                      {"Tool:touch", "Tool:lift"},
                      {-400, 0}},
        NextTouchCase{"APressOnThePickedToolAndADragCarryItOn",
                      [](NextTouch& t) {
                        t.Press(t.Px(-400, 0));
                        t.MoveTo(t.Px(-300, 0));
                        t.MoveTo(t.Px(-200, 50));
                        t.Release(t.Px(-200, 50));
                      },
                      {"Tool:touch", "Tool:begin", "Tool:drag", "Tool:end", "Tool:lift"},
                      {-200, 50}},
        NextTouchCase{"ADragFromElsewhereLetsItGoAndCarriesWhatItStartedOn",
                      [](NextTouch& t) {
                        t.Press(t.Px(400, 300));
                        t.MoveTo(t.Px(300, 300));
                        t.Release(t.Px(300, 300));
                      },
                      {"Tool:touch", "Tool:lift", "Other:touch", "Other:begin", "Other:drag", "Other:end",
                       "Other:lift"},
                      {-400, 0}},
        NextTouchCase{"ATapOnAButtonLetsItGoAndPressesTheButton",
                      [](NextTouch& t) { t.Tap(t.Px(400, -300)); },
                      {"Tool:touch", "Tool:lift", "Button:click"},
                      {-400, 0}},
        NextTouchCase{"ATapWhileTimeStandsStillLetsItGo",
                      [](NextTouch& t) {
                        t.engine.clock().SetTimeScale(0.f);
                        t.Tap(t.Px(0, 0));
                      },
                      {"Tool:touch", "Tool:lift"},
                      {-400, 0}},
        NextTouchCase{"ATapOnAnotherToolPicksThatOneAndLetsThePickedOneGo",
                      [](NextTouch& t) { t.Tap(t.Px(400, 300)); },
                      {"Tool:touch", "Tool:lift", "Other:touch"},
                      {-400, 0},
                      "Other"},
        NextTouchCase{"ATapOnAnotherToolThatThePickedOneWorksAtCarriesItThere",
                      [](NextTouch& t) { t.Tap(t.Px(400, 300)); },
                      {"Tool:touch", "Tool:begin", "Tool:drag", "Tool:end", "Tool:lift"},
                      {400, 300},
                      nullptr,
                      "Other"},
        NextTouchCase{"ATapOnAnotherToolThatMayNotBeCarriedIsWhereThePickedOneGoes",
                      [](NextTouch& t) {
                        t.engine.FindObject("Other")->GetComponent<CarriedTool>()->draggable = false;
                        t.Tap(t.Px(400, 300));
                      },
                      {"Tool:touch", "Tool:begin", "Tool:drag", "Tool:end", "Tool:lift"},
                      {400, 300}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TapToPlace, FingersThatTouchWhileTheDragPlaysAreIgnored) {
  GameObject* tool = Tool("Tool", {-400, 0});
  Tool("Other", {400, 300});
  Tap(Px(-400, 0));
  input().Press(0, Px(400, 0).x, Px(400, 0).y);
  input().Release(0, Px(400, 0).x, Px(400, 0).y);
  Frames(10);
  // The same finger id (a mouse has only one) and a second one, on the other
  // tool and on empty space, press, move and lift while the drag plays.
  Press(Px(400, 300), 0);
  MoveTo(Px(0, 300), 0);
  Press(Px(0, -300), 1);
  MoveTo(Px(-200, -300), 1);
  Release(Px(0, 300), 0);
  Frames(5);
  Release(Px(-200, -300), 1);
  FramesUntilLetGo();
  EXPECT_EQ(events.back(), "Tool:lift");
  for (const std::string& e : events) EXPECT_EQ(e.rfind("Tool:", 0), 0u) << e;
  EXPECT_NEAR(tool->anchoredPosition().x, 400, 1e-2);
  EXPECT_NEAR(tool->anchoredPosition().y, 0, 1e-2);
  // Afterwards fingers work as ever.
  events.clear();
  Tap(Px(400, 300));
  EXPECT_EQ(events, (Strings{"Other:touch"}));
}

TEST_F(TapToPlace, WhatADragCannotCarryHearsATapAsBefore) {
  Record(Box("Picture", {-300, 0}, {120, 120}));
  GameObject* fixed = Tool("Fixed", {300, 0});
  fixed->GetComponent<CarriedTool>()->draggable = false;
  Tap(Px(-300, 0));
  Tap(Px(300, 0));
  EXPECT_EQ(events, (Strings{"Picture:touch", "Picture:lift", "Fixed:touch", "Fixed:lift"}));
  EXPECT_EQ(input().Picked(), nullptr);
}

TEST_F(TapToPlace, ARealDragWithTheAssistOnIsAsWithout) {
  GameObject* tool = Tool("Tool", {-400, 0});
  Press(Px(-400, 0));
  MoveTo(Px(-300, 0));
  MoveTo(Px(0, 0));
  Release(Px(0, 0));
  EXPECT_EQ(events, (Strings{"Tool:touch", "Tool:begin", "Tool:drag", "Tool:drag", "Tool:end", "Tool:lift"}));
  EXPECT_EQ(tool->anchoredPosition(), (Vec2{0, 0}));
  EXPECT_TRUE(log.Events("assist").empty());
}

// A picked tool that may no longer wait is let go: it hears its lift if it
// still can, and the next touch is an ordinary one.
class PickedToolEnds;

struct EndCase {
  const char* name;
  std::function<void(PickedToolEnds&, GameObject* tool)> end;
  Strings heard;
};

void PrintTo(const EndCase& c, std::ostream* os) { *os << c.name; }

class PickedToolEnds : public TapToPlace, public ::testing::WithParamInterface<EndCase> {
 public:
  using UiFixture::input;
};

TEST_P(PickedToolEnds, AndTheNextTouchIsAnOrdinaryOne) {
  const EndCase& c = GetParam();
  GameObject* tool = Tool("Tool", {-400, 0});
  Tool("Other", {400, 0});
  Tap(Px(-400, 0));
  ASSERT_EQ(input().Picked(), tool);
  c.end(*this, tool);
  Frames(1);
  EXPECT_EQ(input().Picked(), nullptr);
  EXPECT_FALSE(input().IsHeld());
  EXPECT_EQ(events, c.heard);
  events.clear();
  Press(Px(400, 0));
  EXPECT_EQ(events, (Strings{"Other:touch"}));
}

INSTANTIATE_TEST_SUITE_P(
    Ends, PickedToolEnds,
    ::testing::Values(
        EndCase{"ItIsHidden", [](PickedToolEnds&, GameObject* tool) { tool->SetActive(false); }, {"Tool:touch"}},
        EndCase{"ItIsDestroyed", [](PickedToolEnds&, GameObject* tool) { tool->Destroy(); }, {"Tool:touch"}},
        EndCase{"ItMayNoLongerBeCarried",
                [](PickedToolEnds&, GameObject* tool) { tool->GetComponent<CarriedTool>()->draggable = false; },
                {"Tool:touch", "Tool:lift"}},
        EndCase{"TheAssistIsSwitchedOff", [](PickedToolEnds& t, GameObject*) { t.input().tapToPlace = false; },
                {"Tool:touch", "Tool:lift"}},
        EndCase{"TheWindowLosesFocus", [](PickedToolEnds& t, GameObject*) { t.input().Cancel(); },
                {"Tool:touch", "Tool:lift"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TapToPlace, TheDragStandsStillWhileTimeIsStopped) {
  GameObject* tool = Tool("Tool", {-400, 0});
  Tap(Px(-400, 0));
  Tap(Px(400, 0));
  Frames(10);
  const Vec2 paused = tool->anchoredPosition();
  engine.clock().SetTimeScale(0.f);
  Frames(120);
  EXPECT_EQ(tool->anchoredPosition(), paused);
  EXPECT_TRUE(input().IsPlacing());
  engine.clock().SetTimeScale(1.f);
  FramesUntilLetGo();
  EXPECT_NEAR(tool->anchoredPosition().x, 400, 1e-2);
}

TEST_F(TapToPlace, AToolPickedBeforeTheScreenChangesShapeStillGoesUnderTheTap) {
  GameObject* tool = Tool("Tool", {-400, 0});
  Tap(Px(-400, 0) + Vec2{20, 10});  // gripped off its centre
  input().SetScreenSize(3840, 2160);
  Frames(1);
  const Vec2 grip = engine::ScreenPointOf(tool) + Vec2{40, 20};
  const Vec2 to{3000, 1500};
  Tap(to);
  FramesUntilLetGo();
  const Vec2 now = engine::ScreenPointOf(tool) + Vec2{40, 20};
  EXPECT_NEAR(now.x, to.x, 0.05f) << "from " << grip.x;
  EXPECT_NEAR(now.y, to.y, 0.05f);
}

// Time stops (the pause panel opened by the back key, an ad) while the assist
// holds a tool picked or carries it: a finger on a button must still press it,
// or a child could not close the ad or the panel.
class TimeStops : public TapToPlace, public ::testing::WithParamInterface<bool> {};

TEST_P(TimeStops, AndATapOnAButtonStillPressesItAndLetsTheToolGo) {
  const bool carrying = GetParam();
  GameObject* tool = Tool("Tool", {-400, 0});
  GameObject* button = Box("Button", {400, -300}, {150, 150});
  button->AddComponent<engine::Button>()->AddListener([this] { events.push_back("Button:click"); });
  Tap(Px(-400, 0));
  ASSERT_EQ(input().Picked(), tool);
  if (carrying) {
    Tap(Px(400, 300));
    Frames(5);
    ASSERT_TRUE(input().IsPlacing());
  }
  engine.clock().SetTimeScale(0.f);
  Frames(2);
  events.clear();
  Tap(Px(400, -300));
  Frames(2);
  EXPECT_EQ(Count(events, "Button:click"), 1);
  EXPECT_EQ(Count(events, "Tool:lift"), 1);
  EXPECT_EQ(input().Picked(), nullptr);
  EXPECT_FALSE(input().IsPlacing());
  EXPECT_FALSE(input().IsHeld());
}

INSTANTIATE_TEST_SUITE_P(Assist, TimeStops, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "WhileCarried" : "WhilePicked"; });

}  // namespace
