// The workshop's controller on the real scene: the locked sirens, stray
// calls that must change nothing, the skip button and the way on with and
// without the second level's new-road offer.
#include "game/workshop/garage.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/ui_button.h"
#include "game/core/game_manager.h"
#include "game/core/services.h"
#include "game/core/ui_manager.h"
#include "scenes/scene_table.h"

namespace game {
namespace {

// One fixed step for every tick, so the waits below do not depend on the speed of the machine.
constexpr float kFrame = 1.f / 60.f;

class GarageTest : public ::testing::Test {
 protected:
  GarageTest() : engine(scenes::MakeSceneTable()) {
    engine::Log::SetEchoToStderr(false);
    // The manager is shared by the whole process, so it is reset before and after each test to
    // keep a chosen level or siren from leaking into the next.
    GameManager::ResetForTests();
  }
  ~GarageTest() override {
    GameManager::ResetForTests();
    engine::Log::SetEchoToStderr(true);
  }

  void Load(int level) {
    // The level must be set before the scene loads, since the step's start event already carries
    // its number.
    GameManager::Instance().selectedLevel = level;
    ASSERT_TRUE(engine.LoadSceneNow("Assembling"));
    garage = engine.FindObjectOfType<Garage>(true);
    ASSERT_TRUE(garage);
    // Six ticks, enough for the scene's objects to start before a test touches them.
    Seconds(0.1);
  }
  void Seconds(double s) {
    // Rounds up to whole frames; a time of zero or less runs none.
    for (double t = 0; t < s; t += kFrame) engine.Tick(kFrame);
  }
  std::vector<std::string> Analytics(const char* kind) const {
    std::vector<std::string> out;
    // A status, where there is one, goes in front of the name, as in "complete
    // Level_3_1Assembling".
    for (const auto& e : services.gameAnalytics.events)
      if (e["kind"] == kind) out.push_back((e.contains("status") ? e["status"].get<std::string>() + " " : "") +
                                           e["name"].get<std::string>());
    return out;
  }
  std::vector<std::string> Requests() const {
    std::vector<std::string> out;
    for (const auto& e : log.Events("scene-request")) out.push_back(e["name"]);
    return out;
  }
  size_t Clicks() const {
    size_t n = 0;
    // Matches the beginning of the clip's name, so clips with something after click_sound count as
    // well.
    for (const auto& e : log.Events("sound"))
      if (e.value("action", "") == "play" && e.value("clip", "").rfind("click_sound", 0) == 0) ++n;
    return n;
  }

