/*
 * Plays through the level and ambulance choice in a small hand-built scene and reads the outcome
 * from stored keys, analytics events and logged scene requests. Start runs the entrance,
 * OnClickLevelBtn fixes the level, brings up the ambulances and may give a gift, and
 * OnClickAmbulanceBtn loads the first scene. Clicks are direct method calls, so a button's raycast
 * setting does not hold them back. The chosen level lives in GameManager, which outlasts a test
 * and is therefore reset before and after it.
 */
#include "game/progression/level_selection.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "game/core/game_manager.h"
#include "game/core/ui_fixture.h"

namespace game {
namespace {

// Stands in for the second ambulance's rewarded lock: it removes itself when
// asked to re-read a key that is 1.
class FakeAmbulanceLock : public engine::Component {
 public:
  const char* ClassName() const override { return "RewAmbualnceLock"; }
  // Offers the recheck as a named operation, so it can be called without knowing this class. The
  // key it reads is the name of its own object.
  void DescribeFields(engine::Fields& f) override {
    f.AddOperation("Recheck", [this] {
      ++rechecks;
      if (ReadStoredKey(gameObject()->name) == 1) gameObject()->Destroy();
    });
  }
  // Kept outside the lock: a recheck that finds the key removes the lock.
  static inline int rechecks = 0;
};

class LevelSelectionTest : public core_test::UiFixture {
 protected:
  LevelSelectionTest() {
    GameManager::ResetForTests();
    engine::GameObject* root = canvasObject->CreateChild("LevelSelection");
    selection = root->AddComponent<LevelSelection>();
    engine::GameObject* levels = root->CreateChild("Levels");
    engine::GameObject* ambulances = root->CreateChild("Ambulances");
    // The ambulances start hidden, so a test that sees them active knows the pick brought them up.
    ambulances->SetActive(false);
    selection->levelBtnParent = levels;
    selection->AmbulanceBtnParent = ambulances;
    for (int i = 0; i < 3; ++i) {
      engine::GameObject* b = levels->CreateChild("Level" + std::to_string(i + 1));
      b->SetAnchoredPosition({-500.f + 500.f * i, 0});
      b->size = {300, 300};
      b->AddComponent<engine::Image>();
      selection->btns.emplace_back(b);
    }
    engine::GameObject* center = root->CreateChild("CenterPos");
    center->SetAnchoredPosition({0, 150});
    // A scale of 1.4 is neither the resting 1 nor the entrance's peak of 1.2, so a button found at
    // 1.4 must have been moved by the pick.
    center->localScale = {1.4f, 1.4f, 1};
    selection->centerPos = center;
    engine::GameObject* fade = root->CreateChild("Fade");
    fade->size = {1920, 1080};
    selection->fadingLayer = fade->AddComponent<engine::Image>();
    selection->fadingLayer->raycastTarget = false;
    selection->fadingLayer->color.a = 0;
  }
  ~LevelSelectionTest() override { GameManager::ResetForTests(); }

  // Returns the names in the order they were sent, so comparing whole lists also catches doubled
  // or additional events.
  std::vector<std::string> Progressions(const char* status) const {
    std::vector<std::string> out;
    for (const auto& e : services.gameAnalytics.events)
      if (e["kind"] == "progression" && e["status"] == status) out.push_back(e["name"]);
    return out;
  }
  std::vector<std::string> Designs() const {
    std::vector<std::string> out;
    for (const auto& e : services.gameAnalytics.events)
      if (e["kind"] == "design") out.push_back(e["name"]);
    return out;
  }
  bool GiftShown() const { return ui->ambulanceGiftDialogue->activeSelf(); }

