/*
 * Plays fingers against a small UI canvas and checks which object a press reaches, which events
 * follow and when the object is let go. The hit cases build a scene and ask the raycast directly;
 * the other tests press, move and release, and recorders on the objects add entries such as
 * "A:touch" to one shared list that is compared in order. Where position matters, a small drag
 * component moves its object and the result is read back in pixels. Pixel y grows downwards while
 * drag deltas and canvas positions grow upwards, so signs flip between the two. Calls made
 * straight on the input object are followed by a frame before their effect is checked.
 */
#include "engine/pointer_input.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <ostream>

#include "engine/ui_canvas.h"
#include "engine/ui_image.h"
#include "engine/ui_screen.h"
#include "engine/ui_test_support.h"

using engine::GameObject;
using engine::Image;
using engine::Vec2;
using ui_test::Recorder;
using ui_test::UiFixture;

namespace {

using Strings = std::vector<std::string>;

// --- Which object a press lands on --------------------------------------------------------

class HitTest;

// One scene and one question about it: build fills an empty canvas, and the ray at point must find
// the object named by expected.
struct HitCase {
  const char* name;
  std::function<void(HitTest&)> build;
  Vec2 point;  // canvas units from the centre
  const char* expected;  // "" for nothing
};

// gtest finds this by argument-dependent lookup and prints the case name instead of the raw bytes
// of the struct.
void PrintTo(const HitCase& c, std::ostream* os) { *os << c.name; }

// The build functions are free lambdas and not members, so the fixture members they use are made
// public here.
class HitTest : public UiFixture, public ::testing::WithParamInterface<HitCase> {
 public:
  using UiFixture::Box;
  using UiFixture::canvasObject;
  using UiFixture::engine;
  using UiFixture::scene;
};

// Raycast is called without a press, so handlers play no part in the answer. The ray is also
// bounded by the window: at x -1000, past the half width of 960, even an image 5000 units wide is
// not hit.
TEST_P(HitTest, PressLandsOnTheTopmostImageThatTakesTouches) {
  const HitCase& c = GetParam();
  c.build(*this);
  GameObject* hit = input().Raycast(Px(c.point.x, c.point.y));
  // A null hit turns into an empty name, so one comparison serves both the hits and the cases that
  // expect nothing.
  EXPECT_EQ(hit ? hit->name : std::string(), c.expected);
}

// Positive z turns anticlockwise with y up. At 45 degrees the 200 by 20 strip runs through (60,
// 60), about 85 units along its 100-unit half length; turned the wrong way it would run through
// (60, -60) and the case would fail.
const HitCase kHitCases[] = {
    {"LaterSiblingOnTop",
     [](HitTest& t) {
       // A spans x -100 to 100 and B spans -50 to 150, so x 60 lies in both and the later sibling
       // wins.
       t.Box("A", {0, 0}, {200, 200});
       t.Box("B", {50, 0}, {200, 200});
     },
     {60, 0}, "B"},
    {"EarlierSiblingWhereTheLaterDoesNotReach",
     [](HitTest& t) {
       // The same two boxes, but x -90 is left of B's edge at -50, so only A is there to hit.
       t.Box("A", {0, 0}, {200, 200});
       t.Box("B", {50, 0}, {200, 200});
     },
     {-90, 0}, "A"},
    {"ChildOverItsParent",
     [](HitTest& t) {
       GameObject* p = t.Box("P", {0, 0}, {400, 400});
       t.Box("C", {0, 0}, {100, 100}, p);
     },
     {0, 0}, "C"},
    {"LaterSiblingOverAnEarlierSiblingsChild",
     [](HitTest& t) {
       // A1 is deeper in the tree, yet B still wins: a later sibling lies over the whole subtree
       // of an earlier one.
       GameObject* a = t.Box("A", {0, 0}, {200, 200});
       t.Box("A1", {0, 0}, {100, 100}, a);
       t.Box("B", {0, 0}, {200, 200});
     },
     {0, 0}, "B"},
    {"InactiveObjectSkipped",
     [](HitTest& t) {
       t.Box("A", {0, 0}, {200, 200});
       t.Box("B", {0, 0}, {200, 200})->SetActive(false);
     },
     {0, 0}, "A"},
    {"ChildOfInactiveParentSkipped",
     [](HitTest& t) {
       t.Box("A", {0, 0}, {200, 200});
       // Only the parent is switched off below; B1 keeps its own active flag, so the ray has to
       // respect the inherited state.
       GameObject* b = t.Box("B", {0, 0}, {200, 200});
       t.Box("B1", {0, 0}, {200, 200}, b);
       b->SetActive(false);
     },
     {0, 0}, "A"},
    {"RaycastTargetOffSkipped",
     [](HitTest& t) {
       t.Box("A", {0, 0}, {200, 200});
       t.Box("B", {0, 0}, {200, 200})->GetComponent<Image>()->raycastTarget = false;
     },
     {0, 0}, "A"},
    {"DisabledImageSkipped",
     [](HitTest& t) {
       t.Box("A", {0, 0}, {200, 200});
       t.Box("B", {0, 0}, {200, 200})->GetComponent<Image>()->SetEnabled(false);
     },
     {0, 0}, "A"},
    {"RotatedRectInsideAlongItsLength",
     [](HitTest& t) { t.Box("R", {0, 0}, {200, 20})->localEulerAngles.z = 90; },
     {0, 90}, "R"},
    {"RotatedRectOutsideAcrossIt",
     [](HitTest& t) { t.Box("R", {0, 0}, {200, 20})->localEulerAngles.z = 90; },
     {90, 0}, ""},
    {"RotatedFortyFiveDegreesTheRightWayRound",
     [](HitTest& t) { t.Box("R", {0, 0}, {200, 20})->localEulerAngles.z = 45; },
     {60, 60}, "R"},
    {"RotatedByItsParent",
     [](HitTest& t) {
       GameObject* p = t.canvasObject->CreateChild("P");
       // The turn comes from the parent alone. R then reaches 100 units up and down but only 10
       // sideways, so (0, -90) is inside.
       p->localEulerAngles.z = 90;
       t.Box("R", {0, 0}, {200, 20}, p);
     },
     {0, -90}, "R"},
    {"ScaledByItsParentInside",
     [](HitTest& t) {
       GameObject* p = t.canvasObject->CreateChild("P");
       // The 100-unit box reaches 50 units in its own space and 100 on the canvas, so 90 is still
       // inside.
       p->localScale = {2, 2, 1};
       t.Box("C", {0, 0}, {100, 100}, p);
     },
     {90, -90}, "C"},
    {"ScaledByItsParentOutside",
     [](HitTest& t) {
       GameObject* p = t.canvasObject->CreateChild("P");
       // At double scale, 110 canvas units are 55 of the box's own, beyond its half size of 50.
       p->localScale = {2, 2, 1};
       t.Box("C", {0, 0}, {100, 100}, p);
     },
     {110, 0}, ""},
    {"MirroredScaleStillHits",
     [](HitTest& t) { t.Box("M", {0, 0}, {100, 100})->localScale = {-1, 1, 1}; },
     {40, 0}, "M"},
    {"ZeroSizeNeverHit", [](HitTest& t) { t.Box("Z", {0, 0}, {0, 0}); }, {0, 0}, ""},
    {"PersistentSceneAboveTheCurrentOne",
     [](HitTest& t) {
       // Overlay is created before A and still wins, so the order of the scenes decides here and
       // not the order of creation.
       GameObject* overlay = t.scene().CreateObject("Overlay");
       overlay->size = {2, 2};  // world units
       overlay->AddComponent<Image>();
       t.engine.DontDestroyOnLoad(overlay);
       t.Box("A", {0, 0}, {200, 200});
     },
     {0, 0}, "Overlay"},
    {"OutsideTheWindowHitsNothing",
     [](HitTest& t) { t.Box("Huge", {0, 0}, {5000, 5000}); },
     {-1000, 0}, ""},
};

// The case names become part of the test names, for which gtest wants unique names of letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, HitTest, ::testing::ValuesIn(kHitCases),
                         [](const auto& info) { return std::string(info.param.name); });

