// The shared ambulance builder: one complete ambulance per choice, only the
// chosen one shown, dressed with the workshop's siren and tyre once one has
// left the workshop.
#include "scenes/ambulance_prefab.h"

#include <gtest/gtest.h>

#include <set>

#include "engine/animation_controller.h"
#include "engine/field_lookup.h"
#include "engine/paint_surface.h"
#include "engine/trigger_area.h"
#include "engine/ui_image.h"
#include "game/core/game_manager.h"
#include "scenes/canvas.h"
#include "scenes/sprites_data.h"
#include "support/engine_fixture.h"

namespace scenes {
namespace {

// Builds the ambulances on a new canvas in the fixture's scene and inspects the resulting objects:
// their parts, which are active and which sprites they carry. The builder takes its choices from
// the shared game manager, so a test sets those fields before calling Build. Repeated builds in
// one test add further canvases to the same scene, and the checks use only the ambulances returned
// by the latest call. The game manager is reset before and after each test so that choices do not
// carry over.
class AmbulancePrefabTest : public testing_support::EngineFixture {
 protected:
  AmbulancePrefabTest() { game::GameManager::ResetForTests(); }
  ~AmbulancePrefabTest() override { game::GameManager::ResetForTests(); }

  std::vector<game::Ambulance*> Build(AmbulanceSetup setup = {}) {
    engine::GameObject* canvas = AddCanvas(scene());
    return BuildAmbulances(canvas, setup);
  }
  // Returns a reference into the Image itself, so it is good only while that component lives. The
  // object must have an Image, as the pointer is not checked.
  static const std::string& Sprite(const engine::GameObject* o) {
    return o->GetComponent<engine::Image>()->sprite;
  }
};

TEST_F(AmbulancePrefabTest, EveryAmbulanceHasAllItsPartsAndItsOwnPictures) {
  const auto all = Build();
  ASSERT_EQ(all.size(), static_cast<size_t>(kAmbulanceCount));
  // Looks through the whole scene, so a part the builder forgot to connect on any ambulance shows
  // up here.
  EXPECT_EQ(engine::FindUnsetReferences(scene()), std::vector<std::string>{});
  // Sets drop duplicates, so the size checks after the loop fail if two ambulances share a body or
  // a front tyre picture.
  std::set<std::string> bodies, tyres;
  for (game::Ambulance* a : all) {
    SCOPED_TRACE(a->gameObject()->name);
    bodies.insert(Sprite(a->body.Get()));
    tyres.insert(Sprite(a->tyres[0].Get()));
    ASSERT_EQ(a->tyres.size(), 2u);
    // The siren place waits for a siren: named for the siren's drag, all off.
    EXPECT_EQ(a->siren->name, "siren");
    // The siren's components are switched off here, not its object.
    EXPECT_FALSE(a->siren->GetComponent<engine::Image>()->enabled());
    EXPECT_FALSE(a->siren->GetComponent<engine::TriggerArea>()->enabled());
    // The tyre change's wheel place, its nuts and the nut groups of every tyre.
    engine::GameObject* front = a->tyres[0].Get();
    EXPECT_EQ(front->Parent()->name, "tyre1");
    EXPECT_FALSE(front->Parent()->GetComponent<engine::TriggerArea>()->enabled());
    EXPECT_FALSE(front->GetComponent<engine::Image>()->raycastTarget);
    // Child 0 is not a nut group; one group for each tyre picture follows it, which is why the
    // loop below starts at 1. Four pictures would mean five children, with the groups at 1 to 4.
    ASSERT_EQ(front->ChildCount(), 1 + TyreSpriteList().size());
    for (size_t t = 1; t < front->ChildCount(); ++t) {
      ASSERT_EQ(front->Child(t)->ChildCount(), 5u);
      for (const auto& nut : front->Child(t)->Children()) EXPECT_FALSE(nut->activeSelf());
    }
    ASSERT_EQ(a->oldNuts.size(), 5u);
    for (const auto& nut : a->oldNuts) EXPECT_FALSE(nut->activeSelf());
    // The painting surfaces wait for the workshop to load them.
    for (auto* layer : {a->paintLayer.Get(), a->stickerLayer.Get()}) {
      EXPECT_FALSE(layer->activeSelf());
      EXPECT_NE(layer->GetComponent<engine::PaintSurface>(), nullptr);
    }
    for (auto* hidden : {a->openGate.Get(), a->dirtLayer.Get(), a->stickersPng.Get(), a->branchesParent.Get(),
                         a->dustParent.Get(), a->soapBubblesParent.Get(), a->waterDropsParent.Get(),
                         a->waterLayerMaskObj.Get()})
      EXPECT_FALSE(hidden->activeSelf()) << hidden->name;
    // The stretcher stows inside and comes out behind the rear door.
    EXPECT_LT(a->strecherOutPos->Position().x, a->strecherInPos->Position().x);
    // The right-hand side is the body's left edge in world units: a body 400 wide at scale 0.5,
    // centred on x = 0, has its edge at -100, and the stretcher must come out further left than
    // that.
    EXPECT_LT(a->strecherOutPos->Position().x, a->body->Position().x - a->body->size.x * 0.5f * a->body->LossyScale().x);
    auto* anim = a->gameObject()->GetComponent<engine::AnimationController>();
    // Asks only that the states exist under these names; none of them is played.
    for (const char* state : {"startmoving", "stop", "idle"}) EXPECT_TRUE(anim->HasState(state)) << state;
  }
  EXPECT_EQ(bodies.size(), all.size());
  EXPECT_EQ(tyres.size(), all.size());
}

TEST_F(AmbulancePrefabTest, OnlyTheChosenAmbulanceIsShown) {
  struct Case {
    int selAmbulance;
    bool activate;
    int shown;  // -1: none
  };
  // Choices outside the range, 7 and -1, fall back to the first ambulance. In the last case
  // nothing is activated, and since no index equals -1, every ambulance is expected to be hidden.
  for (const Case c : {Case{0, true, 0}, Case{1, true, 1}, Case{7, true, 0}, Case{-1, true, 0}, Case{1, false, -1}}) {
    SCOPED_TRACE(c.selAmbulance);
    game::GameManager::Instance().selAmbulance = c.selAmbulance;
    const auto all = Build({.activateChosen = c.activate});
    for (int i = 0; i < kAmbulanceCount; ++i) EXPECT_EQ(all[i]->gameObject()->activeSelf(), i == c.shown) << i;
  }
}

TEST_F(AmbulancePrefabTest, TheWorkshopsSirenTyreAndStickersDressTheAmbulanceOnceOneHasLeftIt) {
  game::GameManager& gm = game::GameManager::Instance();
  // Both choices count from 0, so these pick the third siren picture and the fourth tyre picture.
  gm.selSiren = 2;
  gm.selTyres = 3;
  struct Case {
    bool used, stickers, dress;
  };
  // The siren and tyres follow one flag and the stickers another, so each is tried without the
  // other. The last case sets both flags but turns dressing off, which must leave the ambulance
  // plain.
  for (const Case c : {Case{false, false, true}, Case{true, false, true}, Case{true, true, true},
                       Case{false, true, true}, Case{true, true, false}}) {
    SCOPED_TRACE(testing::Message() << "used " << c.used << " stickers " << c.stickers << " dress " << c.dress);
    // Set before Build, which reads the flags while it creates the objects.
    gm.hasUsedCustomSirenNTyres = c.used;
    gm.stickersOn = c.stickers;
    // Dressing applies to every ambulance built, not just the chosen one, so all of them are
    // checked.
    for (game::Ambulance* a : Build({.dressFromGameState = c.dress})) {
      EXPECT_EQ(a->stickersPng->activeSelf(), c.stickers && c.dress);
      const bool dressed = c.used && c.dress;
      EXPECT_EQ(a->siren->GetComponent<engine::Image>()->enabled(), dressed);
      if (dressed) {
        // Checked only when dressed, because otherwise the siren's image is disabled.
        EXPECT_EQ(Sprite(a->siren.Get()), SirenSpriteList()[2]);
      }
      // Works in both directions: dressed, both tyres must carry the chosen picture; undressed,
      // neither may. It therefore relies on the fourth tyre picture being different from each
      // ambulance's own.
      for (const auto& t : a->tyres)
        EXPECT_EQ(Sprite(t.Get()) == TyreSpriteList()[3], dressed);
    }
  }
}

}  // namespace
}  // namespace scenes
