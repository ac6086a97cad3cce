// The seven rewarded locks on the ad fakes: a tap asks for a rewarded ad, the
// reward stores the key, reports the unlock and removes the lock, and a
// stored 1 removes the lock for good.
#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/fields.h"
#include "engine/ui_button.h"
#include "game/ads/ad_layer_fixture.h"
#include "game/ads/rewarded_offer.h"
#include "game/core/ui_manager.h"
#include "game/progression/rewarded_locks.h"
#include "scenes/rewarded_lock.h"

namespace ads_test {
namespace {

using scenes::LockKind;

// Stands in for a scene controller that an offer stopped.
class Continues : public engine::Component {
 public:
  // The name is kept as a pointer and not copied, so pass a string literal or another string that
  // outlives the component.
  explicit Continues(const char* cls) : cls_(cls) {}
  const char* ClassName() const override { return cls_; }
  void DescribeFields(engine::Fields& f) override {
    // The reward reaches the controller through this named operation, and the counter lets a test
    // tell one call from none or two.
    f.AddOperation("LoadTargetScene", [this] { ++loads; });
  }
  int loads = 0;

 private:
  const char* cls_;
};

// One row per kind of lock. In the Ambulance and Level rows the key equals the object's name; the
// other five rows store under a fixed key, and the test that destroys the lock early depends on
// that difference.
struct LockCase {
  const char* name;
  LockKind kind;
  const char* objectName;
  const char* key;
  const char* event;
  const char* continues;  // the controller the reward continues, if any
};

void PrintTo(const LockCase& c, std::ostream* os) { *os << c.name; }

const LockCase kLocks[] = {
    {"Ambulance", LockKind::Ambulance, "Ambulance_2", "Ambulance_2", "AmbulanceUnlocked", nullptr},
    {"Level", LockKind::Level, "LevelLock_0", "LevelLock_0", "LevelUnlocked", nullptr},
    {"Bandage", LockKind::Bandage, "BandageLock", "hasUnlockedBandagePack", "BandageUnlocked", nullptr},
    {"Siren", LockKind::Siren, "SirenLock", "hasUnlockedSirenPack", "SirenUnlocked", nullptr},
    {"Tyre", LockKind::Tyre, "TyreLock", "hasUnlockedTyresPack", "TyreUnlocked", nullptr},
    {"NewRoad", LockKind::NewRoad, "NewRoadLock", "hasUnlockedNewRoad", "RoadUnlocked", "Garage"},
    {"NewRoom", LockKind::NewRoom, "NewRoomLock", "hasUnlockedNewRoom", "RoomUnlocked", "KidAccident"},
};

class LockTest : public AdLayerTest, public ::testing::WithParamInterface<LockCase> {
 protected:
  // Builds the lock, and the controller if the row names one, then runs one frame so that the lock
  // has looked at its key before the caller goes on. With a stored 1 the lock is already gone by
  // then and the result is null.
  engine::GameObject* MakeLock(const LockCase& c) {
    engine::GameObject* parent = engine.currentScene()->CreateObject("Content");
    lock = scenes::AddRewardedLock(parent, c.kind, c.objectName, {300, 300});
    if (c.continues) controller = engine.currentScene()->CreateObject("Controller")->AddComponent<Continues>(c.continues);
    Frames(1);
    return lock.Get();
  }
  // The networks up, the lock built and a mediation video loaded.
  void StartWithAVideoReady(const LockCase& c) {
    Start();
    NetworksUp();
    MakeLock(c);
    mediation().rewardedReady = true;
  }
  // A tap on the lock, then the tick of the offer it brings up.
  void TapLock() {
    // A failed ASSERT here leaves only this helper, not the test that called it.
    TapLockOnly();
    game::RewardedOffer* offer = game::RewardedOffer::instance.Get();
    ASSERT_TRUE(offer && offer->isOffering()) << "the offer comes first";
    EXPECT_TRUE(offer->panel->activeInHierarchy());
    // Both networks are summed because the helper serves tests of either one. The counts run from
    // the start of the test, so a second TapLock passes only while no ad has been shown.
    EXPECT_EQ(mediation().Count("ShowRewarded") + direct().Count("Show"), 0) << "nothing plays before the tick";
    offer->OnClickWatch();
    EXPECT_FALSE(offer->panel->activeInHierarchy());
  }
  void TapLockOnly() {
    auto* button = lock->GetComponent<engine::Button>();
    ASSERT_TRUE(button);
    // Runs the click listeners directly, so no pointer position or hit test is involved.
    for (auto& listener : button->onClick) listener();
  }
  std::vector<std::string> Designs() {
    std::vector<std::string> out;
    // Other kinds of events are passed over, and an event without a kind reads as an empty string
    // and is skipped too.
    for (const auto& e : services.gameAnalytics.events)
      if (e.value("kind", "") == "design") out.push_back(e.value("name", ""));
    return out;
  }

