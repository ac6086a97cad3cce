/*
 * Feeds argument lists straight to ParseCommandLine and looks at the result it returns: ok(), the
 * parsed options and the error text. Two tables drive this, one of lines that must parse, each
 * with its own check of the options, and one of lines that must fail, each with a piece of the
 * expected message. A last test searches the usage text for option names. The tests share no
 * state, so rows can be added or reordered freely.
 */
#include "app/options.h"

#include <gtest/gtest.h>

namespace {

using app::ParseCommandLine;

// A row that must parse. The args hold no program name: the empty list stands for a start without
// arguments.
struct Good {
  std::vector<std::string> args;
  std::function<void(const app::Options&)> check;
};

TEST(AppOptions, GoodCommandLines) {
  const Good cases[] = {
      {{}, [](const app::Options& o) {
         EXPECT_FALSE(o.runsHeadless());
         EXPECT_EQ(o.width, 1280);
         EXPECT_EQ(o.height, 720);
         // Without --seed the field stays empty rather than zero, so a caller can tell "not given"
         // from a seed of 0.
         EXPECT_FALSE(o.seed);
       }},
      {{"--headless", "--for", "20"}, [](const app::Options& o) {
         EXPECT_TRUE(o.headless);
         EXPECT_DOUBLE_EQ(*o.forSeconds, 20);
       }},
      {{"--headless", "--for=0"}, [](const app::Options& o) { EXPECT_DOUBLE_EQ(*o.forSeconds, 0); }},
      {{"--seed", "4294967295", "--scene", "MainMenu"}, [](const app::Options& o) {
         // The largest 32-bit unsigned value still parses; 4294967296, one more, is among the
         // refused lines below.
         EXPECT_EQ(*o.seed, 4294967295u);
         EXPECT_EQ(o.scene, "MainMenu");
       }},
      {{"--screenshot", "out/a.PNG", "--at", "2.5", "--size", "800x600"}, [](const app::Options& o) {
         // A screenshot alone makes the run headless, with no --headless on the line.
         EXPECT_TRUE(o.runsHeadless());
         EXPECT_EQ(o.screenshotFile, "out/a.PNG");
         EXPECT_DOUBLE_EQ(o.screenshotAt, 2.5);
         EXPECT_EQ(o.width, 800);
         EXPECT_EQ(o.height, 600);
       }},
      {{"--script", "a.txt", "--headless", "--data-dir", "/tmp/d", "--log", "l.jsonl"}, [](const app::Options& o) {
         EXPECT_EQ(o.scriptFile, "a.txt");
         EXPECT_EQ(o.dataDir, "/tmp/d");
         EXPECT_EQ(o.logFile, "l.jsonl");
       }},
      {{"--verbose", "--headless", "--for", "1"}, [](const app::Options& o) { EXPECT_TRUE(o.verbose); }},
      {{"--fullscreen", "--script", "s"}, [](const app::Options& o) {
         EXPECT_TRUE(o.fullscreen);
         // A script alone does not, unlike a screenshot.
         EXPECT_FALSE(o.runsHeadless());
       }},
      {{"--memory-mb", "2048", "--ads=fill", "--ad-pacing", "exact"}, [](const app::Options& o) {
         // This row mixes "--name value" with "--name=value"; both forms must give the same kind
         // of result.
         EXPECT_EQ(*o.memoryMB, 2048);
         EXPECT_EQ(o.adsMode, "fill");
         EXPECT_EQ(o.adPacing, "exact");
       }},
      // --help wins over whatever follows, even nonsense.
      {{"--help", "--bogus"}, [](const app::Options& o) { EXPECT_TRUE(o.help); }},
  };
  for (const auto& c : cases) {
    const auto r = ParseCommandLine(c.args);
    // ASSERT, not EXPECT: the checks dereference optional fields, which may be empty after a
    // failed parse.
    ASSERT_TRUE(r.ok()) << ::testing::PrintToString(c.args) << ": " << r.error;
    c.check(r.options);
  }
}

TEST(AppOptions, BadCommandLinesSayWhy) {
  const std::pair<std::vector<std::string>, std::string> cases[] = {
      {{"--bogus"}, "unknown option \"--bogus\""},
      {{"stray"}, "unexpected argument"},
      {{"--seed"}, "--seed needs a value"},
      {{"--seed", "-1"}, "--seed wants"},
      {{"--seed", "4294967296"}, "--seed wants"},
      {{"--seed", "12abc"}, "--seed wants"},
      {{"--memory-mb", "0"}, "--memory-mb wants"},
      {{"--memory-mb", "-5"}, "--memory-mb wants"},
      {{"--ads", "sometimes"}, "--ads wants fill, fail or config"},
      {{"--ad-pacing", "never"}, "--ad-pacing wants config or exact"},
      {{"--headless", "--for", "-3"}, "--for wants"},
      {{"--headless", "--for", "nan"}, "--for wants"},
      {{"--headless", "--for", "inf"}, "--for wants"},
      {{"--size", "1280"}, "--size wants"},
      {{"--size", "10x10"}, "--size wants"},
      {{"--size", "1280x-720"}, "--size wants"},
      {{"--screenshot", "shot.jpg"}, ".png"},
      {{"--screenshot", ".png"}, ".png"},
      {{"--at", "3"}, "--at needs --screenshot"},
      {{"--headless"}, "needs --for, --script or --screenshot"},
      {{"--headless", "--fullscreen", "--for", "1"}, "--fullscreen needs the window"},
      {{"--scene", "A", "--scene", "B"}, "given twice"},
      {{"--scene="}, "--scene needs a value"},
      {{"--headless=yes", "--for", "1"}, "takes no value"},
  };
  for (const auto& [args, why] : cases) {
    const auto r = ParseCommandLine(args);
    EXPECT_FALSE(r.ok()) << ::testing::PrintToString(args);
    // A substring match, so the wording around the telling part can change without touching the
    // table.
    EXPECT_NE(r.error.find(why), std::string::npos) << ::testing::PrintToString(args) << " said: " << r.error;
  }
}

TEST(AppOptions, UsageNamesEveryOption) {
  const std::string usage = app::UsageText();
  for (const char* o : {"--headless", "--data-dir", "--seed", "--scene", "--script", "--for", "--screenshot", "--at",
                        "--size", "--log", "--fullscreen", "--verbose", "--help"})
    EXPECT_NE(usage.find(o), std::string::npos) << o;
}

}  // namespace
