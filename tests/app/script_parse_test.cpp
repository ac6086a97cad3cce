/*
 * Feeds script text to the parser and checks the commands and error messages that come out, with
 * no engine running. Single lines go through ParseScriptLine, which gives a command, or none with
 * an error text that stays empty when the line simply holds no command. Whole texts go through
 * ParseScript, which collects commands and errors side by side and adds the rules that span lines,
 * such as a press needing its release.
 */
#include "app/script.h"

#include <gtest/gtest.h>

namespace {

using app::ScriptOp;

TEST(AppScriptParse, GoodLines) {
  struct Case {
    std::string line;
    // Each check looks only at the fields its line is about. The generic lambdas fit because
    // std::function calls them with a ScriptCommand.
    std::function<void(const app::ScriptCommand&)> check;
  };
  const Case cases[] = {
      {"wait 1.5", [](const auto& c) {
         EXPECT_EQ(c.op, ScriptOp::Wait);
         EXPECT_DOUBLE_EQ(c.seconds, 1.5);
       }},
      {"  tap Canvas/PlayButton   # the big triangle", [](const auto& c) {
         EXPECT_EQ(c.op, ScriptOp::Tap);
         EXPECT_EQ(c.ref, "Canvas/PlayButton");
         // The source text loses the outer spaces and the trailing comment. A # inside a word
         // starts no comment: level#2 further down stays whole.
         EXPECT_EQ(c.source, "tap Canvas/PlayButton");
       }},
      {"tap \"Play Button\"", [](const auto& c) { EXPECT_EQ(c.ref, "Play Button"); }},
      {"drag Injection to @BoyHospital.injectionPoint", [](const auto& c) {
         EXPECT_EQ(c.op, ScriptOp::Drag);
         EXPECT_EQ(c.ref, "Injection");
         EXPECT_EQ(c.toRef, "@BoyHospital.injectionPoint");
         EXPECT_DOUBLE_EQ(c.seconds, app::kDefaultDragSeconds);
       }},
      {"drag @Garage.tools[2] to Ambulance over 1.25", [](const auto& c) {
         EXPECT_EQ(c.ref, "@Garage.tools[2]");
         EXPECT_DOUBLE_EQ(c.seconds, 1.25);
       }},
      {"call UiManager.OpenPauseDialogue", [](const auto& c) {
         EXPECT_EQ(c.op, ScriptOp::Call);
         EXPECT_EQ(c.name, "UiManager");
         EXPECT_EQ(c.operation, "OpenPauseDialogue");
         EXPECT_FALSE(c.intArg);
       }},
      {"call LevelSelection.OnClickLevel -2", [](const auto& c) { EXPECT_EQ(c.intArg, -2); }},
      {"set selAmbulance 1", [](const auto& c) {
         EXPECT_EQ(c.op, ScriptOp::Set);
         EXPECT_EQ(c.name, "selAmbulance");
         EXPECT_EQ(c.value, 1);
       }},
      {"pref Level_3_Played 1", [](const auto& c) {
         EXPECT_EQ(c.op, ScriptOp::Pref);
         EXPECT_EQ(c.name, "Level_3_Played");
       }},
      {"expect-pref sounds 0", [](const auto& c) { EXPECT_EQ(c.op, ScriptOp::ExpectPref); }},
      {"expect-scene MainMenu", [](const auto& c) { EXPECT_EQ(c.name, "MainMenu"); }},
      // The text is the rest of the line, quotes and spaces included.
      {"expect-event \"kind\":\"scene\",\"name\":\"MainMenu\"", [](const auto& c) {
         // This text begins and ends with a quote and still keeps both, because they belong to
         // different quoted pieces. "two words" below is one quoted piece, so its quotes are
         // dropped.
         EXPECT_EQ(c.name, "\"kind\":\"scene\",\"name\":\"MainMenu\"");
       }},
      {"expect-event Max Interstitial ad loaded", [](const auto& c) { EXPECT_EQ(c.name, "Max Interstitial ad loaded"); }},
      {"expect-event \"two words\"", [](const auto& c) { EXPECT_EQ(c.name, "two words"); }},
      {"expect-event level#2", [](const auto& c) { EXPECT_EQ(c.name, "level#2"); }},
      {"shot menu/start.png", [](const auto& c) { EXPECT_EQ(c.name, "menu/start.png"); }},
      {"on-ad close", [](const auto& c) {
         EXPECT_EQ(c.op, ScriptOp::OnAd);
         EXPECT_DOUBLE_EQ(c.seconds, app::kDefaultAdCloseAfter);
       }},
      {"on-ad close after 2.5", [](const auto& c) { EXPECT_DOUBLE_EQ(c.seconds, 2.5); }},
  };
  for (const auto& c : cases) {
    std::string error;
    // The 7 is arbitrary; it has to come back unchanged in cmd->line.
    const auto cmd = app::ParseScriptLine(c.line, 7, &error);
    ASSERT_TRUE(cmd) << c.line << ": " << error;
    EXPECT_EQ(cmd->line, 7);
    c.check(*cmd);
  }
}

TEST(AppScriptParse, BlankAndCommentLinesAreNoCommands) {
  // A lone "\r" is what remains of an empty line in a file with Windows line ends.
  for (const char* line : {"", "   ", "# a note", "\t# indented note", "\r"}) {
    std::string error;
    EXPECT_FALSE(app::ParseScriptLine(line, 1, &error)) << line;
    EXPECT_EQ(error, "") << line;
  }
}

TEST(AppScriptParse, BadLinesSayWhy) {
  // The second text is only a part of the expected message. 99999999999 is refused because it does
  // not fit a 32-bit int, and a/../../b.png because the first .. cancels a and the second climbs
  // out of the starting folder.
  const std::pair<std::string, std::string> cases[] = {
      {"tapp Play", "unknown command \"tapp\""},
      {"wait", "wait wants seconds"},
      {"wait -1", "wait wants seconds"},
      {"wait soon", "wait wants seconds"},
      {"tap", "tap wants one object"},
      {"tap A B", "tap wants one object"},
      {"tap A//B", "is not an object reference"},
      {"tap /A", "is not an object reference"},
      {"tap @Garage", "is not an object reference"},
      {"tap @Garage.tools[x]", "is not an object reference"},
      {"tap @Garage.tools[]", "is not an object reference"},
      {"tap \"Play", "a quote is not closed"},
      {"drag A B", "drag wants"},
      {"drag A to B over", "drag wants"},
      {"drag A to B during 2", "drag wants"},
      {"move-to A over x", "move-to wants"},
      {"release now", "release takes nothing"},
      {"call UiManager", "call wants"},
      {"call UiManager.Open 1 2", "call wants"},
      {"call UiManager.Open one", "whole number"},
      {"set selectedlevel 1", "set knows"},
      {"set selTyres two", "whole number"},
      {"pref sounds", "pref wants"},
      {"pref sounds 99999999999", "whole number"},
      {"expect-scene", "expect-scene wants"},
      {"expect-event", "expect-event wants"},
      {"wait-scene", "wait-scene wants"},
      {"wait-scene Garage up-to", "wait-scene wants"},
      {"wait-scene Garage until 3", "wait-scene wants"},
      {"wait-for A//B", "is not an object reference"},
      {"wait-for Tool up-to soon", "wait-for wants"},
      {"shot /tmp/a.png", "relative file name"},
      {"shot ../a.png", "relative file name"},
      {"shot a/../../b.png", "relative file name"},
      {"shot a.txt", "relative file name"},
      {"on-ad", "on-ad wants"},
      {"on-ad skip", "on-ad wants"},
      {"on-ad close after", "on-ad wants"},
      {"on-ad close after soon", "on-ad wants"},
      {"on-ad close before 2", "on-ad wants"},
  };
  for (const auto& [line, why] : cases) {
    std::string error;
    EXPECT_FALSE(app::ParseScriptLine(line, 1, &error)) << line;
    EXPECT_NE(error.find(why), std::string::npos) << line << " said: " << error;
  }
}

TEST(AppScriptParse, WholeScriptNamesEveryBadLine) {
  const auto script = app::ParseScript(
      "# start\n"
      "wait 1\n"
      "tap Play\n"
      "jump Play\n"
      "release\n"
      "press Tool\n"
      "tap Other\n"
      "move-to Target\n");
  ASSERT_EQ(script.errors.size(), 4u) << ::testing::PrintToString(script.errors);
  EXPECT_EQ(script.errors[0], "line 4: unknown command \"jump\"");
  EXPECT_EQ(script.errors[1], "line 5: release without a press");
  EXPECT_EQ(script.errors[2], "line 7: tap while the press of line 6 is still held; release it first");
  EXPECT_EQ(script.errors[3], "line 6: the press is never released");
  EXPECT_EQ(script.commands.size(), 4u);  // wait, tap, press, move-to
}

TEST(AppScriptParse, PressMoveReleaseIsWellFormed) {
  // The last line has no line end and must still become the fifth command. The tap is allowed
  // because the release comes before it.
  const auto script = app::ParseScript("press A\nmove-to B over 0.5\nmove-to C\nrelease\ntap D");
  EXPECT_TRUE(script.ok()) << ::testing::PrintToString(script.errors);
  EXPECT_EQ(script.commands.size(), 5u);
}

}  // namespace
