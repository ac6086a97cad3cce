// The browser page's URL parameters become the desktop's options, with its
// rules: only the parameters a page may set, decoded, bad values refused.
#include "app/web_parameters.h"

#include <gtest/gtest.h>

namespace {

TEST(WebParameters, MapOntoTheDesktopOptions) {
  const app::WebParameters w =
      app::ParseWebParameters("?scene=MainMenu&seed=7&ads=fill&ad-pacing=exact&memory-mb=512&script=play%2Flevel1.txt&log=console&fast=1",
                              "/run/script.txt");
  ASSERT_TRUE(w.parsed.ok()) << w.parsed.error;
  const app::Options& o = w.parsed.options;
  EXPECT_EQ(o.scene, "MainMenu");
  EXPECT_EQ(*o.seed, 7u);
  EXPECT_EQ(o.adsMode, "fill");
  EXPECT_EQ(o.adPacing, "exact");
  EXPECT_EQ(*o.memoryMB, 512);
  // The page fetched the script; the game reads the copy.
  EXPECT_EQ(o.scriptFile, "/run/script.txt");
  EXPECT_TRUE(w.logToConsole);
  EXPECT_TRUE(w.fast);
  // A page is never headless: it always has its canvas.
  EXPECT_FALSE(o.runsHeadless());
}

TEST(WebParameters, NothingGivenIsAPlainRun) {
  for (const char* query : {"", "?", "?&&", "?utm_source=x"}) {
    const app::WebParameters w = app::ParseWebParameters(query, "/s");
    ASSERT_TRUE(w.parsed.ok()) << query;
    EXPECT_TRUE(w.parsed.options.scene.empty()) << query;
    EXPECT_FALSE(w.fast || w.logToConsole) << query;
  }
}

TEST(WebParameters, OnlyWhatAPageMaySetReachesTheOptions) {
  // A link must not choose where files go or make the run headless.
  const app::WebParameters w =
      app::ParseWebParameters("data-dir=/etc&screenshot=/x.png&headless=1&log-file=/x&for=1", "/s");
  ASSERT_TRUE(w.parsed.ok());
  const app::Options& o = w.parsed.options;
  EXPECT_TRUE(o.dataDir.empty());
  EXPECT_TRUE(o.screenshotFile.empty());
  EXPECT_FALSE(o.runsHeadless());
  EXPECT_TRUE(o.logFile.empty());
  EXPECT_FALSE(o.forSeconds);
}

TEST(WebParameters, BadValuesAreTheDesktopsErrors) {
  for (const char* query : {"seed=x", "ads=sometimes", "ad-pacing=never", "memory-mb=-3", "seed=1&seed=2", "log=file", "scene="}) {
    const app::WebParameters w = app::ParseWebParameters(query, "/s");
    EXPECT_FALSE(w.parsed.ok()) << query;
    EXPECT_FALSE(w.parsed.error.empty()) << query;
  }
}

TEST(WebParameters, DecodesEscapesAndLeavesBadOnes) {
  EXPECT_EQ(app::DecodeUrlComponent("Boy%20Hospital+x"), "Boy Hospital x");
  EXPECT_EQ(app::DecodeUrlComponent("a%2Fb"), "a/b");
  EXPECT_EQ(app::DecodeUrlComponent("100%"), "100%");
  EXPECT_EQ(app::DecodeUrlComponent("%zz%4"), "%zz%4");
}

}  // namespace