// --- Capture and bubbling ---------------------------------------------------------------------

class PointerInputTest : public UiFixture {};

// The press alone chooses the target. The single move of 600 pixels yields both begin and drag,
// and B hears nothing although the finger lifts over it. The release is at the last known
// position, so it adds no further drag.
TEST_F(PointerInputTest, TheTouchedObjectKeepsThePointerAfterTheFingerLeavesIt) {
  Record(Box("A", {-300, 0}, {100, 100}));
  Record(Box("B", {300, 0}, {100, 100}));
  Press(Px(-300, 0));
  MoveTo(Px(300, 0));
  Release(Px(300, 0));
  EXPECT_EQ(events, (Strings{"A:touch", "A:begin", "A:drag", "A:end", "A:lift"}));
}

TEST_F(PointerInputTest, AHitOnAnImageWithoutHandlersGoesToTheNearestAncestorThatHasOne) {
  GameObject* holder = Box("Holder", {0, 0}, {300, 300});
  // With its own image out of the raycast, Holder can be reached only by climbing from Label
  // through Middle.
  holder->GetComponent<Image>()->raycastTarget = false;
  Record(holder);
  GameObject* middle = holder->CreateChild("Middle");  // no handler of its own
  Box("Label", {0, 0}, {100, 100}, middle);
  Press(Px(0, 0));
  Release(Px(0, 0));
  EXPECT_EQ(events, (Strings{"Holder:touch", "Holder:lift"}));
}

