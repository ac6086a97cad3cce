// The whole app with its ad stand-ins: every load failing, the boy's room and
// the way to the level choice still play to the end; every load filling, an
// interstitial stands between two scenes until the child closes it.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "app/app.h"
#include "app/default_scenes.h"
#include "app_test_support.h"
#include "engine/log.h"

namespace {

using app_testing::TempDir;

std::string ReadAll(const std::filesystem::path& p) {
  std::ifstream in(p);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

int Occurrences(const std::string& text, const std::string& what) {
  int n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

class AdsAppRun : public ::testing::Test {
 protected:
  AdsAppRun() { engine::Log::SetEchoToStderr(false); }
  ~AdsAppRun() override { engine::Log::SetEchoToStderr(true); }

  int Run(const std::string& script, const std::string& ads, const std::string& scene = "") {
    app::Options o;
    o.headless = true;
    o.dataDir = (dir / "data").string();
    o.shotDir = (dir / "shots").string();
    o.logFile = (dir / "log.jsonl").string();
    // A bare name is a demo; a path is below scripts/.
    o.scriptFile = std::string(AC_SOURCE_DIR "/scripts/") + (script.find('/') == std::string::npos ? "demo/" : "") + script;
    o.adsMode = ads;
    // The demos show each ad where the game places it, the first minute included.
    o.adPacing = "exact";
    o.scene = scene;
    return app::RunApp(o, app::DefaultScenes(), app::DefaultFirstScene(), app::DefaultHooks());
  }
  std::string Log() { return ReadAll(dir / "log.jsonl"); }

  TempDir dir;
};

TEST_F(AdsAppRun, WithEveryLoadFailingTheBoysRoomPlaysToTheEnd) {
  ASSERT_EQ(Run("boy_hospital.txt", "fail", "BoyHospital"), 0);
  const std::string log = Log();
  EXPECT_GE(Occurrences(log, "\"interstitial-request\""), 1) << "the ad break asked";
  EXPECT_EQ(Occurrences(log, "\"on-screen\""), 0);
  EXPECT_NE(log.find("\"Level_3_Played\""), std::string::npos);
}

TEST_F(AdsAppRun, WithEveryLoadFailingTheStartScenesReachTheLevelChoiceAndPickALevel) {
  ASSERT_EQ(Run("start.txt", "fail"), 0);
  EXPECT_EQ(Occurrences(Log(), "\"on-screen\""), 0);
}

TEST_F(AdsAppRun, WithEveryLoadFillingAnInterstitialWaitsForTheChildToCloseIt) {
  ASSERT_EQ(Run("ads.txt", "fill"), 0);
  const std::string log = Log();
  // Frozen and silent while it shows, and both given back after.
  const size_t up = log.find("\"on-screen\"");
  const size_t down = log.find("\"closed\"", up);
  ASSERT_NE(up, std::string::npos);
  ASSERT_NE(down, std::string::npos);
  const size_t muted = log.rfind("\"volume\":0.0", up);
  ASSERT_NE(muted, std::string::npos) << "silent while it shows";
  EXPECT_EQ(log.find("\"volume\"", muted + 1), log.find("\"volume\":1.0", up)) << "and the sound back after";
  EXPECT_NE(log.find("\"source\":\"admob_sdk\""), std::string::npos) << "the impression paid";
  EXPECT_TRUE(std::filesystem::exists(dir / "shots" / "05_interstitial_countdown.png"));
}

TEST_F(AdsAppRun, TheRoadOfferOpensWithAVideoAndTheLevelGoesOn) {
  ASSERT_EQ(Run("ads/road_offer.txt", "fill", "Assembling"), 0);
  EXPECT_EQ(Occurrences(Log(), "\"RoadUnlocked\""), 1);
}

TEST_F(AdsAppRun, AVideoWatchedToTheEndOpensTheLevelForGoodAcrossARestart) {
  ASSERT_EQ(Run("ads.txt", "fill"), 0);
  EXPECT_EQ(Occurrences(Log(), "\"LevelUnlocked\""), 1) << "one reward for one video";
  // The next start, offline: the lock is gone and the third level plays.
  std::ofstream(dir / "again.txt") << "wait-scene LevelSelection\n"
                                      "wait 1.5\n"
                                      "expect-pref LevelLock_0 1\n"
                                      "tap @LevelSelection.btns[2]\n"
                                      "wait 0.5\n"
                                      "expect-event \"Level_3\"\n";
  app::Options o;
  o.headless = true;
  o.dataDir = (dir / "data").string();
  o.scriptFile = (dir / "again.txt").string();
  o.scene = "LevelSelection";
  o.adsMode = "fail";
  EXPECT_EQ(app::RunApp(o, app::DefaultScenes(), app::DefaultFirstScene(), app::DefaultHooks()), 0);
}

}  // namespace
