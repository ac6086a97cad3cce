/*
 * Loads configuration files, good and damaged, and checks the resulting GameConfig together with
 * what was logged and what reached the console. Most cases start from the shipped file as JSON,
 * change a few values, write the result to a temporary folder and load that copy. The rule tested
 * throughout is that a bad or absent value falls back to its default, the rest still loads, and
 * one log line beginning with "Config " tells of it. The fixture mutes the log's echo to stderr,
 * and a helper turns it on just for the load whose console output matters.
 */
#include "game/core/game_config.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <nlohmann/json.hpp>
#include <ostream>
#include <stdexcept>
#include <string>

#include "engine/log.h"
#include "platform/device_services_desktop.h"
#include "support/temp_dir.h"

namespace game {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// AC_SOURCE_DIR is set when the tests are built, so the path does not depend on the folder they
// are started from.
const fs::path kShippedConfig = fs::path(AC_SOURCE_DIR) / "config" / "game.json";

using testing_support::TempDir;

fs::path WriteConfig(const fs::path& dir, const std::string& text) {
  const fs::path path = dir / "game.json";
  // Binary mode writes the bytes unchanged on every platform. The unnamed stream closes at the end
  // of this statement, so the file is complete before its path is returned.
  std::ofstream(path, std::ios::binary) << text;
  return path;
}

// Parses the file anew for each caller, so a test may change its copy freely.
json ShippedJson() {
  std::ifstream in(kShippedConfig);
  return json::parse(in);
}

class GameConfigTest : public testing::Test {
 protected:
  GameConfigTest() { engine::Log::SetEchoToStderr(false); }
  ~GameConfigTest() override { engine::Log::SetEchoToStderr(true); }

  // The name is the same each time, so a second call in one test replaces the first file.
  fs::path Write(const std::string& text) { return WriteConfig(dir.path(), text); }

  // Loads as the app does, with the console showing only what the player
  // must hear of; `console` gets what it showed.
  GameConfig LoadOnQuietConsole(const fs::path& path, std::string& console) {
    // Echo goes on before the capture starts and off after it ends, which puts back the muted
    // state the fixture set up. With diagnostics off, only the lines meant for the player come
    // through.
    engine::Log::SetEchoToStderr(true);
    engine::Log::SetEchoDiagnostics(false);
    testing::internal::CaptureStderr();
    GameConfig c = GameConfig::Load(path);
    // This call also ends the capture; stderr stays redirected until it has run.
    console = testing::internal::GetCapturedStderr();
    engine::Log::SetEchoDiagnostics(true);
    engine::Log::SetEchoToStderr(false);
    return c;
  }

  // Picks the loader's own lines out of the log. rfind with position 0 can match only at the
  // start, so a line with "Config " further in is left out.
  std::vector<std::string> ConfigLines() const {
    std::vector<std::string> out;
    std::copy_if(log.lines.begin(), log.lines.end(), std::back_inserter(out),
                 [](const std::string& l) { return l.rfind("Config ", 0) == 0; });
    return out;
  }

