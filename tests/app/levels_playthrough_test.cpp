// The whole game as a child plays it: the three level scripts of
// scripts/levels/ (or their tap-only copies in scripts/assist/, for a child
// who cannot drag), one after another in one process from a fresh install,
// each from the main menu, with the desktop's own services and ad stand-ins.
// What happened is read back from the log and the stored keys.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/app.h"
#include "app/default_scenes.h"
#include "app/json_log.h"
#include "app/options.h"
#include "app/script.h"
#include "app/script_runner.h"
#include "engine/audio_system.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/pointer_input.h"
#include "engine/prefs.h"
#include "game/core/game_manager.h"
#include "scenes/scene_table.h"

namespace {

constexpr float kFrame = 1.f / 60.f;

struct Level {
  int number;
  std::vector<std::string> route;
  std::vector<std::string> progression;  // "start NAME" / "complete NAME", in order
  int interstitialRequests;
  std::vector<std::pair<std::string, int>> keysAfter;
};

// Each level's route and reports, as the game's design gives them; the keys
// accumulate from level to level.
const Level kLevels[] = {
    {1,
     {"MainMenu", "LevelSelection", "Assembling", "GirlAccident", "GirlHospital", "LevelSelection"},
     {"start Level_1", "start Level_1_1Assembling", "complete Level_1_1Assembling", "start Level_1_2Accident",
      "complete Level_1_2Accident", "start Level_1_3Treatment", "complete Level_1", "complete Level_1_3Treatment"},
     // to the workshop, to the accident, to the room, back to the levels; none in the girl's accident or room
     4,
     {{"Level_1_Played", 1}, {"hasVisitedGarage", 1}, {"hasClaimedAmbulanceGift", 0}, {"AdmobCount", 2}}},
    {2,
     {"MainMenu", "LevelSelection", "Assembling", "KidAccident", "KidHospital", "CarWash", "LevelSelection"},
     {"start Level_2", "start Level_2_1Assembling", "complete Level_2_1Assembling", "start Level_2_2Accident",
      "complete Level_2_2Accident", "start Level_2_3Treatment", "complete Level_2_3Treatment", "start Level_2_4Wash",
      "complete Level_2", "complete Level_2_4Wash"},
     // five switches, the barriers, the cream and the soap
     8,
     {{"Level_2_Played", 1}, {"hasClaimedAmbulanceGift", 1}, {"Ambulance_2", 1}, {"hasVisitedCarWash", 1}}},
    {3,
     {"MainMenu", "LevelSelection", "Assembling", "Fueling", "CarAccident", "BoyHospital", "CarWash",
      "LevelSelection"},
     {"start Level_3", "start Level_3_1Assembling", "complete Level_3_1Assembling", "start Level_3_2Fueling",
      "complete Level_3_2Fueling", "start Level_3_3Accident", "complete Level_3_3Accident",
      "start Level_3_4Treatment", "complete Level_3_4Treatment", "start Level_3_5Wash", "complete Level_3",
      "complete Level_3_5Wash"},
     // six switches, the barriers, the ice pack and the soap
     9,
     {{"Level_3_Played", 1}, {"hasVisitedFueling", 1}, {"Level_1_Played", 1}, {"Level_2_Played", 1}}},
};

// Which interstitial requests show an ad.
enum class Shown { None, Every, Some };

struct Variant {
  const char* name;
  std::string ads;  // the stand-ins' mode
  int memoryMB;
  int adsStop, maxAdStop;  // the gates the device ends up with
  std::string pacing = "exact";  // "exact": every ad where the game asks for one; "": the config's pacing
  Shown shown = Shown::None;
  // The folder of scripts/ with the level scripts: "levels" by finger,
  // "assist" by taps alone with the tap-to-place assist on.
  const char* scripts = "levels";
};

void PrintTo(const Variant& v, std::ostream* os) { *os << v.name; }

std::string ReadFile(const std::string& path) {
  std::ifstream in(path);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

class LevelsPlaythrough : public ::testing::TestWithParam<Variant> {
 protected:
  LevelsPlaythrough() : engine(scenes::MakeSceneTable(), 1) {
    engine::Log::SetEchoToStderr(false);
    engine::Log::SetTimeSource([this] { return engine.Now(); });
    game::GameManager::ResetForTests();
    options.headless = true;
    options.adsMode = GetParam().ads;
    options.memoryMB = GetParam().memoryMB;
    options.adPacing = GetParam().pacing;
    engine.System<engine::AudioSystem>().clips().SetSoundsFolder(AC_SOURCE_DIR "/assets/sounds");
    hooks = app::DefaultHooks();
    context = std::make_unique<app::AppContext>(
        app::AppContext{engine, prefs, options, {}, AC_SOURCE_DIR "/assets", true});
    hooks.onStart(*context);
    engine.System<engine::PointerInput>().SetScreenSize(1280, 720);
    hooks.onScreenSize({1280, 720});
  }
  ~LevelsPlaythrough() override {
    hooks.onStop(*context);
    engine::Log::SetTimeSource(nullptr);
    game::GameManager::ResetForTests();
    engine::Log::SetEchoToStderr(true);
  }

  // Plays one level script from the main menu; the game seconds it took.
  double Play(int level) {
    const std::string file =
        AC_SOURCE_DIR "/scripts/" + std::string(GetParam().scripts) + "/level" + std::to_string(level) + ".txt";
    const app::ParsedScript script = app::ParseScript(ReadFile(file));
    EXPECT_TRUE(script.ok()) << ::testing::PrintToString(script.errors);
    std::vector<std::string> reports;
    app::ScriptHooks sh;
    sh.prefs = &prefs;
    sh.setters = hooks.setters;
    sh.log = &recorder;
    sh.report = [&](const std::string& m) { reports.push_back(m); };
    app::ScriptRunner runner(engine, script.commands, std::move(sh));
    engine.LoadSceneNow("MainMenu");
    const double start = engine.Now();
    // Fifteen minutes of game time is far more than any level takes.
    while (!runner.finished() && engine.Now() - start < 900) {
      runner.Update(kFrame);
      engine.Tick(kFrame);
    }
    EXPECT_TRUE(runner.finished()) << "level " << level << " never ended";
    EXPECT_EQ(runner.exitCode(), 0) << "level " << level << ": " << ::testing::PrintToString(reports);
    return engine.Now() - start;
  }

  app::Options options;
  engine::MemoryPreferenceStore prefs;
  engine::LogCapture log;
  app::LogRecorder recorder;
  engine::Engine engine;
  app::AppHooks hooks;
  std::unique_ptr<app::AppContext> context;
};

TEST_P(LevelsPlaythrough, EveryLevelFromTheMenuToTheEnd) {
  size_t shownSoFar = 0;
  for (const Level& level : kLevels) {
    SCOPED_TRACE("level " + std::to_string(level.number));
    const size_t before = log.events.size();
    Play(level.number);

    std::vector<std::string> route, progression, networks;
    std::vector<double> requestTimes, heldTimes, shownTimes, closedTimes;
    for (size_t i = before; i < log.events.size(); ++i) {
      const nlohmann::json& e = log.events[i];
      const std::string kind = e.value("kind", "");
      const double t = e.value("t", 0.0);
      if (kind == "scene") route.push_back(e["name"]);
      if (kind == "progression") progression.push_back(e["status"].get<std::string>() + " " + e["name"].get<std::string>());
      if (kind == "interstitial-request") requestTimes.push_back(t);
      if (kind == "ad-paced" && e.value("held", "") == "celebration") heldTimes.push_back(t);
      if (kind == "ad" && e.value("action", "") == "on-screen") shownTimes.push_back(t);
      if (kind == "ad" && e.value("action", "") == "closed") closedTimes.push_back(t);
      if (kind == "ad-event" && e.value("action", "") == "show") {
        // No child here asks for a video, and the app never leaves the
        // screen: only interstitials may show.
        EXPECT_EQ(e.value("type", ""), "interstitial") << e.dump();
        networks.push_back(e.value("network", ""));
      }
    }
    EXPECT_EQ(route, level.route);
    EXPECT_EQ(progression, level.progression);
    EXPECT_EQ(static_cast<int>(requestTimes.size()), level.interstitialRequests);
    // An ad shows only the moment the game asks for one, or, asked for during
    // a celebration (a step's cheer is one), once that has ended: a cheer is
    // over within three seconds.
    for (const double t : shownTimes)
      EXPECT_TRUE(std::any_of(requestTimes.begin(), requestTimes.end(), [t](double r) { return std::abs(r - t) < 1e-6; }) ||
                  std::any_of(heldTimes.begin(), heldTimes.end(), [t](double h) { return h < t && t < h + 3; }))
          << "an ad at " << t << " s that no request asked for";
    switch (GetParam().shown) {
      case Shown::None: EXPECT_TRUE(shownTimes.empty()); break;
      case Shown::Every: EXPECT_EQ(shownTimes.size(), requestTimes.size()); break;
      case Shown::Some: EXPECT_LE(shownTimes.size(), requestTimes.size()); break;
    }
    // The first two interstitials of an install come from the direct network,
    // every later one from the mediation network while it has one.
    if (GetParam().shown == Shown::Every) {
      for (size_t i = 0; i < networks.size(); ++i)
        EXPECT_EQ(networks[i], shownSoFar + i < 2 ? "ADMOB" : "MAX") << "interstitial " << shownSoFar + i + 1;
    }
    shownSoFar += networks.size();
    // Every ad was closed, its cross up within 5 s (the script taps it 1 s
    // after it shows, and a tap takes two frames).
    ASSERT_EQ(closedTimes.size(), shownTimes.size())
        << "shown at " << ::testing::PrintToString(shownTimes) << ", closed at " << ::testing::PrintToString(closedTimes)
        << ", asked for at " << ::testing::PrintToString(requestTimes);
    for (size_t i = 0; i < shownTimes.size(); ++i) EXPECT_LE(closedTimes[i] - shownTimes[i], 5 + 1 + 3 * kFrame);
    for (const auto& [key, value] : level.keysAfter) {
      // Paced away, a request never reaches the dispatcher that counts it.
      if (key == "AdmobCount" && GetParam().pacing != "exact") continue;
      EXPECT_EQ(prefs.GetInt(key, 0), value) << key;
    }
    // Nothing is left frozen or muted behind a failed or skipped ad.
    EXPECT_EQ(engine.clock().timeScale(), 1.f);
  }
  if (GetParam().shown == Shown::Some) {
    EXPECT_GT(shownSoFar, 0u);
  }
  EXPECT_EQ(prefs.GetInt("AdsStop", 0), GetParam().adsStop);
  EXPECT_EQ(prefs.GetInt("MaxAdStop", 0), GetParam().maxAdStop);
}

INSTANTIATE_TEST_SUITE_P(Ads, LevelsPlaythrough,
                         ::testing::Values(Variant{"every_ad_fails", "fail", 4096, 0, 0},
                                           Variant{"two_gigabyte_phone", "fail", 2000, 0, 1},
                                           Variant{"one_gigabyte_phone", "fail", 1000, 1, 1},
                                           Variant{"every_ad_fills", "fill", 4096, 0, 0, "exact", Shown::Every},
                                           Variant{"ads_as_configured", "config", 4096, 0, 0, "exact", Shown::Some},
                                           Variant{"every_ad_fills_paced", "fill", 4096, 0, 0, "", Shown::Some},
                                           Variant{"by_taps_with_the_assist", "fail", 4096, 0, 0, "exact", Shown::None,
                                                   "assist"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
