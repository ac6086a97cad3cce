#include "app/app_lifecycle.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(AppLifecycle, EachPauseAndResumeIsToldOnce) {
  std::string said;
  app::AppLifecycle life;
  life.onPause = [&] { said += "P"; };
  life.onResume = [&] { said += "R"; };

  // Minimising sends focus-lost and minimised; restoring sends restored and focus-gained.
  life.FocusLost();
  life.Minimised();
  EXPECT_TRUE(life.paused());
  life.FocusGained();  // a minimised window that gets focus stays paused
  EXPECT_TRUE(life.paused());
  life.Restored();
  life.FocusGained();
  EXPECT_EQ(said, "PR");

  // Another window takes focus and gives it back.
  life.FocusLost();
  life.FocusGained();
  // The phone sends the app away and back.
  life.Background();
  life.Foreground();
  life.Foreground();
  EXPECT_EQ(said, "PRPRPR");
  EXPECT_FALSE(life.paused());
}

}  // namespace
