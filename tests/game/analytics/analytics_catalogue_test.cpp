/*
 * Pins the exact text of the event names built for levels, skipped assembling steps and ambulance
 * picks: indexes passed in start at 0 while the names count from 1, so Level(9) gives Level_10.
 */
#include "game/analytics/analytics_catalogue.h"

#include <gtest/gtest.h>

#include <string>

namespace game::event_names {
namespace {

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