// The shade is the later sibling and covers the canvas. It takes the hit, finds no handler above
// itself, and the press ends there instead of falling through to Tool.
TEST_F(PointerInputTest, AnImageWithNoHandlerAboveItStillBlocksWhatLiesBeneath) {
  Record(Box("Tool", {0, 0}, {100, 100}));
  Box("DialogShade", {0, 0}, {1920, 1080});
  Press(Px(0, 0));
  Release(Px(0, 0));
  EXPECT_TRUE(events.empty());
}

TEST_F(PointerInputTest, OnlyEnabledComponentsThatWantEventsHearThem) {
  GameObject* a = Box("A", {0, 0}, {100, 100});
  Record(a);
  // A second recorder on the same object, switched off. If it were heard too, the list would hold
  // "A:touch" twice.
  Record(a)->SetEnabled(false);
  Press(Px(0, 0));
  EXPECT_EQ(events, (Strings{"A:touch"}));
}

// --- Drags ---------------------------------------------------------------------------------------

// The standard tool rule: pointer pixels over the scale factor are canvas units.
class DragTool : public engine::Component {
  AC_COMPONENT(DragTool)

 public:
  bool WantsPointerEvents() const override { return true; }
  void OnDrag(const engine::PointerEvent& e) override {
    // The factor is read on each drag because a screen resize can change it while the tool is
    // held. At factor 2, a delta of 30 pixels moves the tool 15 units.
    const float sf = engine::Canvas::Of(gameObject())->scaleFactor();
    gameObject()->SetAnchoredPosition(gameObject()->anchoredPosition() + e.delta / sf);
  }
};

