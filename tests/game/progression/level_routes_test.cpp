/*
 * Checks the scene route table against a second, hand-written copy, so a wanted change has to be
 * made in both. One test compares the cells one by one, another follows NextScene from scene to
 * scene, and the rest look at the dialog flag and at input outside the table. No test changes
 * anything, so they can run in any order.
 */
#include "game/progression/level_routes.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace game {
namespace {

// Every scene's next scene in each of the three levels ("" = not in that level).
const std::map<std::string, std::array<std::string, 3>> kExpected = {
    {"LevelSelection", {"Assembling", "Assembling", "Assembling"}},
    {"Assembling", {"GirlAccident", "KidAccident", "Fueling"}},
    {"Fueling", {"", "", "CarAccident"}},
    {"GirlAccident", {"GirlHospital", "", ""}},
    {"KidAccident", {"", "KidHospital", ""}},
    {"CarAccident", {"", "", "BoyHospital"}},
    {"GirlHospital", {"LevelSelection", "", ""}},
    {"KidHospital", {"", "CarWash", ""}},
    {"BoyHospital", {"", "", "CarWash"}},
    {"CarWash", {"", "LevelSelection", "LevelSelection"}},
};

TEST(LevelRoutes, WholeTable) {
  // The loop below visits expected scenes only; the equal sizes are what reveals an extra route.
  ASSERT_EQ(LevelRoutes().size(), kExpected.size());
  for (const auto& [scene, next] : kExpected)
    for (int level = 0; level < 3; ++level)
      EXPECT_EQ(NextScene(scene, level), next[static_cast<size_t>(level)]) << scene << " in level " << level;
}

TEST(LevelRoutes, EachLevelIsOneChainBackToTheLevelSelection) {
  const std::array<std::vector<std::string>, 3> chains = {{
      {"LevelSelection", "Assembling", "GirlAccident", "GirlHospital", "LevelSelection"},
      {"LevelSelection", "Assembling", "KidAccident", "KidHospital", "CarWash", "LevelSelection"},
      {"LevelSelection", "Assembling", "Fueling", "CarAccident", "BoyHospital", "CarWash", "LevelSelection"},
  }};
  for (int level = 0; level < 3; ++level) {
    std::vector<std::string> walked{"LevelSelection"};
    // The longest chain has 7 names, so 10 leaves room and still ends a walk that circles without
    // coming back to the start.
    while (walked.size() < 10) {
      const std::string next(NextScene(walked.back(), level));
      // A dead end stops the walk early, and the shortened path then fails the comparison.
      if (next.empty()) break;
      walked.push_back(next);
      if (next == "LevelSelection") break;
    }
    EXPECT_EQ(walked, chains[static_cast<size_t>(level)]) << "level " << level;
  }
}

TEST(LevelRoutes, OnlyTheLevelEndsGoThroughTheLevelCompleteDialog) {
  for (const LevelRoute& route : LevelRoutes())
    EXPECT_EQ(route.throughLevelCompleteDialog, route.scene == "GirlHospital" || route.scene == "CarWash")
        << route.scene;
}

TEST(LevelRoutes, UnknownScenesAndLevelsHaveNoExit) {
  // Valid levels are 0 to 2, so -1 and 3 are the nearest values outside on either side.
  EXPECT_TRUE(NextScene("Assembling", -1).empty());
  EXPECT_TRUE(NextScene("Assembling", 3).empty());
  EXPECT_TRUE(NextScene("MainMenu", 0).empty());
  EXPECT_TRUE(NextScene("assembling", 0).empty()) << "scene names are case-sensitive";
}

}  // namespace
}  // namespace game
