// The standard tool behaviour, checked on every tool class of the boy's room
// through real pointer input.
#include <gtest/gtest.h>

#include <cctype>

#include "game/hospital/boy_room_rig.h"
#include "game/interaction/home_flight.h"

namespace {

using boy_rig::Rig;
using boy_rig::ToolCase;
using engine::Vec2;

class BoyToolStandard : public Rig, public ::testing::WithParamInterface<ToolCase> {
 protected:
  void SetUp() override { Add(GetParam()); }

  // Holds the tool over its target until it has done what it came for; the
  // cotton bud has to rub the whole wound clean first.
  void BringToTargetUntilMatched() {
    CarryToTarget();
    for (int i = 0; i < 240 && component->is_dragable; ++i) Frames(1);
    ASSERT_FALSE(component->is_dragable) << GetParam().className << " never matched";
  }
};

TEST_P(BoyToolStandard, TouchStopsTheHintBringsTheHolderForwardAndShocksTheBoy) {
  hint->SetOn(true);
  Frames(10);
  ASSERT_NE(tool->localScale.x, 1.f) << "the pulse should be under way";
  ASSERT_NE(holder->SiblingIndex(), static_cast<int>(canvasObject->ChildCount()) - 1);

  PressTool();

  EXPECT_FALSE(hint->isOn());
  EXPECT_FLOAT_EQ(tool->localScale.x, 1.f);
  EXPECT_EQ(holder->SiblingIndex(), static_cast<int>(canvasObject->ChildCount()) - 1);
  EXPECT_EQ(SoundCount("pickup", "play"), 1);
  EXPECT_EQ(Face(), "face_boy_shocked.svg");
}

TEST_P(BoyToolStandard, DragMovesByPixelsOverTheScaleFactor) {
  input().SetScreenSize(3840, 2160);
  ASSERT_FLOAT_EQ(canvas->scaleFactor(), 2.f);
  PressTool();
  MoveTo(finger + Vec2{100, 0}, 4);
  EXPECT_NEAR(tool->anchoredPosition().x, 50.f, 1e-3f);
  EXPECT_NEAR(tool->anchoredPosition().y, 0.f, 1e-3f);
  MoveTo(finger + Vec2{0, -60}, 3);  // up on the screen
  EXPECT_NEAR(tool->anchoredPosition().y, 30.f, 1e-3f);
}

TEST_P(BoyToolStandard, LiftAwayFromTheTargetFliesBackIntoTheHolder) {
  holder->localScale = {1.13f, 1.13f, 1};  // caught mid-bounce
  PressTool();
  MoveTo(finger + Vec2{250, -150});
  ASSERT_NE(tool->anchoredPosition(), (Vec2{0, 0}));
  Release();

  EXPECT_NE(tool->anchoredPosition(), (Vec2{0, 0})) << "on its way";
  Seconds(game::HomeFlight::kSeconds);
  EXPECT_EQ(tool->anchoredPosition(), (Vec2{0, 0}));
  EXPECT_EQ(holder->localScale, (engine::Vec3{1, 1, 1}));
  EXPECT_TRUE(hint->isOn());
  EXPECT_TRUE(component->is_dragable);
  EXPECT_FALSE(component->hasMatched());
}

// A drop that does nothing is never silent; a little nudge in the holder stays quiet.
TEST_P(BoyToolStandard, LetGoAwayFromTheTargetItSaysSoWithASoftSound) {
  sfx->wrong_drag_sound = {Clip("wrongDragSound", 0.3f)};
  auto softSounds = [&] {
    int n = 0;
    for (const auto& e : log.Events("sound")) n += e["clip"] == "wrongDragSound" && e["action"] == "play";
    return n;
  };
  PressTool();
  MoveTo(finger + Vec2{10, 0});
  Release();
  EXPECT_EQ(softSounds(), 0);
  PressTool();
  MoveTo(finger + Vec2{250, -150});
  Release();
  EXPECT_EQ(softSounds(), 1);
  Seconds(game::HomeFlight::kSeconds);
  EXPECT_EQ(tool->anchoredPosition(), (Vec2{0, 0}));
}

// The syringe arrives when the finger lets go over the arm, even with its
// needle (here an area well off to the side of the finger) not over it yet;
// every other tool waits for its own area.
TEST_P(BoyToolStandard, OnlyTheSyringeArrivesWhereTheFingerLetsGo) {
  auto* own = tool->GetComponent<engine::TriggerArea>();
  own->sizeOverride = {20, 20};
  own->offset = {-200, 0};
  PressTool();
  MoveTo(engine::ScreenPointOf(area));
  ASSERT_TRUE(component->is_dragable) << "its own area is not over the target";
  Release();
  const bool underFinger = GetParam().kind == boy_rig::Kind::Injection;
  EXPECT_EQ(component->hasMatched(), underFinger);
  EXPECT_EQ(component->is_dragable, !underFinger);
}

TEST_P(BoyToolStandard, AnAreaWhoseNameDiffersOnlyInCaseIsNotTheTarget) {
  // Re-dress the rig with a target named in the wrong case.
  std::string wrong = GetParam().targetName;
  for (char& ch : wrong) ch = std::isupper(static_cast<unsigned char>(ch)) ? std::tolower(ch) : std::toupper(ch);
  area->name = wrong;

  CarryToTarget();
  Frames(120);

  EXPECT_TRUE(component->is_dragable);
  EXPECT_FALSE(component->hasMatched());
  EXPECT_TRUE(log.Events("tool-match").empty());
  if (auto* img = area->GetComponent<engine::Image>()) {
    EXPECT_FLOAT_EQ(img->color.a, 1.f);
  }
  Release();
  Seconds(game::HomeFlight::kSeconds);
  EXPECT_EQ(tool->anchoredPosition(), (Vec2{0, 0}));
}

TEST_P(BoyToolStandard, AfterAMatchTouchDragAndLiftChangeNothing) {
  BringToTargetUntilMatched();
  EXPECT_FALSE(hint->isOn());
  EXPECT_FALSE(tool->GetComponent<engine::Image>()->raycastTarget);
  ASSERT_EQ(log.Events("tool-match").size(), 1u);
  EXPECT_EQ(log.Events("tool-match")[0]["tool"], GetParam().className);

  // Freeze the tool's own sequence so only the finger could move anything.
  engine.clock().SetTimeScale(0.f);
  const engine::Vec3 at = tool->localPosition;
  const engine::Vec3 holderScale = holder->localScale;
  const int holderIndex = holder->SiblingIndex();
  const std::string face = Face();
  const int pickups = SoundCount("pickup", "play");

  MoveTo(finger + Vec2{200, 120});  // the finger that made the match goes on
  Release();
  PressTool();
  MoveTo(finger + Vec2{-150, 80});
  Release();
  // And the hooks themselves, as if a touch did reach the tool.
  const engine::PointerEvent e{.position = finger, .delta = {40, 40}, .pressPosition = finger};
  component->OnTouch(e);
  component->OnDrag(e);
  component->OnLift(e);

  EXPECT_EQ(tool->localPosition, at);
  EXPECT_EQ(holder->localScale, holderScale);
  EXPECT_EQ(holder->SiblingIndex(), holderIndex);
  EXPECT_EQ(Face(), face);
  EXPECT_EQ(SoundCount("pickup", "play"), pickups);
  EXPECT_FALSE(hint->isOn());
  EXPECT_FALSE(component->is_dragable);
}

INSTANTIATE_TEST_SUITE_P(EveryTool, BoyToolStandard, ::testing::ValuesIn(boy_rig::ToolCases()), boy_rig::CaseName);

}  // namespace
