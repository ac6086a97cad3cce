/*
 * Drives a button with simulated fingers and checks when its listeners run and how it is tinted.
 * The fixture puts one button with a child label on the test canvas and counts its clicks. Points
 * are given in canvas units and turned into pixels, and each finger action runs one frame, so a
 * change made between two actions is in place before the lift is handled.
 */
#include "engine/ui_button.h"

#include <gtest/gtest.h>

#include "engine/ui_test_support.h"

using engine::Button;
using engine::Color;
using engine::GameObject;
using engine::Vec2;
using ui_test::UiFixture;

namespace {

class ButtonTest : public UiFixture {
 protected:
  ButtonTest() {
    face = Box("PlayBtn", {0, 0}, {200, 100});
    button = face->AddComponent<Button>();
    button->AddListener([this] {
      ++clicks;
      events.push_back("PlayBtn:click");
    });
    // The label lies over the middle of the face, so a press at the centre meets the child first
    // and must still reach the button above it.
    Box("Label", {0, 0}, {100, 50}, face);
  }
  GameObject* face = nullptr;
  Button* button = nullptr;
  int clicks = 0;
};

TEST_F(ButtonTest, ClicksOnlyWhenLiftedOverItWhileInteractable) {
  struct Case {
    const char* name;
    bool interactable;
    Vec2 press, via, release;  // canvas units; `via` is a move in between
    int clicks;
  };
  // The face spans 100 units either side of the centre and 50 up and down, so {95, -45} is just
  // inside a corner and x = 300 is well outside.
  const Case cases[] = {
      {"tap", true, {0, 0}, {0, 0}, {0, 0}, 1},
      {"tap on the label", true, {10, 5}, {10, 5}, {10, 5}, 1},
      {"tap at the face's edge", true, {95, -45}, {95, -45}, {95, -45}, 1},
      {"lifted outside", true, {0, 0}, {0, 0}, {300, 0}, 0},
      {"dragged out and back", true, {0, 0}, {300, 200}, {20, 0}, 1},
      {"pressed beside it, lifted on it", true, {300, 0}, {300, 0}, {0, 0}, 0},
      {"not interactable", false, {0, 0}, {0, 0}, {0, 0}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    clicks = 0;
    button->interactable = c.interactable;
    Press(Px(c.press.x, c.press.y));
    MoveTo(Px(c.via.x, c.via.y));
    Release(Px(c.release.x, c.release.y));
    EXPECT_EQ(clicks, c.clicks);
  }
}

TEST_F(ButtonTest, OnReleaseEndDragThenLiftThenClick) {
  // The recorder and the click listener append to the same list, which is what makes their
  // relative order visible.
  Record(face);
  Press(Px(0, 0));
  MoveTo(Px(40, 0));
  Release(Px(40, 0));
  EXPECT_EQ(events, (std::vector<std::string>{"PlayBtn:touch", "PlayBtn:begin", "PlayBtn:drag", "PlayBtn:end",
                                              "PlayBtn:lift", "PlayBtn:click"}));
}

TEST_F(ButtonTest, NoClickWhenSomethingCoversItBeforeTheLift) {
  Press(Px(0, 0));
  // The panel fills the canvas while the finger is still down, so the lift lands on it and not on
  // the face.
  Box("PausePanel", {0, 0}, {1920, 1080});
  Release(Px(0, 0));
  EXPECT_EQ(clicks, 0);
}

TEST_F(ButtonTest, NoClickWhenItTurnsUninteractableOrHiddenDuringThePress) {
  Press(Px(0, 0));
  button->interactable = false;
  Release(Px(0, 0));
  button->interactable = true;
  Press(Px(0, 0));
  face->SetActive(false);
  Frames(1);
  // Shown and interactable again by the time of the lift, so only the hidden frame in between can
  // stop this click.
  face->SetActive(true);
  Release(Px(0, 0));
  EXPECT_EQ(clicks, 0);
}

TEST_F(ButtonTest, LosingFocusNeverClicks) {
  Press(Px(0, 0));
  input().Cancel();
  Frames(1);
  EXPECT_EQ(clicks, 0);
  EXPECT_FALSE(button->isPressed());
}

TEST_F(ButtonTest, AListenerThatDestroysTheButtonLetsTheOthersRun) {
  // Drops the fixture's own listener, leaving the destroying one ahead of the counter.
  button->RemoveAllListeners();
  int later = 0;
  button->AddListener([this] { face->Destroy(); });
  button->AddListener([&] { ++later; });
  Press(Px(0, 0));
  Release(Px(0, 0));
  Frames(1);
  EXPECT_EQ(later, 1);
  // A second tap on the same spot finds no button any more, so the count stays at 1.
  Press(Px(0, 0));
  Release(Px(0, 0));
  EXPECT_EQ(later, 1);
}

TEST_F(ButtonTest, ADimmedButtonDimsItsWholeFace) {
  GameObject* label = face->Find("Label");
  EXPECT_EQ(engine::ButtonTint(label), (Color{1, 1, 1, 1}));
  Press(Px(0, 0));
  EXPECT_TRUE(button->isPressed());
  EXPECT_LT(engine::ButtonTint(label).r, 1.f);
  EXPECT_FLOAT_EQ(engine::ButtonTint(label).a, 1.f);
  Release(Px(0, 0));
  EXPECT_FALSE(button->isPressed());

  // Pressing darkens the colour and keeps alpha at 1, while being uninteractable also halves the
  // alpha; the label gets the same tint as the face.
  button->interactable = false;
  const Color dim = button->DisplayColorMultiplier();
  EXPECT_FLOAT_EQ(dim.a, 0.5f);
  EXPECT_LT(dim.r, 1.f);
  EXPECT_EQ(engine::ButtonTint(label), dim);
  Press(Px(0, 0));  // an uninteractable button never looks pressed
  EXPECT_FALSE(button->isPressed());
  Release(Px(0, 0));
}

}  // namespace
