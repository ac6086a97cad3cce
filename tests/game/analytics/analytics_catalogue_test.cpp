#include "game/analytics/analytics_catalogue.h"

#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>

namespace game::event_names {
namespace {

struct StepCase {
  const char* scene;
  int selectedLevel;
  std::optional<std::string> event;
};

// Every scene of every level, whether or not the route visits it there.
const StepCase kStepCases[] = {
    {"Assembling", 0, "Level_1_1Assembling"},
    {"Assembling", 1, "Level_2_1Assembling"},
    {"Assembling", 2, "Level_3_1Assembling"},
    {"Fueling", 0, "Level_1_2Fueling"},
    {"Fueling", 1, "Level_2_2Fueling"},
    {"Fueling", 2, "Level_3_2Fueling"},
    {"GirlAccident", 0, "Level_1_2Accident"},
    {"GirlAccident", 1, "Level_2_2Accident"},
    {"GirlAccident", 2, "Level_3_2Accident"},
    {"KidAccident", 0, "Level_1_2Accident"},
    {"KidAccident", 1, "Level_2_2Accident"},
    {"KidAccident", 2, "Level_3_2Accident"},
    {"CarAccident", 0, "Level_1_3Accident"},
    {"CarAccident", 1, "Level_2_3Accident"},
    {"CarAccident", 2, "Level_3_3Accident"},
    {"GirlHospital", 0, "Level_1_3Treatment"},
    {"GirlHospital", 1, "Level_2_3Treatment"},
    {"GirlHospital", 2, "Level_3_3Treatment"},
    {"KidHospital", 0, "Level_1_3Treatment"},
    {"KidHospital", 1, "Level_2_3Treatment"},
    {"KidHospital", 2, "Level_3_3Treatment"},
    {"BoyHospital", 0, "Level_1_4Treatment"},
    {"BoyHospital", 1, "Level_2_4Treatment"},
    {"BoyHospital", 2, "Level_3_4Treatment"},
    // The car wash is no part of the first level's route.
    {"CarWash", 0, std::nullopt},
    {"CarWash", 1, "Level_2_4Wash"},
    {"CarWash", 2, "Level_3_5Wash"},
    {"MainMenu", 0, std::nullopt},
    {"LevelSelection", 1, std::nullopt},
    {"carwash", 1, std::nullopt},
};

TEST(AnalyticsCatalogue, StepEventOfEverySceneInEveryLevel) {
  for (const StepCase& c : kStepCases)
    EXPECT_EQ(Step(c.scene, c.selectedLevel), c.event)
        << c.scene << " in level " << c.selectedLevel;
}

TEST(AnalyticsCatalogue, TheStepTableHoldsNoSceneTheCasesMiss) {
  std::set<std::string> covered;
  for (const StepCase& c : kStepCases)
    if (c.event) covered.insert(c.scene);
  for (const ProgressionStep& step : ProgressionSteps())
    EXPECT_TRUE(covered.count(std::string(step.scene))) << step.scene;
}

TEST(AnalyticsCatalogue, LevelAndDesignEventNames) {
  EXPECT_EQ(Level(0), "Level_1");
  EXPECT_EQ(Level(1), "Level_2");
  EXPECT_EQ(Level(2), "Level_3");
  EXPECT_EQ(AssemblingSkip(0), "Level_1_1Assembling_Skip");
  EXPECT_EQ(AssemblingSkip(2), "Level_3_1Assembling_Skip");
  EXPECT_EQ(AmbulancePicked(0), "Ambulance_1");
  EXPECT_EQ(AmbulancePicked(1), "Ambulance_2");
  // Plain decimal concatenation past one digit too.
  EXPECT_EQ(AmbulancePicked(11), "Ambulance_12");
  EXPECT_EQ(Level(9), "Level_10");
}

}  // namespace
}  // namespace game::event_names