  LevelSelection* selection = nullptr;
};

TEST_F(LevelSelectionTest, LevelButtonsGrowInTurn) {
  Start();
  // At 0.4 s the first button is at its peak and the second has not begun. A quarter second later,
  // at 0.65 s, the second peaks and the first is back at 1.
  Seconds(0.25 + 0.15);
  EXPECT_NEAR(selection->btns[0]->localScale.x, 1.2f, 0.02f);
  EXPECT_FLOAT_EQ(selection->btns[1]->localScale.x, 1.f);
  // Each button peaks a quarter second after the one before.
  Seconds(0.25);
  EXPECT_NEAR(selection->btns[1]->localScale.x, 1.2f, 0.02f);
  EXPECT_FLOAT_EQ(selection->btns[0]->localScale.x, 1.f);
  Seconds(1);
  for (const auto& b : selection->btns) EXPECT_FLOAT_EQ(b->localScale.x, 1.f);
}

TEST_F(LevelSelectionTest, PickingALevelSendsTheOthersAwayAndShowsTheAmbulances) {
  Start();
  engine::GameObject* picked = selection->btns[1].Get();
  // The distance is the sum of the x and y gaps, taken before the click because the pick begins to
  // move afterwards.
  const float away = std::abs(picked->Position().x - selection->centerPos->Position().x) +
                     std::abs(picked->Position().y - selection->centerPos->Position().y);
  selection->OnClickLevelBtn(1);
  EXPECT_EQ(GameManager::Instance().selectedLevel, 1);
  EXPECT_EQ(selection->number, 1);
  // No button takes a touch after the pick, the picked one included, so a second level cannot be
  // chosen while they move.
  for (const auto& b : selection->btns) EXPECT_FALSE(b->GetComponent<engine::Image>()->raycastTarget);
  EXPECT_EQ(picked->SiblingIndex(), picked->Parent()->ChildCount() - 1) << "the pick is drawn on top";
  // Levels count from 0 in code and from 1 in analytics: index 1 is reported as Level_2.
  EXPECT_EQ(Progressions("start"), std::vector<std::string>{"Level_2"});

  // The panels have already changed over at 0.3 s, while the picked button is still on its way.
  Seconds(0.3);
  EXPECT_FALSE(selection->levelBtnParent->activeSelf());
  EXPECT_TRUE(selection->AmbulanceBtnParent->activeSelf());
  // A second's move on the default curve is under half done at 0.3 s.
  EXPECT_GT(std::abs(picked->Position().x - selection->centerPos->Position().x) +
                std::abs(picked->Position().y - selection->centerPos->Position().y),
            0.3f * away);
  // 1.05 s after the click the one-second move is over, so the end positions can be checked
  // closely.
  Seconds(0.75);
  EXPECT_NEAR(selection->btns[0]->Position().x, 15.f, 1e-3f);
  EXPECT_NEAR(selection->btns[2]->Position().x, 15.f, 1e-3f);
  EXPECT_NEAR(picked->Position().x, selection->centerPos->Position().x, 1e-3f);
  EXPECT_NEAR(picked->Position().y, selection->centerPos->Position().y, 1e-3f);
  EXPECT_FLOAT_EQ(picked->localScale.x, 1.4f);
  EXPECT_FLOAT_EQ(selection->fadingLayer->color.a, 0.f);
}

TEST_F(LevelSelectionTest, APickDuringTheEntranceStartsTheChoiceAtOnce) {
  Start();
  // At 0.3 s the first button is in the middle of growing, so its entrance and the pick both want
  // to set its scale.
  Seconds(0.3);
  selection->OnClickLevelBtn(0);
  Seconds(1.2);
  EXPECT_FLOAT_EQ(selection->btns[0]->localScale.x, 1.4f) << "the entrance no longer scales the pick";
  EXPECT_TRUE(selection->AmbulanceBtnParent->activeSelf());
}

// No gift until the first level has been played: a fresh install, a key
// stored as 0, or any value but 1.
class LevelSelectionNoGift : public LevelSelectionTest, public ::testing::WithParamInterface<int> {};

TEST_P(LevelSelectionNoGift, UntilTheFirstLevelIsPlayed) {
  // -1 stands for a key that was never written, which is not the same start as a stored 0.
  if (GetParam() >= 0) services.prefs.SetInt("Level_1_Played", GetParam());
  Start();
  selection->OnClickLevelBtn(0);
  Seconds(1);
  EXPECT_FALSE(GiftShown());
  // Both keys must stay 0: had the gift been marked as claimed here, it could not be given later.
  EXPECT_EQ(services.prefs.GetInt("Ambulance_2", 0), 0);
  EXPECT_EQ(services.prefs.GetInt("hasClaimedAmbulanceGift", 0), 0);
}

INSTANTIATE_TEST_SUITE_P(PlayedKey, LevelSelectionNoGift, ::testing::Values(-1, 0, 2),
                         [](const auto& info) {
                           return info.param < 0 ? std::string("FreshInstall") : "Stored" + std::to_string(info.param);
                         });

TEST_F(LevelSelectionTest, GiftOnTheFirstChoiceAfterTheFirstLevel) {
  services.prefs.SetInt("Level_1_Played", 1);
  // The name matters, as the lock rereads the key called after its object, and that is the key the
  // gift stores.
  engine::GameObject* lockObject = canvasObject->CreateChild("Ambulance_2");
  lockObject->AddComponent<FakeAmbulanceLock>();
  // The counter is static and keeps its value from one test to the next, so it starts from 0 here.
  FakeAmbulanceLock::rechecks = 0;
  selection->ambulance2Lock = lockObject;
  Start();
  selection->OnClickLevelBtn(1);  // any level will do
  // The checks at 0.45 and 0.55 s bracket the moment the gift appears.
  Seconds(0.45);
  EXPECT_FALSE(GiftShown()) << "the gift waits for the fade";
  Seconds(0.1);
  EXPECT_TRUE(GiftShown());
  EXPECT_EQ(FakeAmbulanceLock::rechecks, 1);
  // The lock goes only when its key reads 1, so its absence also proves that the key was stored
  // before the recheck was asked for.
  EXPECT_FALSE(selection->ambulance2Lock) << "the lock read its key and went";
  EXPECT_EQ(services.prefs.GetInt("hasClaimedAmbulanceGift", 0), 1);
  EXPECT_EQ(services.prefs.GetInt("Ambulance_2", 0), 1);
  EXPECT_TRUE(Designs().empty()) << "no unlock event for a gift";
}

TEST_F(LevelSelectionTest, GiftIsGivenOnlyOnce) {
  services.prefs.SetInt("Level_1_Played", 1);
  // The first level counts as played here too, so the claimed key alone holds the gift back.
  // Ambulance_2 staying 0 shows that nothing was stored a second time.
  services.prefs.SetInt("hasClaimedAmbulanceGift", 1);
  Start();
  selection->OnClickLevelBtn(0);
  Seconds(1);
  EXPECT_FALSE(GiftShown());
  EXPECT_EQ(services.prefs.GetInt("Ambulance_2", 0), 0);
}

TEST_F(LevelSelectionTest, AmbulancePickStartsTheLevelWithTheAssemblingScene) {
  Start();
  selection->OnClickLevelBtn(2);
  Seconds(1);
  // The level kept in the selection's own number wins: 2 is written back over this 0 when the
  // ambulance is picked.
  GameManager::Instance().selectedLevel = 0;  // anything in between is overwritten
  selection->OnClickAmbulanceBtn(0);
  EXPECT_EQ(GameManager::Instance().selAmbulance, 0);
  EXPECT_EQ(Designs(), std::vector<std::string>{"Ambulance_1"});
  Seconds(0.05);
  EXPECT_EQ(GameManager::Instance().selectedLevel, 2);
  EXPECT_TRUE(ui->LoadingPanel->activeSelf());
  // 0.05 s have passed since the pick, so 2.97 s more puts the scene request about 3 s after it.
  EXPECT_NEAR(SecondsUntil("scene-request"), 2.97, 0.05);
  EXPECT_EQ(SceneRequests(), std::vector<std::string>{"Assembling"});
  EXPECT_EQ(log.Events("interstitial-request").size(), 1u);
}

TEST_F(LevelSelectionTest, LoadTargetSceneIgnoresALevelOutsideTheRoutes) {
  Start();
  // The routes know levels 0 to 2, so 3 has no next scene and the load must stop before the
  // loading panel opens.
  selection->number = 3;
  selection->LoadTargetScene();
  // A normal load asks for its scene after about 3 s; waiting 4 shows that the request is absent,
  // not just late.
  Seconds(4);
  EXPECT_TRUE(SceneRequests().empty());
  EXPECT_FALSE(ui->LoadingPanel->activeSelf());
}

}  // namespace
}  // namespace game