  // A Ref turns false once its object is destroyed, which is how the tests see that a lock removed
  // itself.
  engine::Ref<engine::GameObject> lock;
  // Stays null for the rows without a controller, so check c.continues before using it.
  Continues* controller = nullptr;
};

TEST_P(LockTest, FromTapToStoredKeyEventAndRemoval) {
  const LockCase& c = GetParam();
  Start();
  NetworksUp();
  MakeLock(c);
  ASSERT_TRUE(lock);
  mediation().rewardedReady = true;
  TapLock();
  // The tick alone must have asked for the video: no frame runs between TapLock and this check.
  ASSERT_EQ(mediation().Count("ShowRewarded"), 1);
  EXPECT_EQ(Pref(c.key), 0) << "nothing before the reward";
  mediation().CloseRewarded(/*earned=*/true);
  EXPECT_EQ(Pref(c.key), 1);
  EXPECT_EQ(Designs(), std::vector<std::string>{c.event});
  EXPECT_FALSE(lock) << "the lock removed itself";
  if (c.continues) {
    EXPECT_EQ(controller->loads, 1) << "the offer's scene goes on";
  }
}

TEST_P(LockTest, TheCrossOrBackDeclinesTheOfferAndNoVideoPlays) {
  const LockCase& c = GetParam();
  StartWithAVideoReady(c);
  game::RewardedOffer* offer = game::RewardedOffer::instance.Get();
  ASSERT_TRUE(offer);
  TapLockOnly();
  offer->OnClickDecline();
  EXPECT_FALSE(offer->isOffering());
  // The second tap brings the same offer up again, so that Back is tried on an open offer and not
  // on one the cross already closed.
  TapLockOnly();
  game::OnEscapePressed(engine);
  EXPECT_FALSE(offer->isOffering()) << "Back declines as the cross does";
  EXPECT_FALSE(offer->panel->activeInHierarchy());
  EXPECT_EQ(mediation().Count("ShowRewarded"), 0);
  EXPECT_EQ(Pref(c.key), 0);
  EXPECT_TRUE(lock);
}

TEST_P(LockTest, AVideoClosedBeforeItsEndGivesNothing) {
  const LockCase& c = GetParam();
  StartWithAVideoReady(c);
  TapLock();
  mediation().CloseRewarded(/*earned=*/false);
  EXPECT_EQ(Pref(c.key), 0);
  EXPECT_TRUE(Designs().empty());
  EXPECT_TRUE(lock) << "still locked, and nothing said";
}

TEST_P(LockTest, AStoredOneRemovesItAtStartAndAnyOtherValueKeepsIt) {
  const LockCase& c = GetParam();
  Start();
  // The removing value comes last. 2 and -1 must leave the lock standing, which shows that the
  // test is for exactly 1 and not for any value other than zero.
  for (int stored : {2, -1, 1}) {
    services.prefs.SetInt(c.key, stored);
    // A fresh scene for each value keeps a lock that survived the previous round out of the next
    // one.
    engine.LoadScene("Test");
    Frames(1);
    MakeLock(c);
    EXPECT_EQ(static_cast<bool>(lock), stored != 1) << "stored " << stored;
  }
  EXPECT_TRUE(Designs().empty()) << "no event without a reward";
}

TEST_P(LockTest, OnASmallDeviceTheDirectNetworkServesTheReward) {
  const LockCase& c = GetParam();
  Start(2048);  // the mediation network is off
  // NetworksUp is not used here; only the direct network is brought up, and its rewarded ad is
  // loaded by hand before the tap.
  direct().FinishInitialize();
  auto ad = direct().CompleteLoad("rewarded");
  ASSERT_TRUE(ad);
  MakeLock(c);
  TapLock();
  ASSERT_EQ(ad->shows, 1);
  ad->Close(/*earned=*/true);
  EXPECT_EQ(Pref(c.key), 1);
  EXPECT_FALSE(lock);
}

TEST_P(LockTest, NoAdAnywhereLeavesTheLockToTapAgain) {
  const LockCase& c = GetParam();
  Start();
  NetworksUp();
  MakeLock(c);
  TapLock();
  // Going through TapLock again repeats its checks: the offer must open a second time, and neither
  // network may have shown anything.
  TapLock();
  Seconds(1);
  EXPECT_TRUE(lock);
  EXPECT_EQ(Pref(c.key), 0);
  // A time scale left at another value would mean the failed request kept the game paused or
  // slowed.
  EXPECT_FLOAT_EQ(engine.clock().timeScale(), 1.f);
}

TEST_P(LockTest, ARewardAfterTheLockIsGone) {
  const LockCase& c = GetParam();
  StartWithAVideoReady(c);
  TapLock();
  lock->Destroy();  // another path removed it while the ad played
  mediation().CloseRewarded(/*earned=*/true);
  // Compared as strings, not as pointers. SirenLock differs from hasUnlockedSirenPack, so the key
  // is still stored as 1; Ambulance_2 is both name and key, so the key stays 0.
  const bool fixedKey = std::string(c.objectName) != c.key;
  EXPECT_EQ(Pref(c.key), fixedKey ? 1 : 0) << "a lock named by its object cannot tell its key any more";
  // The event does not depend on the lock object, so it is reported even where the key could not
  // be stored.
  EXPECT_EQ(Designs(), std::vector<std::string>{c.event});
  if (c.continues) {
    EXPECT_EQ(controller->loads, 1);
  }
}

INSTANTIATE_TEST_SUITE_P(Kinds, LockTest, ::testing::ValuesIn(kLocks),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AdLayerTest, PackLocksLookAgainWhenTheirPanelOpensAndTheAmbulanceLockOnRecheck) {
  Start();
  engine::GameObject* panel = engine.currentScene()->CreateObject("SirenPanel");
  // Two locks of one kind share one key, so a single stored value must remove both.
  engine::Ref<engine::GameObject> first = scenes::AddRewardedLock(panel, LockKind::Siren, "SirenLock_3", {200, 200});
  engine::Ref<engine::GameObject> second = scenes::AddRewardedLock(panel, LockKind::Siren, "SirenLock_4", {200, 200});
  engine::Ref<engine::GameObject> ambulance =
      scenes::AddRewardedLock(engine.currentScene()->CreateObject("Btn"), LockKind::Ambulance, "Ambulance_2", {200, 200});
  Frames(1);
  // Closed only after the first frame, so the locks have already looked once and found no key.
  panel->SetActive(false);
  services.prefs.SetInt("hasUnlockedSirenPack", 1);
  services.prefs.SetInt("Ambulance_2", 1);  // the gift
  // A frame with the panel closed must not remove anything, although the keys are now stored.
  Frames(1);
  EXPECT_TRUE(first && second && ambulance);
  panel->SetActive(true);
  Frames(1);
  EXPECT_FALSE(first);
  EXPECT_FALSE(second);
  EXPECT_TRUE(ambulance) << "the ambulance lock looks only at start and on Recheck";
  // The removal is immediate: no frame runs before the next check.
  ambulance->GetComponent<game::RewAmbualnceLock>()->Recheck();
  EXPECT_FALSE(ambulance);
  EXPECT_TRUE(services.gameAnalytics.events.empty()) << "no unlock event without a reward";
}

TEST_F(AdLayerTest, AdsUiManagerNamesItsListInOrderBeforeTheLocksLook) {
  // Stored before the scene is built, because the locks read their keys as they start.
  services.prefs.SetInt("Ambulance_1", 1);
  Start();
  engine.sceneTable().Add("Named", [](engine::Scene& s) {
    // All three locks are created with the name Lock and get their real names from the prefix and
    // their place in the list. An ambulance lock uses its name as its key, so the naming must come
    // first; otherwise the second would look under Lock and miss the stored Ambulance_1.
    auto* ui = s.CreateObject("AdsUiManager")->AddComponent<game::AdsUiManager>();
    ui->FirstNameOfRew = "Ambulance_";
    for (int i = 0; i < 3; ++i)
      ui->RewardedObjects.emplace_back(scenes::AddRewardedLock(s.CreateObject("Btn"), LockKind::Ambulance, "Lock", {200, 200}));
  });
  engine.LoadScene("Named");
  Frames(2);
  EXPECT_TRUE(engine.FindObject("Ambulance_0"));
  EXPECT_FALSE(engine.FindObject("Ambulance_1")) << "its key was stored: gone at start";
  EXPECT_TRUE(engine.FindObject("Ambulance_2"));
}

}  // namespace
}  // namespace ads_test
