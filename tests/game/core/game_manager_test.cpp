/*
 * Checks how GameManager keeps two kinds of state: stored keys, which pass through to the
 * installed preference store, and the player's choices, which live in memory. AppRun plays one
 * start of the app on a data folder, and two runs on the same folder show what survives a restart.
 * GameServices() is shared by all of the code under test and holds plain pointers, so each helper
 * that changes it saves a copy first and puts it back before the object it pointed to goes away.
 */
#include "game/core/game_manager.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

#include "engine/log.h"
#include "engine/prefs_file.h"
#include "game/core/services.h"
#include "support/temp_dir.h"

namespace game {
namespace {

namespace fs = std::filesystem;

using testing_support::TempDir;

// Every stored key the game reads or writes under a fixed name. The locks'
// own object names are keys too; "Ambulance_2" stands for them.
const char* const kFixedKeys[] = {
    "Level_1_Played",
    "Level_2_Played",
    "Level_3_Played",
    "hasClaimedAmbulanceGift",
    "Ambulance_2",
    "hasUnlockedSirenPack",
    "hasUnlockedTyresPack",
    "hasUnlockedBandagePack",
    "hasUnlockedNewRoad",
    "hasUnlockedNewRoom",
    "hasVisitedGarage",
    "hasVisitedFueling",
    "hasVisitedCarWash",
    "sounds",
    "music",
    "vibrations",
    "has_rated",
    "AdsStop",
    "MaxAdStop",
    "AdmobCount",
};

// A session of the app on a data folder: its own store and a fresh game state,
// as after a process start.
class AppRun {
 public:
  explicit AppRun(const fs::path& dataDir)
      : prefs_(std::make_unique<engine::FilePreferenceStore>(dataDir)) {
    GameManager::ResetForTests();
    // The copy has to be taken before the store is swapped in, or the destructor would put this
    // run's own store back.
    previous_ = GameServices();
    GameServices().prefs = prefs_.get();
  }
  ~AppRun() {
    // Runs before prefs_ is destroyed, since members go after the destructor body. GameServices()
    // therefore never points to a dead store.
    GameServices() = previous_;
    GameManager::ResetForTests();
  }

