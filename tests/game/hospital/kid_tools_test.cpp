// What each tool of the kid's room does beyond the standard tool.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/interaction/home_flight.h"
#include "engine/log.h"
#include "game/hospital/kid_room_rig.h"

namespace {

using engine::GameObject;
using engine::Vec2;
using engine::Vec3;
using kid_rig::kHappy;
using kid_rig::kSad;
using kid_rig::kShocked;

// The rig supplies all state and helpers; the subclass only gives these tests a suite name of
// their own.
class KidTools : public kid_rig::Rig {};

TEST_F(KidTools, InjectionGoesInQuietlyAndIsDoneIn2_55) {
  AddInjection();
  Carry(area);
  ASSERT_FALSE(component->is_dragable);
  // Delays below count from the logged match, so the time the carry itself takes does not enter
  // into them.
  const double matched = LastMatch();
  EXPECT_EQ(Face(), kSad);
  RunUntil(matched + 0.57);
  EXPECT_TRUE(plunger->GetComponent<engine::AnimationController>()->enabled());
  // Stops 0.05 s past the expected 2.55, so the step is already logged; the tight tolerance then
  // applies to its logged time, not to the frame the test stopped on.
  RunUntil(matched + 2.6);
  EXPECT_NEAR(StepTime("InjectionCompleted") - matched, 2.55, 1e-4);
  EXPECT_EQ(SoundCount("injectionSound", "play"), 0);
}

TEST_F(KidTools, TweezerPullsOneShardThenComesBackForTheOther) {
  auto* tw = AddTweezer();
  GameObject* first = room->mirrors[0].Get();
  GameObject* second = room->mirrors[1].Get();
  Carry(first);
  ASSERT_FALSE(tw->is_dragable);
  const double matched = LastMatch();
  EXPECT_TRUE(tw->hasPicked);
  EXPECT_EQ(tw->target.Get(), first);
  EXPECT_TRUE(log.HasLine("Mirror"));
  // With its own trigger off, the tweezer cannot meet the other shard while it is still pulling
  // this one.
  EXPECT_FALSE(tool->GetComponent<engine::TriggerArea>()->enabled());
  EXPECT_TRUE(first->GetComponent<engine::TriggerArea>()->enabled()) << "the shard keeps its trigger";
  EXPECT_FALSE(first->GetComponent<game::GenRef>()->indicator->activeSelf());

  // At 0.3 s the grip can be heard but the cry has not come yet, which fixes the order of the two
  // sounds.
  RunUntil(matched + 0.3);
  EXPECT_EQ(SoundCount("tweezerSound", "play"), 1);
  EXPECT_EQ(SoundCount("ouchSound", "play"), 0);
  RunUntil(matched + 1.3);
  EXPECT_EQ(first->Parent(), tw->mirrorPos.Get()) << "the shard goes with the tweezer";
  // The jaws close by turning in opposite directions, one degree each, so the signs differ.
  EXPECT_NEAR(tw->frontJaw->localEulerAngles.z, -1.f, 1e-4f);
  EXPECT_NEAR(tw->backJaw->localEulerAngles.z, 1.f, 1e-4f);
  // 3.2 s is just short of the 3.25 s end: the shard must still show and the tweezer must still
  // refuse a drag.
  RunUntil(matched + 3.2);
  EXPECT_TRUE(first->activeSelf());
  EXPECT_FALSE(tw->is_dragable);

  // 3.25 s after the grip: the shard is gone and the tweezer waits again.
  RunUntil(matched + 3.27);
  EXPECT_FALSE(first->activeSelf());
  EXPECT_EQ(Face(), kSad);
  EXPECT_EQ(tw->counter, 1);
  EXPECT_FALSE(tw->hasPicked);
  EXPECT_TRUE(tw->is_dragable);
  EXPECT_TRUE(hint->isOn());
  EXPECT_TRUE(tool->GetComponent<engine::Image>()->raycastTarget);
  EXPECT_TRUE(tool->GetComponent<engine::TriggerArea>()->enabled());
  EXPECT_EQ(tool->anchoredPosition(), (Vec2{0, 0}));
  EXPECT_FALSE(tw->selectedForm->activeSelf());
  EXPECT_TRUE(tw->deselectedForm->activeSelf());
  // StepTime gives -1 for a step that was not reported. One shard of two is gone, so completion
  // would be too early here.
  EXPECT_EQ(StepTime("TweezerCompleted"), -1);
  // The jaws open over some frames after the tool is ready again, so their angle is read only
  // after a wait.
  Frames(40);
  EXPECT_NEAR(tw->frontJaw->localEulerAngles.z, 0.f, 1e-4f);

  // The finger is still down from the first carry; a new drag needs a lift and a fresh press.
  Release();
  Carry(second);
  ASSERT_FALSE(tw->is_dragable);
  EXPECT_EQ(tw->target.Get(), second);
  const double secondMatch = LastMatch();
  // The same 3.25 s now ends in the completed step, because this pull raises the counter from 1 to
  // 2, the number of shards.
  RunUntil(secondMatch + 3.3);
  EXPECT_FALSE(second->activeSelf());
  EXPECT_NEAR(StepTime("TweezerCompleted") - secondMatch, 3.25, 1e-4);
}

TEST_F(KidTools, CottonBudStaysInTheHandUntilBothCutsAreClean) {
  auto* bud = AddCottonBud();
  GameObject* first = room->mirrorWounds[0].Get();
  GameObject* second = room->mirrorWounds[1].Get();
  PressOn(tool);
  EXPECT_EQ(SoundCount("rubbingSound", "play"), 1);
  // Calls the overlap handler directly with no frames in between, so the number of reports is
  // exact and does not hang on how long the finger rests on a cut.
  auto rub = [&](GameObject* cut, int reports) {
    for (int i = 0; i < reports; ++i) bud->OnOverlapStay(*cut->GetComponent<engine::TriggerArea>());
  };
  // After 90 reports the cut is still above 0.1 alpha, and report 91 takes it to exactly 0. The
  // last step is therefore a jump that ends the wipe, not one more small fade.
  rub(first, 90);
  EXPECT_GT(first->GetComponent<engine::Image>()->color.a, 0.1f);
  rub(first, 1);
  EXPECT_EQ(first->GetComponent<engine::Image>()->color.a, 0.f);
  EXPECT_FALSE(first->GetComponent<engine::TriggerArea>()->enabled());
  EXPECT_FALSE(first->GetComponent<game::GenRef>()->indicator->activeSelf());
  EXPECT_EQ(bud->counter, 1);
  EXPECT_EQ(Face(), kSad);
  // The cotton reddens by 0.005 with each report: 91 reports give 0.455.
  EXPECT_NEAR(bud->redCotton->color.a, 91 * 0.005f, 1e-4f);
  EXPECT_TRUE(bud->is_dragable) << "one clean cut is not the end";
  EXPECT_EQ(SoundCount("rubbingSound", "stop"), 0);

  // Let go between the cuts: the count stays, the sound stops.
  Release();
  EXPECT_EQ(bud->counter, 1);
  EXPECT_EQ(SoundCount("rubbingSound", "stop"), 1);
  // Pressing again restarts the sound, which is why the stop count can reach 2 below. That second
  // stop comes from the last clean cut, as the finger is still down.
  PressOn(tool);
  rub(second, 91);
  EXPECT_EQ(bud->counter, 2);
  EXPECT_FALSE(bud->is_dragable);
  EXPECT_FALSE(tool->GetComponent<engine::TriggerArea>()->enabled());
  EXPECT_EQ(SoundCount("rubbingSound", "stop"), 2);
  // No frame has run since the last report, so this is the very moment the second cut came clean.
  const double clean = Time();
  RunUntil(clean + 2.05);
  EXPECT_NEAR(StepTime("CottonBudCompleted") - clean, 2.0, 1e-4);
  // By the time the step is reported the bud has left for x = 15 by itself, though nobody let go
  // of it.
  EXPECT_NEAR(tool->Position().x, 15.f, 1e-3f);
}

TEST_F(KidTools, XraySettlesOverTheLegStartsTheScreensAndLettingGoAlwaysSaddens) {
  AddXrayPanel();
  AddXray();
  // The leg's first child marks the resting place: the scanner takes over both its position and
  // its scale.
  GameObject* place = area->Child(0);
  // Let go before the leg: back in the tray, sad.
  PressOn(tool);
  EXPECT_EQ(Face(), kShocked);
  // 200 units aside is clear of the leg, so this release must count as a miss.
  MoveTo(finger + Vec2{200, 0});
  Release();
  EXPECT_EQ(Face(), kSad);
  // The flight home lasts kSeconds; the tool is back at its tray origin only once that time is
  // over.
  Seconds(game::HomeFlight::kSeconds);
  EXPECT_EQ(tool->anchoredPosition(), (Vec2{0, 0}));

  Carry(area);
  ASSERT_FALSE(component->is_dragable);
  const double matched = LastMatch();
  EXPECT_EQ(Face(), kSad);
  EXPECT_FALSE(area->GetComponent<engine::TriggerArea>()->enabled());
  EXPECT_FALSE(area->GetComponent<game::GenRef>()->indicator->activeSelf());
  // The scanner has settled by 0.55 s, while the fading layer is still clear because its fade
  // waits for the first second to pass.
  RunUntil(matched + 0.55);
  EXPECT_NEAR(tool->Position().x, place->Position().x, 1e-3f);
  EXPECT_NEAR(tool->Position().y, place->Position().y, 1e-3f);
  EXPECT_EQ(tool->localScale, place->localScale);
  // The x-ray routine began at the match: it fades out after its first second.
  EXPECT_EQ(room->fadingLayer->color.a, 0.f);
  RunUntil(matched + 1.3);
  EXPECT_GT(room->fadingLayer->color.a, 0.f);

  // The face has been sad since the match. Setting it to shocked first makes sure the sad face
  // below can only come from the release.
  room->ChangeToShockExpression();
  Release();
  EXPECT_EQ(Face(), kSad) << "a lift saddens even once the scanner is on the leg";
}

TEST_F(KidTools, BonePieceLetGoBesideTheBoneGoesBackLeavingTrayAndHintAlone) {
  AddXrayPanel({{-200, 0}}, {0});
  // The panel and its second child are switched on by hand, so the bone drag can be tested without
  // playing the scan first.
  room->xrayPanel->SetActive(true);
  room->xrayPanel->Child(1)->SetActive(true);
  room->ActiveNextBone();
  GameObject* piece = room->bones[0].Get();
  ASSERT_TRUE(piece->activeSelf());
  // A hint that is off and a tray scaled to 0.9 are unusual starting values: a tool that reset
  // either of them on its way home would show up in the checks below.
  auto* pieceHint = piece->AddComponent<engine::HintAnimation>();
  pieceHint->SetOn(false);
  GameObject* tray = piece->Parent();
  tray->localScale = {0.9f, 0.9f, 1};
  room->ChangeToSadExpression();

  PressOn(piece);
  EXPECT_EQ(Face(), kSad) << "a bone piece leaves the face alone";
  EXPECT_EQ(SoundCount("pickup", "play"), 1);
  MoveTo(finger + Vec2{0, -150});
  Release();
  Seconds(game::HomeFlight::kSeconds);
  EXPECT_EQ(piece->anchoredPosition(), (Vec2{0, 0}));
  EXPECT_EQ(tray->localScale, (Vec3{0.9f, 0.9f, 1}));
  EXPECT_FALSE(pieceHint->isOn());
  EXPECT_TRUE(piece->GetComponent<game::BoneDrag_Kid>()->is_dragable);
}

TEST_F(KidTools, EveryPieceLandsInItsOwnGapWhateverTheOrder) {
  const std::vector<Vec2> gaps = {{-250, 0}, {0, 20}, {250, -20}};
  // In the order 2, 0, 1 no piece has a turn equal to its gap number, so a piece placed by turn
  // instead of by BoneNumber lands in the wrong gap and fails.
  AddXrayPanel(gaps, {2, 0, 1});
  room->xrayPanel->SetActive(true);
  room->xrayPanel->Child(1)->SetActive(true);
  room->ActiveNextBone();
  double lastMatch = 0;
  for (size_t i = 0; i < room->bones.size(); ++i) {
    GameObject* piece = room->bones[i].Get();
    SCOPED_TRACE(piece->name);
    ASSERT_TRUE(Until([&] { return piece->activeSelf(); }));
    EXPECT_TRUE(room->boneDragIndicator->activeSelf());
    Carry(bone, piece);
    auto* b = piece->GetComponent<game::BoneDrag_Kid>();
    ASSERT_FALSE(b->is_dragable);
    lastMatch = LastMatch();
    EXPECT_FALSE(room->boneDragIndicator->activeSelf());
    EXPECT_FALSE(piece->GetComponent<engine::TriggerArea>()->enabled());
    EXPECT_TRUE(bone->GetComponent<engine::TriggerArea>()->enabled()) << "open for the next piece";
    // Letting go after the match must not send the piece home; the position checks below would
    // notice.
    Release();
    // The two stops at 0.48 and 0.52 s bracket the half second after which the next piece appears.
    RunUntil(lastMatch + 0.48);
    // The last piece has no successor, and bones[i + 1] would be out of range for it.
    const bool more = i + 1 < room->bones.size();
    if (more) {
      EXPECT_FALSE(room->bones[i + 1]->activeSelf());
    }
    RunUntil(lastMatch + 0.52);
    if (more) {
      EXPECT_TRUE(room->bones[i + 1]->activeSelf()) << "the next piece, 0.5 s on";
    }
    // The gap is looked up by the piece's own number, the same index that orders the bone's
    // children.
    GameObject* gap = bone->Child(static_cast<size_t>(b->BoneNumber));
    EXPECT_NEAR(piece->Position().x, gap->Position().x, 1e-4f);
    EXPECT_NEAR(piece->Position().y, gap->Position().y, 1e-4f);
    EXPECT_EQ(piece->localScale, (Vec3{1, 1, 1}));
  }
  // The last piece starts no further one; the step follows 1.5 s after its match instead.
  RunUntil(lastMatch + 1.55);
  EXPECT_NEAR(StepTime("XrayCompleted") - lastMatch, 1.5, 1e-4);
  EXPECT_EQ(room->boneCounter, 3);
}

TEST_F(KidTools, BandageLandsHappyAndShowsTheWrapWhenItHasShrunk) {
  AddBandage();
  GameObject* applied = area->Child(0);
  // Starting from a shocked face shows that the match itself brings the happy one.
  room->ChangeToShockExpression();
  Carry(area);
  ASSERT_FALSE(component->is_dragable);
  const double matched = LastMatch();
  EXPECT_EQ(Face(), kHappy);
  // The wrap stays hidden at the match and replaces nothing until the bandage has shrunk to the
  // wrap's own scale, half a second later.
  EXPECT_FALSE(applied->activeSelf());
  RunUntil(matched + 0.52);
  EXPECT_TRUE(applied->activeSelf());
  EXPECT_EQ(tool->localScale, applied->localScale);
  EXPECT_NEAR(StepTime("BandageCompleted") - matched, 0.5, 1e-4);
}

TEST_F(KidTools, MedicineShrinksIntoTheMouth) {
  AddMedicine();
  GameObject* mouth = area->Child(0);
  Carry(area);
  ASSERT_FALSE(component->is_dragable);
  const double matched = LastMatch();
  EXPECT_EQ(Face(), kHappy);
  // The clip's name is spelled this way in the log, and the lookup goes by that exact text.
  EXPECT_EQ(SoundCount("medEatnigSound", "play"), 1);
  EXPECT_FALSE(area->GetComponent<engine::TriggerArea>()->enabled());
  // Position and scale end together at 0.5 s: the medicine reaches the mouth just as it shrinks to
  // nothing.
  RunUntil(matched + 0.52);
  EXPECT_NEAR(tool->Position().x, mouth->Position().x, 1e-4f);
  EXPECT_NEAR(tool->Position().y, mouth->Position().y, 1e-4f);
  EXPECT_EQ(tool->localScale, (Vec3{0, 0, 0}));
  EXPECT_NEAR(StepTime("MedicineCompleted") - matched, 0.5, 1e-4);
}

}  // namespace
