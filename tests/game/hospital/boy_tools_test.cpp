// What each tool of the boy's room does beyond the standard tool.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/hospital/boy_room_rig.h"

namespace {

using boy_rig::Kind;
using boy_rig::Rig;
using engine::GameObject;
using engine::Vec2;

// Follows each tool from the moment it matches to the completion it reports to the room. A test
// adds its tool by kind, brings it to the target, then runs frames to times counted from the first
// tool-match event and looks at the scene just before or after a step is due; completions are
// checked more tightly, from the times in the log. SinceMatch stays at 0 until a match is logged,
// so RunUntilSinceMatch would never return without one, and each test that uses it first asserts
// that the tool can no longer be dragged.
const boy_rig::ToolCase& CaseOf(Kind kind) {
  for (const auto& c : boy_rig::ToolCases())
    if (c.kind == kind) return c;
  return boy_rig::ToolCases().front();
}

class BoyTools : public Rig {
 protected:
  // Counts over the whole log so far, so a result of 0 means the step has not been reported yet.
  int Completions(const std::string& step) {
    int n = 0;
    for (const auto& e : log.Events("treatment"))
      if (e["step"] == step) ++n;
    return n;
  }
};

TEST_F(BoyTools, InjectionLetGoEarlySwapsBackAndShowsTheDragHandAgain) {
  Add(CaseOf(Kind::Injection));
  // The cast holds because Add built an Injection_Boy for this kind; the rig keeps it only as a
  // base pointer.
  auto* inj = static_cast<game::Injection_Boy*>(component);
  PressTool();
  EXPECT_TRUE(inj->selectedForm->activeSelf());
  EXPECT_FALSE(inj->deselectedForm->activeSelf());
  EXPECT_TRUE(pointInd->activeSelf());
  EXPECT_FALSE(dragInd->activeSelf());
  EXPECT_EQ(Face(), "face_boy_shocked.svg");

  // The holder sits at (-700, -380), so this carries the syringe to about (-400, -280). The target
  // is centred on (300, 150) and 180 wide, so its left edge is at 210, far out of reach.
  MoveTo(finger + Vec2{300, -100});  // nowhere near the arm
  Release();
  EXPECT_EQ(Face(), "face_boy_sad.svg");
  EXPECT_FALSE(inj->selectedForm->activeSelf());
  EXPECT_TRUE(inj->deselectedForm->activeSelf());
  EXPECT_FALSE(pointInd->activeSelf());
  EXPECT_TRUE(dragInd->activeSelf());

  // A second press must swap everything again, which shows that the early release left the tool
  // usable.
  PressTool();
  EXPECT_TRUE(pointInd->activeSelf());
  EXPECT_FALSE(dragInd->activeSelf());
}

TEST_F(BoyTools, InjectionWaitsGoesInPushesAndComesBack) {
  Add(CaseOf(Kind::Injection));
  // The children are found by order: the rig creates the waiting place first and the needle-in
  // place second.
  GameObject* wait = area->Child(0);
  GameObject* in = area->Child(1);
  CarryToTarget();
  ASSERT_FALSE(component->is_dragable);
  EXPECT_EQ(component->target.Get(), area);
  EXPECT_FALSE(pointInd->activeSelf());
  EXPECT_FALSE(dragInd->activeSelf());
  EXPECT_TRUE(area->GetComponent<engine::TriggerArea>()->enabled()) << "the injection leaves the triggers on";
  EXPECT_EQ(Face(), "face_boy_sad.svg");

  // The needle waits above the arm for the first quarter second...
  std::vector<Vec2> path;
  while (SinceMatch() < 0.25) {
    Frames(1);
    path.push_back(tool->Position().xy());
  }
  // Only the last sample counts, taken in the first frame at or past 0.25 s, so its tolerance is
  // wider than the one used once the needle is in.
  EXPECT_NEAR(path.back().x, wait->Position().x, 2e-2f);
  RunUntilSinceMatch(0.52);
  EXPECT_NEAR(tool->Position().x, in->Position().x, 1e-4f);  // ...then is in
  EXPECT_EQ(SoundCount("injectionSound", "play"), 0);
  RunUntilSinceMatch(0.57);
  EXPECT_EQ(SoundCount("injectionSound", "play"), 1);
  EXPECT_TRUE(plunger->GetComponent<engine::AnimationController>()->enabled());
  RunUntilSinceMatch(2.32);
  EXPECT_EQ(tool->anchoredPosition(), (Vec2{0, 0}));
  // The syringe is back in its holder before the room is told: home by 2.32 s, completion at 2.55
  // s.
  EXPECT_EQ(Completions("InjectionCompleted"), 0);
  RunUntilSinceMatch(2.57);
  EXPECT_NEAR(CompletionAfterMatch("InjectionCompleted"), 2.55, 1e-4);
  EXPECT_TRUE(static_cast<game::Injection_Boy*>(component)->selectedForm->activeSelf());
}

TEST_F(BoyTools, ThermometerCountsFrom36To98AndStartsTheClockFor7) {
  Add(CaseOf(Kind::Thermometer));
  auto* text = static_cast<game::Thermometer_Boy*>(component)->text.Get();
  CarryToTarget();
  ASSERT_FALSE(component->is_dragable);
  RunUntilSinceMatch(0.5);
  GameObject* place = area->Child(0);
  EXPECT_NEAR(tool->Position().x, place->Position().x, 1e-3f);
  EXPECT_EQ(tool->localScale, place->localScale);
  EXPECT_NEAR(tool->EulerAngles().z, 20.f, 1e-3f);

  std::vector<std::string> shown;
  // The eight-second limit only keeps a stuck count from looping for good; the completion at 7.3 s
  // normally ends the loop.
  for (int i = 0; i < 60 * 8 && Completions("ThermometerCompleted") == 0; ++i) {
    Frames(1);
    // Stores a reading only when it changes, so a number shown for several frames is listed once.
    if (shown.empty() || shown.back() != text->text) shown.push_back(text->text);
  }
  ASSERT_FALSE(shown.empty());
  // The text starts out empty, and that blank may be caught before the first number.
  if (shown.front().empty()) shown.erase(shown.begin());
  // 36 to 98 with both ends included is 98 - 36 + 1 = 63 readings, so a skipped or repeated number
  // fails here.
  ASSERT_EQ(shown.size(), 63u);
  EXPECT_EQ(shown.front(), "36");
  EXPECT_EQ(shown.back(), "98");
  EXPECT_FLOAT_EQ(timer->timerInterval, 7.f);
  EXPECT_NEAR(CompletionAfterMatch("ThermometerCompleted"), 7.3, 1e-4);
  EXPECT_EQ(Face(), "face_boy_sad.svg");
  EXPECT_EQ(tool->anchoredPosition(), (Vec2{0, 0}));
  EXPECT_EQ(tool->localScale, place->localScale) << "its scale stays";
}

TEST_F(BoyTools, IcePackCoolsWithTheBoyHappyWhileTheClockRuns) {
  Add(CaseOf(Kind::IcePack));
  auto* par = static_cast<game::IcePack_Boy*>(component)->par.Get();
  CarryToTarget();
  ASSERT_FALSE(component->is_dragable);
  // Unlike the injection, the ice pack shuts both triggers when it matches.
  EXPECT_FALSE(area->GetComponent<engine::TriggerArea>()->enabled());
  EXPECT_FALSE(tool->GetComponent<engine::TriggerArea>()->enabled());
  EXPECT_FALSE(indicator->activeSelf());
  RunUntilSinceMatch(0.52);
  EXPECT_EQ(Face(), "face_boy_happy.svg");
  EXPECT_TRUE(par->isEmitting());
  EXPECT_FLOAT_EQ(timer->timerInterval, 3.f);
  RunUntilSinceMatch(3.52);
  // The snow starts by 0.52 s and the clock runs for 3, so it has stopped by 3.52 s. The boy stays
  // happy for the last half second, until the completion at 4.0 s.
  EXPECT_FALSE(par->isEmitting());
  EXPECT_EQ(Face(), "face_boy_happy.svg");
  RunUntilSinceMatch(4.02);
  EXPECT_EQ(Face(), "face_boy_sad.svg");
  EXPECT_NEAR(CompletionAfterMatch("IcePackCompleted"), 4.0, 1e-4);
}

TEST_F(BoyTools, CottonBudCleansAFullyOpaqueWoundOnThe91stReport) {
  Add(CaseOf(Kind::CottonBud));
  auto* dirt = area->GetComponent<engine::Image>();
  auto* areaTrigger = area->GetComponent<engine::TriggerArea>();
  auto* bud = static_cast<game::CottonBudDrag_Boy*>(component);
  // Calls the overlap hook directly, so the count of reports is exact and doesn't depend on frames
  // or finger movement.
  for (int i = 0; i < 90; ++i) bud->OnOverlapStay(*areaTrigger);
  // Each report takes about 0.01 off the dirt. Ninety of them should leave 0.1, but float rounding
  // leaves 0.1000007, just above the limit, so one more report is needed. Changing how the alpha
  // is subtracted can shift this count.
  EXPECT_NEAR(dirt->color.a, 0.1000007f, 1e-7f);
  EXPECT_GT(dirt->color.a, 0.1f);
  EXPECT_TRUE(bud->is_dragable);
  EXPECT_TRUE(areaTrigger->enabled());
  EXPECT_NEAR(bud->redCotton->color.a, 0.9f, 1e-4f);

  bud->OnOverlapStay(*areaTrigger);
  // The last report clears the dirt to exactly 0 and doesn't leave the 0.09 that plain subtraction
  // would give.
  EXPECT_EQ(dirt->color.a, 0.f);
  EXPECT_FALSE(areaTrigger->enabled());
  EXPECT_FALSE(bud->is_dragable);
  EXPECT_FALSE(tool->GetComponent<engine::TriggerArea>()->enabled());
  EXPECT_FALSE(tool->GetComponent<engine::Image>()->raycastTarget);
  EXPECT_FALSE(indicator->activeSelf());
  EXPECT_EQ(Face(), "face_boy_sad.svg");
}

TEST_F(BoyTools, CottonBudRubbedByFingerSwingsAwayTwoSecondsAfterTheWoundIsClean) {
  Add(CaseOf(Kind::CottonBud));
  CarryToTarget();
  // The sound starts once for the whole rub, though the overlap goes on for many frames.
  EXPECT_EQ(SoundCount("rubbingSound", "play"), 1);
  for (int i = 0; i < 240 && component->is_dragable; ++i) Frames(1);
  ASSERT_FALSE(component->is_dragable);
  EXPECT_EQ(SoundCount("rubbingSound", "stop"), 1);
  const float cleanX = tool->Position().x;
  RunUntilSinceMatch(0.45);
  EXPECT_EQ(tool->Position().x, cleanX) << "it rests half a second first";
  // After the rest come two moves: by 1.0 s a tilt to 30 degrees and 2 to the left, then by 2.0 s
  // a swing out to x = 15 with the tilt reversed.
  RunUntilSinceMatch(1.0);
  EXPECT_NEAR(tool->EulerAngles().z, 30.f, 1e-3f);
  EXPECT_NEAR(tool->Position().x, cleanX - 2.f, 1e-3f);
  RunUntilSinceMatch(2.02);
  EXPECT_NEAR(tool->Position().x, 15.f, 1e-3f);
  EXPECT_NEAR(tool->EulerAngles().z, -30.f, 1e-3f);
  EXPECT_NEAR(CompletionAfterMatch("CottonBudCompleted"), 2.0, 1e-4);
  Release();
}

TEST_F(BoyTools, CottonBudLiftedEarlyKeepsTheWipedDirtAndTheRedTipAndGoesQuiet) {
  Add(CaseOf(Kind::CottonBud));
  auto* dirt = area->GetComponent<engine::Image>();
  auto* tip = static_cast<game::CottonBudDrag_Boy*>(component)->redCotton.Get();
  CarryToTarget();
  // Long enough to wipe some dirt away, too short to reach the 0.1 at which the wound counts as
  // clean.
  Frames(30);
  Release();
  const float wiped = dirt->color.a;
  EXPECT_LT(wiped, 1.f);
  EXPECT_GT(wiped, 0.1f);
  // The tip gains the alpha the dirt loses: dirt at 0.7 means a tip at 0.3.
  EXPECT_NEAR(tip->color.a, 1.f - wiped, 1e-4f);
  EXPECT_EQ(SoundCount("rubbingSound", "stop"), 1);
  EXPECT_FALSE(sfx->IsPlaying(sfx->rubbingSound));
  EXPECT_TRUE(component->is_dragable);
  // Another second without contact must neither clean the wound further nor bring the dirt back.
  Frames(60);
  EXPECT_EQ(dirt->color.a, wiped);
}

TEST_F(BoyTools, CreamDabsThenFadesTheScratchOnIntoTheNextStep) {
  Add(CaseOf(Kind::Cream));
  auto* wound = area->GetComponent<engine::Image>();
  GameObject* dab = area->Child(0);
  CarryToTarget();
  ASSERT_FALSE(component->is_dragable);
  RunUntilSinceMatch(0.52);
  EXPECT_NEAR(tool->EulerAngles().z, -25.f, 1e-3f);
  EXPECT_EQ(SoundCount("creamOutSound", "play"), 1);
  RunUntilSinceMatch(1.02);
  EXPECT_NEAR(dab->localScale.x, 1.f, 1e-4f);
  // The dab has grown from 0.1 to full size by now, and the scratch must not begin to fade before
  // that.
  EXPECT_EQ(wound->color.a, 1.f);
  RunUntilSinceMatch(1.55);
  EXPECT_EQ(Face(), "face_boy_sad.svg");
  EXPECT_LT(wound->color.a, 1.f);
  RunUntilSinceMatch(2.52);
  EXPECT_NEAR(CompletionAfterMatch("CreamCompleted"), 2.5, 1e-4);
  EXPECT_NEAR(tool->Position().x, 15.f, 1e-3f);
  EXPECT_GT(wound->color.a, 0.f) << "the fade outlasts the tube";
  // The fade runs on for up to three seconds after the completion at 2.5 s, so it must not depend
  // on the cream still being the current tool.
  RunUntilSinceMatch(5.52);
  EXPECT_EQ(wound->color.a, 0.f);
  EXPECT_EQ(dab->GetComponent<engine::Image>()->color.a, 0.f);
}

TEST_F(BoyTools, BandageShowsThePlasterWhenItHasShrunkOnTheWound) {
  Add(CaseOf(Kind::Bandage));
  GameObject* applied = area->Child(0);
  CarryToTarget();
  ASSERT_FALSE(component->is_dragable);
  EXPECT_EQ(Face(), "face_boy_sad.svg");
  EXPECT_FALSE(applied->activeSelf());
  RunUntilSinceMatch(0.52);
  EXPECT_TRUE(applied->activeSelf());
  // The tool shrinks to the plaster's own scale, 0.7 in the rig, so the two are the same size when
  // the plaster appears.
  EXPECT_EQ(tool->localScale, applied->localScale);
  EXPECT_NEAR(CompletionAfterMatch("BandageCompleted"), 0.5, 1e-4);
}

TEST_F(BoyTools, DripAttachesItsTubeAndRunsTheClockForThree) {
  Add(CaseOf(Kind::Drip));
  GameObject* looseTube = tool->Child(0);
  GameObject* attached = area->Child(0);
  CarryToTarget();
  ASSERT_FALSE(component->is_dragable);
  EXPECT_EQ(Face(), "face_boy_happy.svg");
  RunUntilSinceMatch(0.52);
  EXPECT_FALSE(looseTube->activeSelf());
  EXPECT_TRUE(attached->activeSelf());
  EXPECT_FLOAT_EQ(timer->timerInterval, 3.f);
  EXPECT_EQ(Completions("DripCompleted"), 0);
  RunUntilSinceMatch(3.52);
  // Half a second to attach the tube plus 3 on the clock gives 3.5 s. The boy is happy from the
  // match on and stays so after the completion.
  EXPECT_NEAR(CompletionAfterMatch("DripCompleted"), 3.5, 1e-4);
  EXPECT_EQ(Face(), "face_boy_happy.svg");
}

}  // namespace