TEST_F(PointerInputTest, AHundredPixelsAtScaleFactorTwoMoveAToolFiftyUnitsAndKeepItUnderTheFinger) {
  // Twice the 1920 by 1080 layout in both directions, which gives the factor of 2 asserted below.
  input().SetScreenSize(3840, 2160);
  ASSERT_FLOAT_EQ(canvas->scaleFactor(), 2.f);
  GameObject* tool = Box("Tool", {0, 0}, {100, 100});
  tool->AddComponent<DragTool>();
  Recorder* rec = Record(tool);

  const Vec2 start = engine::ScreenPointOf(tool);
  EXPECT_NEAR(start.x, 1920, 1e-3);
  EXPECT_NEAR(start.y, 1080, 1e-3);
  Press(start);
  MoveTo(start + Vec2{3, 0});    // within the threshold: no drag yet
  MoveTo(start + Vec2{30, 0});   // the drag begins and carries all 30 pixels
  MoveTo(start + Vec2{100, -100});
  Release(start + Vec2{100, -100});

  EXPECT_EQ(events, (Strings{"Tool:touch", "Tool:begin", "Tool:drag", "Tool:drag", "Tool:end", "Tool:lift"}));
  ASSERT_EQ(rec->drags.size(), 2u);
  // The first delta is counted from the press and not from the last move, so the 3 pixels held
  // back by the threshold are not lost.
  EXPECT_EQ(rec->drags[0], (Vec2{30, 0}));
  // From (30, 0) to (100, -100) is (70, -100) in pixels; the event turns y round to give 100.
  EXPECT_EQ(rec->drags[1], (Vec2{70, 100}));  // y up
  EXPECT_EQ(rec->beginDelta, (Vec2{30, 0}));
  // The two deltas add up to (100, 100) pixels, and divided by 2 that is 50 units on each axis.
  EXPECT_NEAR(tool->anchoredPosition().x, 50, 1e-4);
  EXPECT_NEAR(tool->anchoredPosition().y, 50, 1e-4);
  const Vec2 now = engine::ScreenPointOf(tool);
  EXPECT_NEAR(now.x, start.x + 100, 1e-2);
  // The tool went up, so its pixel y is 100 smaller.
  EXPECT_NEAR(now.y, start.y - 100, 1e-2);
}

TEST_F(PointerInputTest, AToolHeldWhileTheScreenChangesShapeStaysUnderTheFinger) {
  // Pixels mean other canvas units on the new screen; the tool must not
  // drift away from the finger, neither at once nor on the moves after.
  struct Case {
    Vec2 to;
  };
  // One screen narrower in shape than 1920 by 1080, one wider, and one of the same shape at double
  // size.
  for (const Case& c : {Case{{1024, 768}}, Case{{2340, 1080}}, Case{{3840, 2160}}}) {
    SCOPED_TRACE(std::to_string(c.to.x) + "x" + std::to_string(c.to.y));
    // The round before left its own screen size behind, so each one starts again from the same
    // layout.
    input().SetScreenSize(1920, 1080);
    GameObject* tool = Box("Tool", {0, 0}, {100, 100});
    tool->AddComponent<DragTool>();
    const Vec2 start = engine::ScreenPointOf(tool);
    const Vec2 grip{20, 10};  // the finger holds the tool off its centre
    Press(start + grip);
    MoveTo(start + grip + Vec2{200, 0});
    input().SetScreenSize(c.to.x, c.to.y);
    // No move is sent here: one frame after the resize, the tool must already be back under the
    // resting finger.
    Frames(1);
    EXPECT_TRUE(input().IsDragging());
    const Vec2 finger = start + grip + Vec2{200, 0};
    Vec2 at = engine::ScreenPointOf(tool);
    // Finger minus tool centre must still be the grip of (20, 10) pixels, whatever the new scale
    // factor is.
    EXPECT_NEAR(finger.x - at.x, grip.x, 0.05f);
    EXPECT_NEAR(finger.y - at.y, grip.y, 0.05f);
    MoveTo(finger + Vec2{-50, 40});
    at = engine::ScreenPointOf(tool);
    EXPECT_NEAR(finger.x - 50 - at.x, grip.x, 0.05f);
    EXPECT_NEAR(finger.y + 40 - at.y, grip.y, 0.05f);
    Release(finger + Vec2{-50, 40});
    EXPECT_FALSE(input().IsHeld());
    // The old tool has to be gone before the next round, or two tools would lie at the centre.
    tool->Destroy();
    Frames(1);
  }
}