  // Declared before the engine, so the services and the log capture exist before it and are
  // destroyed after it.
  ScopedServices services;
  engine::LogCapture log;
  engine::Engine engine;
  engine::Ref<Garage> garage;
};

TEST_F(GarageTest, TheFirstTwoSirensAreFreeAndTheOthersWaitForThePack) {
  struct Case {
    int siren;
    int packKey;
    bool taken;
  };
  // The last two rows are the edges: a pack key of 2 does not open the pack, and siren 9 is
  // refused even with the pack open.
  const Case cases[] = {{0, 0, true}, {1, 0, true}, {2, 0, false}, {3, 0, false},
                        {2, 1, true}, {3, 1, true}, {3, 2, false}, {9, 1, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "siren " << c.siren << " pack key " << c.packKey);
    services.prefs.SetInt("hasUnlockedSirenPack", c.packKey);
    Load(0);
    garage->OpenSirenPanel();
    // Counted after the panel opens, so only the tap on the siren can add to it.
    const size_t clicks = Clicks();
    garage->OnClickSirenBtn(c.siren);
    EXPECT_EQ(Clicks(), clicks + 1) << "every tap answers";
    EXPECT_EQ(garage->selSiren, c.taken ? c.siren : 0);
    for (size_t i = 0; i < garage->allSirenBtns.size(); ++i) {
      EXPECT_EQ(garage->allSirenBtns[i]->Child(1)->activeSelf(), c.taken && static_cast<int>(i) == c.siren);
      // A taken siren switches off all the buttons, not just its own, while a refused tap leaves
      // every one of them ready for another try.
      EXPECT_EQ(garage->allSirenBtns[i]->GetComponent<engine::Button>()->interactable, !c.taken);
    }
    Seconds(1);
    EXPECT_EQ(garage->sirePanel->activeSelf(), !c.taken);
    EXPECT_EQ(garage->dragableSiren->activeSelf(), c.taken);
  }
}

TEST_F(GarageTest, APaintingCallbackWithNoPaintingUnderWayDoesNothing) {
  Load(0);
  Seconds(4);
  garage->PaintCallBack();
  Seconds(2);
  EXPECT_EQ(garage->currentBtnCounter, 0);
  EXPECT_TRUE(garage->activitiesBtns[0]->GetComponent<engine::Button>()->interactable);
  for (const auto& e : log.Events("workshop")) EXPECT_NE(e["step"], "MoveOutTool");
}

TEST_F(GarageTest, ALevelOutsideTheRoutesReportsItsEndButStays) {
  // Levels count from 0 and the reported names from 1, so level 5 appears as Level_6.
  Load(5);
  garage->LoadTargetScene();
  Seconds(4);
  EXPECT_EQ(Analytics("progression"),
            (std::vector<std::string>{"start Level_6_1Assembling", "complete Level_6_1Assembling"}));
  EXPECT_TRUE(Requests().empty());
  // The reference would be empty if the scene had been replaced.
  EXPECT_TRUE(garage);
}

TEST_F(GarageTest, TheSkipButtonShowsAfterAVisitAndLeavesWithoutStoringAnything) {
  Load(2);
  EXPECT_FALSE(garage->skipBtn->activeSelf()) << "hidden on the first visit";
  services.prefs.SetInt("hasVisitedGarage", 2);
  Load(2);
  EXPECT_FALSE(garage->skipBtn->activeSelf()) << "hidden while the key reads anything but 1";

  services.prefs.SetInt("hasVisitedGarage", 1);
  // A choice from earlier, which skipping must leave as it is.
  GameManager::Instance().selSiren = 3;
  Load(2);
  ASSERT_TRUE(garage->skipBtn->activeSelf());
  garage->CheckForDialogue();
  // Each of the three loads reports a start and nothing is cleared in between, but only the last
  // visit is completed.
  EXPECT_EQ(Analytics("progression"),
            (std::vector<std::string>{"start Level_3_1Assembling", "start Level_3_1Assembling",
                                      "start Level_3_1Assembling", "complete Level_3_1Assembling"}));
  EXPECT_EQ(Analytics("design"), (std::vector<std::string>{"Level_3_1Assembling_Skip"}));
  Seconds(3.5);
  EXPECT_EQ(Requests(), (std::vector<std::string>{"Fueling"}));
  const GameManager& gm = GameManager::Instance();
  EXPECT_FALSE(gm.hasUsedCustomSirenNTyres);
  EXPECT_EQ(gm.selSiren, 3);
}

TEST_F(GarageTest, ALateTapOnSkipWhileTheAmbulanceLeavesEndsTheStepOnce) {
  // Seconds after the last lowering press at which the skip button is
  // tapped; a negative time taps it before, and then the ambulance never
  // starts to leave by itself.
  const double taps[][2] = {{0.1, -1}, {2, 4.5}, {6.2, -1}, {6.6, 6.7}, {-1, -1}};
  for (const auto& at : taps) {
    SCOPED_TRACE(testing::Message() << "skip at " << at[0] << " and " << at[1]);
    services.prefs.SetInt("hasVisitedGarage", 1);
    // The log and the events are emptied each round, because the checks below expect exactly one
    // request, one completion and one interstitial.
    log.Clear();
    services.gameAnalytics.events.clear();
    Load(2);
    ASSERT_TRUE(garage->skipBtn->activeSelf());
    auto* skip = garage->skipBtn->GetComponent<engine::Button>();
    garage->upBtnCounter = 0;  // the last lowering press is next
    garage->OnClickDownBtn();
    double t = 0;
    for (const double tap : at) {
      // A negative entry makes no tap, so the row {-1, -1} lets the ambulance leave by itself.
      if (tap < 0) continue;
      // Tap times count from the press, so only the difference is run. For {2, 4.5} that is 2 s,
      // then 2.5 s, then 9.5 s after the loop, 14 s in all.
      Seconds(tap - t);
      t = tap;
      skip->Click();
    }
    Seconds(14 - t);
    EXPECT_EQ(Requests(), (std::vector<std::string>{"Fueling"}));
    std::vector<std::string> completes;
    for (const std::string& e : Analytics("progression"))
      if (e.rfind("complete", 0) == 0) completes.push_back(e);
    EXPECT_EQ(completes, (std::vector<std::string>{"complete Level_3_1Assembling"}));
    EXPECT_EQ(log.Events("interstitial-request").size(), 1u);
  }
}

TEST_F(GarageTest, TheSecondLevelOffersTheNewRoadWhenTheOfferIsOnAndTheRoadIsLocked) {
  struct Case {
    int level;
    bool offerOn;
    int roadKey;
    bool offered;
  };
  // Only a key that reads 0 makes the offer: any other value leaves at once.
  const Case cases[] = {{1, false, 0, false}, {1, true, 0, true}, {1, true, 1, false}, {1, true, 2, false},
                        {0, true, 0, false},  {2, true, 0, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "level " << c.level << " offer " << c.offerOn << " key " << c.roadKey);
    services.prefs.SetInt("hasUnlockedNewRoad", c.roadKey);
    log.Clear();
    Load(c.level);
    // Set after Load, because each load brings a new garage.
    garage->offerNewRoad = c.offerOn;
    UiManager* ui = UiManager::instance.Get();
    garage->CheckForDialogue();
    Seconds(0.5);
    EXPECT_EQ(ui->activeDialogue.Get() == ui->newRoadDialogue.Get(), c.offered);
    if (c.offered) {
      // As long as the wait that is enough to leave without an offer, so an empty list shows that
      // the open dialogue holds the scene back.
      Seconds(3.5);
      EXPECT_TRUE(Requests().empty());
      ui->OnClickCrossOfNewRoad();  // closing the offer goes on
    }
    Seconds(3.5);
    // Indexed by level, so the cases may use only levels 0 to 2.
    const char* next[] = {"GirlAccident", "KidAccident", "Fueling"};
    EXPECT_EQ(Requests(), (std::vector<std::string>{next[c.level]}));
  }
}

}  // namespace
}  // namespace game