  TempDir dir;
  engine::LogCapture log;
};

TEST_F(GameConfigTest, ShippedFileIsCompleteAndLoadsQuietly) {
  const GameConfig c = GameConfig::Load(kShippedConfig);
  // The message after << is evaluated only on failure, when there is at least one line, so front()
  // is never called on an empty list.
  EXPECT_TRUE(log.lines.empty()) << log.lines.front();
  EXPECT_TRUE(c.parentalGate);
  EXPECT_FALSE(c.applicationId.empty());
  // Pointers let one loop cover several fields without copying them; the loop over the ids below
  // does the same.
  for (const std::string* link : {&c.links.rateBase, &c.links.privacyPolicy, &c.links.moreGames})
    EXPECT_TRUE(platform::IsOpenableUrl(*link)) << *link;
  EXPECT_TRUE(platform::IsOpenableUrl(c.RateUrl(c.applicationId)));
  EXPECT_FALSE(c.analytics.gameAnalytics.gameKey.empty());
  EXPECT_FALSE(c.analytics.gameAnalytics.secretKey.empty());
  for (const std::string* id :
       {&c.ads.mediation.sdkKey, &c.ads.mediation.interstitialUnitId,
        &c.ads.mediation.rewardedUnitId, &c.ads.mediation.bannerUnitId, &c.ads.mediation.mrecUnitId,
        &c.ads.direct.appId, &c.ads.direct.interstitialUnitId, &c.ads.direct.rewardedUnitId,
        &c.ads.direct.bannerUnitId, &c.ads.direct.appOpenUnitId})
    EXPECT_FALSE(id->empty());
  // Placeholders only until a release replaces them.
  EXPECT_NE(c.applicationId.find("example"), std::string::npos);
}

TEST_F(GameConfigTest, ReadsEveryKindOfField) {
  // Starting from the complete shipped file matters: a field left out would add a log line, and
  // this test expects none.
  json j = ShippedJson();
  j["parentalGate"] = false;
  j["applicationId"] = "org.example.other";
  j["links"]["privacyPolicy"] = "https://example.org/pp";
  j["analytics"]["attribution"]["environment"] = "production";
  j["ads"]["direct"]["useTestIds"] = false;
  // A braced list of plain strings becomes a JSON array, since an object would need pairs as its
  // elements.
  j["ads"]["consent"]["testDeviceIds"] = {"device-a", "device-b"};
  j["ads"]["standIn"]["fillRate"] = 0.25;
  j["ads"]["standIn"]["loadDelaySeconds"] = 3;  // a whole number is a number too
  j["ads"]["standIn"]["failurePattern"] = {false, true, true};
  j["ads"]["pacing"]["minSecondsBetween"] = 0;  // the exact timing
  j["ads"]["pacing"]["quietSecondsAfterLaunch"] = 45.5;
  const GameConfig c = GameConfig::Load(Write(j.dump()));

  EXPECT_TRUE(log.lines.empty());
  EXPECT_FALSE(c.parentalGate);
  EXPECT_EQ(c.applicationId, "org.example.other");
  EXPECT_EQ(c.links.privacyPolicy, "https://example.org/pp");
  EXPECT_EQ(c.analytics.attribution.environment, "production");
  EXPECT_FALSE(c.ads.direct.useTestIds);
  EXPECT_EQ(c.ads.consent.testDeviceIds, (std::vector<std::string>{"device-a", "device-b"}));
  EXPECT_DOUBLE_EQ(c.ads.standIn.fillRate, 0.25);
  EXPECT_DOUBLE_EQ(c.ads.standIn.loadDelaySeconds, 3.0);
  EXPECT_EQ(c.ads.standIn.failurePattern, (std::vector<bool>{false, true, true}));
  EXPECT_DOUBLE_EQ(c.ads.pacing.minSecondsBetween, 0.0);
  EXPECT_DOUBLE_EQ(c.ads.pacing.quietSecondsAfterLaunch, 45.5);
}

// Covers files that cannot be used at all. Each builder makes its file in the temporary folder and
// returns the path; the load must then equal the defaults and log a single line with the stated
// reason.
TEST_F(GameConfigTest, UnreadableFilesGiveTheDefaultsWithOneLine) {
  struct Case {
    const char* name;
    std::function<fs::path(const fs::path& dir)> file;
    const char* says;
  };
  // The oversized file is valid JSON of 1048576 spaces plus 11 other characters, so its size is
  // the only ground for refusing it. The fifo and the device link need their type checked before
  // any reading.
  const Case cases[] = {
      {"Missing", [](const fs::path& dir) { return dir / "nothing-here.json"; }, "not found"},
      {"Folder", [](const fs::path& dir) { return dir; }, "a folder"},
      {"Fifo",
       [](const fs::path& dir) {
         // Opening a fifo for reading blocks until a writer appears, and none ever does here. A
         // loader that opened it first would hang the test.
         const fs::path p = dir / "fifo.json";
         ::mkfifo(p.c_str(), 0600);
         return p;
       },
       "not a regular file"},
      {"LinkToDevZero",
       [](const fs::path& dir) {
         // /dev/zero never reaches an end, so reading it whole would not finish. The file type has
         // to be judged at the target of the link, not at the link itself.
         const fs::path p = dir / "zero.json";
         fs::create_symlink("/dev/zero", p);
         return p;
       },
       "not a regular file"},
      {"PastOneMegabyte",
       [](const fs::path& dir) { return WriteConfig(dir, "{\"pad\": \"" + std::string(1 << 20, ' ') + "\"}"); },
       "larger than 1 MB"},
      // The parser calls these out of range rather than a syntax error.
      {"NumberTooLargeForADouble",
       [](const fs::path& dir) { return WriteConfig(dir, R"({"ads": {"standIn": {"fillRate": 1e400}}})"); },
       "not valid JSON"},
      {"Empty", [](const fs::path& dir) { return WriteConfig(dir, ""); }, "not valid JSON"},
      {"Truncated",
       [](const fs::path& dir) {
         // Half of the text lacks the closing brace of the outer object, so it cannot parse.
         const std::string text = ShippedJson().dump(2);
         return WriteConfig(dir, text.substr(0, text.size() / 2));
       },
       "not valid JSON"},
      {"Array", [](const fs::path& dir) { return WriteConfig(dir, "[1, 2]"); },
       "not a JSON object"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The capture belongs to the fixture, so the lines of the previous case have to go before the
    // count of one can hold.
    log.Clear();
    std::string console;
    // The argument c.file(...) is evaluated before the helper starts, so the file exists before
    // the console is captured. The helper fills `console` for the checks further down.
    EXPECT_EQ(LoadOnQuietConsole(c.file(dir.path()), console), GameConfig::Default());
    const auto lines = ConfigLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find(c.says), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find("defaults"), std::string::npos) << lines[0];
    // A damaged file is said on the console too, once; a build without one is not.
    EXPECT_EQ(console, std::string(c.name) == "Missing" ? "" : lines[0] + "\n");
  }
}

TEST_F(GameConfigTest, BrokenJsonNeverEchoesTheKeys) {
  // The parser's own message quotes the text around the fault.
  GameConfig::Load(
      Write(R"({"analytics": {"gameAnalytics": {"secretKey": "hunter2-secret" oops}}})"));
  // Makes sure the failure was reported at all; with an empty log the next check would prove
  // nothing.
  ASSERT_EQ(ConfigLines().size(), 1u);
  EXPECT_FALSE(log.HasLine("hunter2"));
}

// One wrong value in an otherwise good file. `path` leads to the value in the JSON, while `logged`
// is the dotted name expected in the log line.
struct BadField {
  const char* name;
  std::vector<std::string> path;  // where the bad value goes in the shipped file
  json value;
  const char* logged;  // the field name the log line gives
  // Sets in the expected config what the bad value should leave at its default, so the remaining
  // fields are still compared with the shipped values.
  std::function<void(GameConfig& expected)> keepsDefault;
};

// GoogleTest finds this by its name and prints the case name; without it the parameter would show
// up as raw bytes in test output.
void PrintTo(const BadField& c, std::ostream* os) { *os << c.name; }

class GameConfigBadField : public GameConfigTest, public testing::WithParamInterface<BadField> {};

// Builds the expected config by loading the shipped file and resetting the one affected part.
// Comparing whole configs then shows both that the bad value was dropped and that its neighbours
// were kept.
TEST_P(GameConfigBadField, KeepsItsDefaultAndTheRestLoads) {
  const BadField& c = GetParam();
  json j = ShippedJson();
  // Walks down with a pointer because a reference cannot be moved to another node. For {"ads",
  // "standIn", "fillRate"} it takes three steps and ends on the number, and the assignment after
  // the loop changes `j` itself. A misspelt key would be created instead of failing.
  json* node = &j;
  for (const auto& key : c.path) node = &(*node)[key];
  *node = c.value;

  std::string console;
  const GameConfig loaded = LoadOnQuietConsole(Write(j.dump()), console);
  // The shipped file loads without logging, so this second load does not disturb the count of one
  // line below.
  GameConfig expected = GameConfig::Load(kShippedConfig);
  c.keepsDefault(expected);
  EXPECT_EQ(loaded, expected);

  const auto lines = ConfigLines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find(c.logged), std::string::npos) << lines[0];
  EXPECT_EQ(console, lines[0] + "\n");
  // A wrong text value may be private, so the line may name the field but not quote what was in
  // it. A new text case needs a value that does not occur in the message by chance.
  if (c.value.is_string()) {
    EXPECT_EQ(lines[0].find(c.value.get<std::string>()), std::string::npos) << "value in the log";
  }
}