TEST_F(PointerInputTest, ADragBeginsOnlyPastTenPixelsFromThePress) {
  struct Case {
    Vec2 by;
    bool drags;
  };
  // The threshold is a straight-line distance and exactly 10 does not pass it. (7, 7) is about 9.9
  // pixels and stays a tap; (8, 8) is about 11.3 and drags, although neither axis alone exceeds
  // 10.
  const Case cases[] = {
      {{10, 0}, false}, {{0, -10}, false}, {{7, 7}, false},
      {{10.5f, 0}, true}, {{8, 8}, true}, {{0, 400}, true},
  };
  Record(Box("A", {0, 0}, {1000, 1000}));
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "move by " << c.by.x << ", " << c.by.y);
    events.clear();
    Press(Px(0, 0));
    MoveTo(Px(0, 0) + c.by);
    const bool began = std::find(events.begin(), events.end(), "A:begin") != events.end();
    EXPECT_EQ(began, c.drags);
    EXPECT_EQ(input().IsDragging(), c.drags);
    // Without this release the finger would still be held when the next case presses.
    Release(Px(0, 0) + c.by);
  }
}

// The release brings 30 pixels that no move reported, from 50 to 80. They go out as a last drag
// before end and lift, so a dragged object finishes where the finger left the screen.
TEST_F(PointerInputTest, AReleaseAwayFromTheLastMoveDragsThereBeforeLetting) {
  Recorder* rec = Record(Box("A", {0, 0}, {100, 100}));
  Press(Px(0, 0));
  MoveTo(Px(50, 0));
  Release(Px(80, 0));
  EXPECT_EQ(events, (Strings{"A:touch", "A:begin", "A:drag", "A:drag", "A:end", "A:lift"}));
  ASSERT_EQ(rec->drags.size(), 2u);
  EXPECT_EQ(rec->drags[1], (Vec2{30, 0}));
  EXPECT_EQ(rec->liftAt, Px(80, 0));
}

// The release is 5 pixels from the press, under the threshold, so the catch-up movement of a
// release does not start a drag either.
TEST_F(PointerInputTest, ATapWithoutMovementNeverDrags) {
  Record(Box("A", {0, 0}, {100, 100}));
  Press(Px(0, 0));
  Release(Px(5, 0));
  EXPECT_EQ(events, (Strings{"A:touch", "A:lift"}));
}

// --- Fingers and focus ---------------------------------------------------------------------------

TEST_F(PointerInputTest, OnlyTheFirstFingerCountsUntilItLifts) {
  Record(Box("A", {-300, 0}, {100, 100}));
  Record(Box("B", {300, 0}, {100, 100}));
  Press(Px(-300, 0), 0);
  Press(Px(300, 0), 1);
  MoveTo(Px(0, 200), 1);
  Release(Px(0, 200), 1);
  // Finger 1 pressed on B, moved and lifted, and none of it was heard while finger 0 led.
  EXPECT_EQ(events, (Strings{"A:touch"}));
  Release(Px(-300, 0), 0);
  // The second finger's id is now free to lead.
  Press(Px(300, 0), 1);
  Release(Px(300, 0), 1);
  EXPECT_EQ(events, (Strings{"A:touch", "A:lift", "B:touch", "B:lift"}));
}

TEST_F(PointerInputTest, AnObjectHeldByTwoFingersIsLetGoOnlyWhenTheLastLifts) {
  // Finger 0 holds A, finger 1 touches down too; then the lifts, in order.
  struct Case {
    const char* name;
    Vec2 second;       // where finger 1 touches down, canvas units
    int firstToLift;   // the other lifts one frame later
    Strings afterFirstLift, atTheEnd;
  };
  // Only a second finger on the object already held keeps it held. On B or on empty space it
  // changes nothing: A is lifted as soon as finger 0 goes, and B is not touched later on.
  const Case cases[] = {
      {"both on A, the first lifts first", {20, 0}, 0, {"A:touch"}, {"A:touch", "A:lift"}},
      {"both on A, the second lifts first", {20, 0}, 1, {"A:touch"}, {"A:touch", "A:lift"}},
      {"the second on B", {300, 0}, 0, {"A:touch", "A:lift"}, {"A:touch", "A:lift"}},
      {"the second on empty space", {0, 300}, 0, {"A:touch", "A:lift"}, {"A:touch", "A:lift"}},
  };
  Record(Box("A", {0, 0}, {100, 100}));
  Record(Box("B", {300, 0}, {100, 100}));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    events.clear();
    Press(Px(0, 0), 0);
    Press(Px(c.second.x, c.second.y), 1);
    // Indexed by finger id, so each finger lifts where it went down. With firstToLift 0, other is
    // 1, and the reverse.
    const Vec2 at[] = {Px(0, 0), Px(c.second.x, c.second.y)};
    const int other = 1 - c.firstToLift;
    Release(at[c.firstToLift], c.firstToLift);
    EXPECT_EQ(events, c.afterFirstLift);
    Release(at[other], other);
    EXPECT_EQ(events, c.atTheEnd);
    EXPECT_FALSE(input().IsHeld());
  }
}