 private:
  std::unique_ptr<engine::FilePreferenceStore> prefs_;
  Services previous_;
};

// Puts back the installed services when a test that changes them ends.
struct RestoreServices {
  // Saved when the object is created, so it must be declared before the test touches the services.
  Services saved = GameServices();
  ~RestoreServices() { GameServices() = saved; }
};

class GameManagerTest : public testing::Test {
 protected:
  GameManagerTest() { engine::Log::SetEchoToStderr(false); }
  ~GameManagerTest() override {
    GameManager::ResetForTests();
    engine::Log::SetEchoToStderr(true);
  }
  // Belongs to the fixture and so outlives the AppRun objects in a test body, which lets a second
  // run find the files of the first.
  TempDir dataDir;
  engine::LogCapture log;
};

// "Audio" reads 1 on a fresh install because nothing writes it: the start-up
// play-through checks that a fresh install writes no key on the way.
TEST_F(GameManagerTest, FreshInstallReadsEveryKeyAsZero) {
  AppRun run(dataDir.path());
  GameManager& gm = GameManager::Instance();
  for (const char* key : kFixedKeys) EXPECT_EQ(gm.GetPrefValue(key), 0) << key;
  EXPECT_EQ(gm.GetPrefValue("a key nobody ever wrote"), 0);
}

// Creates no AppRun; the starting state comes from a fresh process or from the reset in the
// previous fixture's destructor.
TEST_F(GameManagerTest, StartsWithNothingChosenAndTheFixedKeyNames) {
  const GameManager& gm = GameManager::Instance();
  EXPECT_EQ(&gm, &GameManager::Instance());
  EXPECT_EQ(gm.selectedLevel, 0);
  EXPECT_EQ(gm.selAmbulance, 0);
  EXPECT_EQ(gm.selSiren, 0);
  EXPECT_EQ(gm.selTyres, 0);
  EXPECT_FALSE(gm.hasUsedCustomSirenNTyres);
  // These fields hold key names, not flags. Their texts are the stored keys, so a changed text
  // would lose what players have already unlocked.
  EXPECT_EQ(gm.hasUnlockedSirenPack, "hasUnlockedSirenPack");
  EXPECT_EQ(gm.hasUnlockedTyresPack, "hasUnlockedTyresPack");
  EXPECT_EQ(gm.hasUnlockedBandagePack, "hasUnlockedBandagePack");
  EXPECT_EQ(gm.hasUnlockedNewRoad, "hasUnlockedNewRoad");
  EXPECT_EQ(gm.hasUnlockedNewRoom, "hasUnlockedNewRoom");
}

TEST_F(GameManagerTest, RestartKeepsStoredKeysAndForgetsTheChoices) {
  {
    // The block ends this run and destroys its store before the second opens the folder, so what
    // the second reads must have come from disk.
    AppRun first(dataDir.path());
    GameManager& gm = GameManager::Instance();
    gm.selectedLevel = 2;
    gm.selAmbulance = 1;
    gm.selSiren = 3;
    gm.selTyres = 4;
    gm.hasUsedCustomSirenNTyres = true;
    gm.SetPrefValue("Level_1_Played", 1);
    gm.SetPrefValue(gm.hasUnlockedNewRoom, 1);
    gm.SetPrefValue("AdmobCount", 2);
    gm.SetPrefValue("sounds", 1);
  }
  AppRun second(dataDir.path());
  GameManager& gm = GameManager::Instance();
  EXPECT_EQ(gm.GetPrefValue("Level_1_Played"), 1);
  EXPECT_EQ(gm.GetPrefValue("hasUnlockedNewRoom"), 1);
  EXPECT_EQ(gm.GetPrefValue("AdmobCount"), 2);
  EXPECT_EQ(gm.GetPrefValue("sounds"), 1);
  // This key was not written in the first run, so the 0 shows that only the written keys come
  // back.
  EXPECT_EQ(gm.GetPrefValue("music"), 0);
  EXPECT_EQ(gm.selectedLevel, 0);
  EXPECT_EQ(gm.selAmbulance, 0);
  EXPECT_EQ(gm.selSiren, 0);
  EXPECT_EQ(gm.selTyres, 0);
  EXPECT_FALSE(gm.hasUsedCustomSirenNTyres);
}

// Goes both ways past the manager: a value put into the store is seen by it, and its own write is
// seen in the store. The -7 must arrive unchanged, without clamping.
TEST_F(GameManagerTest, PrefValuesAreTheStoreItself) {
  ScopedServices services;
  GameManager& gm = GameManager::Instance();
  services.prefs.SetInt("vibrations", 1);
  EXPECT_EQ(gm.GetPrefValue("vibrations"), 1);
  gm.SetPrefValue("AdmobCount", -7);
  EXPECT_EQ(services.prefs.GetInt("AdmobCount", 0), -7);
}

TEST_F(GameManagerTest, WithoutAStoreKeysReadTheirDefaultAndWritesAreDropped) {
  RestoreServices restore;
  GameServices().prefs = nullptr;
  GameManager& gm = GameManager::Instance();
  gm.SetPrefValue("Level_1_Played", 1);
  EXPECT_EQ(gm.GetPrefValue("Level_1_Played"), 0);
  // ReadStoredKey takes the fallback from its caller, here 1, whereas GetPrefValue falls back to
  // 0.
  EXPECT_EQ(ReadStoredKey("Audio", 1), 1);
  EXPECT_TRUE(log.HasLine("writing stored key Level_1_Played"));
}

TEST_F(GameManagerTest, ScopedServicesPutBackWhatWasInstalled) {
  engine::MemoryPreferenceStore outer;
  // Declared after `outer` and therefore destroyed before it, so the pointer to `outer` is gone
  // from the services while the store still exists.
  RestoreServices restore;
  GameServices().prefs = &outer;
  {
    ScopedServices services;
    EXPECT_EQ(GameServices().prefs, &services.prefs);
    EXPECT_EQ(GameServices().device, &services.device);
    EXPECT_EQ(GameServices().gameAnalytics, &services.gameAnalytics);
    EXPECT_EQ(GameServices().eventAnalytics, &services.eventAnalytics);
    EXPECT_EQ(GameServices().attribution, &services.attribution);
    EXPECT_EQ(&Config(), &services.config);
    // Lands in the inner store. The check after the block finds 0 in `outer`, so nothing leaked
    // through.
    GameManager::Instance().SetPrefValue("music", 1);
  }
  EXPECT_EQ(GameServices().prefs, &outer);
  EXPECT_EQ(GameServices().gameAnalytics, restore.saved.gameAnalytics);
  EXPECT_EQ(outer.GetInt("music", 0), 0);
}

}  // namespace
}  // namespace game