// At namespace scope the lambdas in the table can read it without a capture, which keeps them free
// of references to locals.
const GameConfig kDefaults = GameConfig::Default();

// The cases mix wrong types, such as "yes" for a flag, with values of the right type that are out
// of range, such as 1.5 for a fill rate or -1 for a delay. WholeSectionNotAnObject stops its path
// at the section, so a text replaces the entire object; all of ads.mediation then takes its
// defaults and the line names ads.mediation.sdkKey.
INSTANTIATE_TEST_SUITE_P(
    Fields, GameConfigBadField,
    testing::Values(
        BadField{"GateAsText",
                 {"parentalGate"},
                 "yes",
                 "parentalGate",
                 [](GameConfig& e) { e.parentalGate = kDefaults.parentalGate; }},
        BadField{"GateNull",
                 {"parentalGate"},
                 nullptr,
                 "parentalGate",
                 [](GameConfig& e) { e.parentalGate = kDefaults.parentalGate; }},
        BadField{"LinkNotWeb",
                 {"links", "privacyPolicy"},
                 "javascript:alert(1)",
                 "links.privacyPolicy",
                 [](GameConfig& e) { e.links.privacyPolicy = kDefaults.links.privacyPolicy; }},
        BadField{"LinkAsNumber",
                 {"links", "moreGames"},
                 42,
                 "links.moreGames",
                 [](GameConfig& e) { e.links.moreGames = kDefaults.links.moreGames; }},
        BadField{"AppIdWithQuery",
                 {"applicationId"},
                 "com.example&evil=1",
                 "applicationId",
                 [](GameConfig& e) { e.applicationId = kDefaults.applicationId; }},
        BadField{"SecretAsNumber",
                 {"analytics", "gameAnalytics", "secretKey"},
                 1234,
                 "analytics.gameAnalytics.secretKey",
                 [](GameConfig& e) {
                   e.analytics.gameAnalytics.secretKey =
                       kDefaults.analytics.gameAnalytics.secretKey;
                 }},
        BadField{"UnknownEnvironment",
                 {"analytics", "attribution", "environment"},
                 "staging",
                 "analytics.attribution.environment",
                 [](GameConfig& e) {
                   // "staging" is text like the accepted "production", so this case depends on the
                   // check of the value, not of its type.
                   e.analytics.attribution.environment =
                       kDefaults.analytics.attribution.environment;
                 }},
        BadField{"WholeSectionNotAnObject",
                 {"ads", "mediation"},
                 "off",
                 "ads.mediation.sdkKey",
                 [](GameConfig& e) { e.ads.mediation = kDefaults.ads.mediation; }},
        BadField{"FillRateAboveOne",
                 {"ads", "standIn", "fillRate"},
                 1.5,
                 "ads.standIn.fillRate",
                 [](GameConfig& e) { e.ads.standIn.fillRate = kDefaults.ads.standIn.fillRate; }},
        BadField{"NegativeDelay",
                 {"ads", "standIn", "loadDelaySeconds"},
                 -1,
                 "ads.standIn.loadDelaySeconds",
                 [](GameConfig& e) {
                   e.ads.standIn.loadDelaySeconds = kDefaults.ads.standIn.loadDelaySeconds;
                 }},
        BadField{"PatternWithANumber",
                 {"ads", "standIn", "failurePattern"},
                 json{true, 0},
                 "ads.standIn.failurePattern",
                 [](GameConfig& e) {
                   // json{true, 0} is the array [true, 0]. One element of the wrong type rejects
                   // the whole list; the good `true` is not kept.
                   e.ads.standIn.failurePattern = kDefaults.ads.standIn.failurePattern;
                 }},
        BadField{"TestIdsFlagAsNumber",
                 {"ads", "direct", "useTestIds"},
                 0,
                 "ads.direct.useTestIds",
                 [](GameConfig& e) { e.ads.direct.useTestIds = kDefaults.ads.direct.useTestIds; }},
        BadField{"DeviceIdsNotText",
                 {"ads", "consent", "testDeviceIds"},
                 json{"a", 2},
                 "ads.consent.testDeviceIds",
                 [](GameConfig& e) {
                   // The same rule for text lists: ["a", 2] does not shrink to ["a"].
                   e.ads.consent.testDeviceIds = kDefaults.ads.consent.testDeviceIds;
                 }}),
    [](const testing::TestParamInfo<BadField>& info) { return info.param.name; });