TEST_F(PointerInputTest, ADraggedToolHandedToTheOtherFingerFollowsIt) {
  GameObject* tool = Box("Tool", {0, 0}, {100, 100});
  tool->AddComponent<DragTool>();
  const Vec2 start = engine::ScreenPointOf(tool);
  Press(start, 0);
  Press(start + Vec2{30, 0}, 1);
  // Screen y grows downwards, so the tool is now 100 pixels below its start while finger 1 rests
  // at (30, 0) from it.
  MoveTo(start + Vec2{0, 100}, 0);  // the tool goes with the first finger
  Release(start + Vec2{0, 100}, 0);
  // The handover carries the drag on instead of ending it.
  EXPECT_TRUE(input().IsDragging());
  // The move is counted from where finger 1 was resting, so the tool goes 60 pixels left of its
  // start and keeps the 100 down. It does not jump to the new finger.
  MoveTo(start + Vec2{30, 0} + Vec2{-60, 0}, 1);
  const Vec2 now = engine::ScreenPointOf(tool);
  EXPECT_NEAR(now.x, start.x - 60, 0.05f);
  EXPECT_NEAR(now.y, start.y + 100, 0.05f);
  Release(start + Vec2{-30, 0}, 1);
  EXPECT_FALSE(input().IsHeld());
}

TEST_F(PointerInputTest, AFingerOnEmptySpaceStillHoldsThePointer) {
  Record(Box("A", {300, 0}, {100, 100}));
  Press(Px(-300, 0), 0);
  // Finger 0 hit nothing but still leads, so this press on A goes unheard.
  Press(Px(300, 0), 1);
  EXPECT_TRUE(events.empty());
  EXPECT_TRUE(input().IsHeld());
}

TEST_F(PointerInputTest, LosingFocusEndsTheDragAndLifts) {
  Record(Box("A", {0, 0}, {100, 100}));
  input().Cancel();  // nothing held: nothing happens
  Frames(1);
  Press(Px(0, 0));
  MoveTo(Px(50, 0));
  input().Cancel();
  Frames(1);
  EXPECT_EQ(events, (Strings{"A:touch", "A:begin", "A:drag", "A:end", "A:lift"}));
  EXPECT_FALSE(input().IsHeld());
  events.clear();
  Release(Px(50, 0));  // the late release of the cancelled finger is ignored
  Press(Px(0, 0));
  input().Cancel();
  Frames(1);
  // Cancelled before a drag began, so there is a lift but no end.
  EXPECT_EQ(events, (Strings{"A:touch", "A:lift"}));
}

// --- Targets that go away mid-drag ----------------------------------------------------------------

TEST_F(PointerInputTest, ADestroyedToolHearsNothingMoreAndTheNextPressWorks) {
  GameObject* tool = Box("Tool", {0, 0}, {100, 100});
  Record(tool);
  Record(Box("Other", {300, 0}, {100, 100}));
  Press(Px(0, 0));
  MoveTo(Px(50, 0));
  tool->Destroy();
  // The tool is destroyed but its memory is still there; the move after the next frame covers the
  // time when it is freed. Neither may reach it, and no end or lift is sent.
  MoveTo(Px(80, 0));
  Frames(1);  // the tool's memory is freed at the end of a frame
  MoveTo(Px(120, 0));
  Release(Px(120, 0));
  EXPECT_EQ(events, (Strings{"Tool:touch", "Tool:begin", "Tool:drag"}));
  EXPECT_EQ(input().Captured(), nullptr);
  Press(Px(300, 0));
  EXPECT_EQ(events.back(), "Other:touch");
}