TEST_F(GameConfigTest, MissingFieldsKeepTheirDefaultsInOneLine) {
  // The gate is given as false, the opposite of its default, so the comparison shows that a
  // present field counts even when nearly everything else is absent. The empty "links" object
  // still has its fields reported.
  const GameConfig c = GameConfig::Load(Write(R"({"parentalGate": false, "links": {}})"));
  GameConfig expected = GameConfig::Default();
  expected.parentalGate = false;
  EXPECT_EQ(c, expected);
  const auto lines = ConfigLines();
  ASSERT_EQ(lines.size(), 1u);
  // Finding these words together means applicationId is named first; the other names may stand
  // anywhere in the same line.
  EXPECT_NE(lines[0].find("missing applicationId"), std::string::npos);
  EXPECT_NE(lines[0].find("links.rateBase"), std::string::npos);
  EXPECT_NE(lines[0].find("ads.standIn.fillRate"), std::string::npos);
}

TEST_F(GameConfigTest, DefaultsOpenNoLinksAndKeepTheGateAndTestAds) {
  const GameConfig c = GameConfig::Default();
  EXPECT_TRUE(c.parentalGate);
  EXPECT_TRUE(c.ads.direct.useTestIds);
  EXPECT_TRUE(c.ads.consent.tagForUnderAgeOfConsent);
  // The id is well formed, so the empty result comes from the defaults having no base address to
  // put it behind.
  EXPECT_EQ(c.RateUrl("com.example.ambulancecrew"), "");
  EXPECT_TRUE(c.links.privacyPolicy.empty());
  EXPECT_TRUE(c.links.moreGames.empty());
}

TEST_F(GameConfigTest, RateUrlAppendsOnlyAPlainApplicationId) {
  GameConfig c;
  c.links.rateBase = "https://store.example.com/details?id=";
  EXPECT_EQ(c.RateUrl("com.example.ambulancecrew"),
            "https://store.example.com/details?id=com.example.ambulancecrew");
  EXPECT_EQ(c.RateUrl(""), "");
  // An & would begin another query parameter and a space does not belong in an address, so such
  // ids yield an empty string rather than a partly usable link.
  EXPECT_EQ(c.RateUrl("com.example&hl=xx"), "");
  EXPECT_EQ(c.RateUrl("com.example app"), "");
}

// Adds the candidates from the lowest rank to the highest and leaves the earlier ones in place, so
// each new file has to win over those already found.
TEST_F(GameConfigTest, FindsTheFileNextToTheProgramFirstThenInTheSourceTree) {
  const fs::path exeDir = dir.path() / "bin";
  fs::create_directories(exeDir / "config");
  // The config folder exists but holds no game.json yet; a folder alone must not stop the search
  // from reaching the source tree.
  EXPECT_EQ(FindConfigPath(exeDir), kShippedConfig);

  std::ofstream(exeDir / "config" / "game.json") << "{}";
  EXPECT_EQ(FindConfigPath(exeDir), exeDir / "config" / "game.json");

  std::ofstream(exeDir / "game.json") << "{}";
  EXPECT_EQ(FindConfigPath(exeDir), exeDir / "game.json");
}

}  // namespace
}  // namespace game