TEST_F(PointerInputTest, AToolHiddenMidDragHearsNothingMoreEvenWhenShownAgain) {
  GameObject* tool = Box("Tool", {0, 0}, {100, 100});
  Record(tool);
  Press(Px(0, 0));
  MoveTo(Px(50, 0));
  tool->SetActive(false);
  // A move while the tool is hidden. The ones after it show that becoming active again does not
  // give the tool its capture back.
  MoveTo(Px(80, 0));
  tool->SetActive(true);
  MoveTo(Px(120, 0));
  Release(Px(120, 0));
  EXPECT_EQ(events, (Strings{"Tool:touch", "Tool:begin", "Tool:drag"}));
}

TEST_F(PointerInputTest, AHandlerThatDestroysItsObjectDuringTheTouchStopsTheRest) {
  // Destroys its object from inside the event delivery, while another component is still waiting
  // for the same touch.
  struct SelfDestroyer : engine::Component {
    bool WantsPointerEvents() const override { return true; }
    void OnTouch(const engine::PointerEvent&) override { gameObject()->Destroy(); }
  };
  GameObject* a = Box("A", {0, 0}, {100, 100});
  a->AddComponent<SelfDestroyer>();
  // Added second, so it stands behind the destroyer in line for the touch and must be skipped once
  // the object is destroyed.
  Record(a);
  Press(Px(0, 0));
  Release(Px(0, 0));
  EXPECT_TRUE(events.empty());
}

// --- Bad input ---------------------------------------------------------------------------------------

TEST_F(PointerInputTest, PositionsThatAreNotNumbersAreDroppedWithALogLine) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  Recorder* rec = Record(Box("A", {0, 0}, {100, 100}));
  // One bad coordinate is enough to drop the press; y is an ordinary number here.
  input().Press(0, nan, 500);
  Frames(1);
  EXPECT_FALSE(input().IsHeld());
  EXPECT_TRUE(log.HasLine("PointerInput: dropping a press"));

  Press(Px(0, 0));
  MoveTo(Px(50, 0));
  input().Move(0, inf, 0);
  Frames(1);
  EXPECT_TRUE(log.HasLine("PointerInput: dropping a move"));
  // A release without a position still lifts, where the finger was last seen.
  input().Release(0, nan, nan);
  Frames(1);
  EXPECT_EQ(events, (Strings{"A:touch", "A:begin", "A:drag", "A:end", "A:lift"}));
  // The last good position, since neither the infinite move nor the release without numbers
  // replaced it.
  EXPECT_EQ(rec->liftAt, Px(50, 0));
  EXPECT_FALSE(input().IsHeld());
}

TEST_F(PointerInputTest, AFingerDraggedOutOfTheWindowKeepsDragging) {
  Recorder* rec = Record(Box("A", {0, 0}, {100, 100}));
  Press(Px(0, 0));
  MoveTo({-200, 540});
  Release({-200, 540});
  EXPECT_EQ(events, (Strings{"A:touch", "A:begin", "A:drag", "A:end", "A:lift"}));
  // The centre is at pixel x 960, so going to -200 gives -1160. The position is not clamped to the
  // window edge.
  EXPECT_EQ(rec->drags.at(0), (Vec2{-1160, 0}));
}

// NaN marks the missing object because any ordinary number, zero included, could be a real place
// on the screen.
TEST_F(PointerInputTest, ScreenPointOfAMissingObjectIsNotANumber) {
  const Vec2 p = engine::ScreenPointOf(nullptr);
  EXPECT_TRUE(std::isnan(p.x));
  EXPECT_TRUE(log.HasLine("ScreenPointOf"));
}

}  // namespace
