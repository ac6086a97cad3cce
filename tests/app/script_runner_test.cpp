#include "app/script_runner.h"

#include <gtest/gtest.h>

#include <cmath>

#include "app/script.h"
#include "app_test_support.h"
#include "engine/ui_screen.h"

namespace {

using app_testing::kFrame;

class AppScriptRunner : public app_testing::DemoFixture {
 protected:
  // Parses (which must succeed) and runs to the end; returns the frames ticked.
  int Run(const std::string& text, int maxFrames = 2000) {
    const auto script = app::ParseScript(text);
    EXPECT_TRUE(script.ok()) << ::testing::PrintToString(script.errors);
    hooks.prefs = &prefs;
    hooks.report = [this](const std::string& m) { reports.push_back(m); };
    runner = std::make_unique<app::ScriptRunner>(engine, script.commands, hooks);
    int frames = 0;
    while (frames < maxFrames) {
      runner->Update(kFrame);
      if (runner->finished()) break;
      engine.Tick(kFrame);
      ++frames;
    }
    return frames;
  }

  app::ScriptHooks hooks;
  std::unique_ptr<app::ScriptRunner> runner;
  std::vector<std::string> reports;
};

TEST_F(AppScriptRunner, TapClicksTheButtonInTwoFrames) {
  const int frames = Run(
      "tap PlayButton\n"
      "expect-pref demoPlays 1\n"
      "expect-event \"action\":\"play\"\n"
      "tap @DemoController.playButton\n"
      "expect-pref demoPlays 2\n");
  EXPECT_EQ(runner->exitCode(), 0) << ::testing::PrintToString(reports);
  EXPECT_EQ(frames, 4);
  EXPECT_EQ(prefs.GetInt("demoPlays", 0), 2);
}

TEST_F(AppScriptRunner, DragSlidesEveryFrameAndDropsOnTheTarget) {
  engine::GameObject* tool = Find("Canvas/Injection");
  engine::GameObject* target = Find("Canvas/Target");
  const float startX = tool->Position().x;
  const auto script = app::ParseScript("drag Injection to Target over 0.5\nexpect-event \"action\":\"drop\"");
  runner = std::make_unique<app::ScriptRunner>(engine, script.commands, app::ScriptHooks{.prefs = &prefs});
  std::vector<float> xs;
  for (int i = 0; i < 60 && !runner->finished(); ++i) {
    runner->Update(kFrame);
    engine.Tick(kFrame);
    xs.push_back(tool->Position().x);
  }
  ASSERT_TRUE(runner->finished());
  EXPECT_EQ(runner->exitCode(), 0);
  // Press, 30 frames of sliding, lift: the tool moved a little every frame of the slide.
  ASSERT_GE(xs.size(), 32u);
  int moves = 0;
  for (size_t i = 1; i < xs.size(); ++i) moves += xs[i] < xs[i - 1] - 1e-4f;
  EXPECT_GE(moves, 25);
  EXPECT_LT(xs[15], startX);
  EXPECT_GT(xs[15], target->Position().x);
  EXPECT_NEAR(tool->Position().x, target->Position().x, 1e-3);
  EXPECT_NEAR(tool->Position().y, target->Position().y, 1e-3);
}

TEST_F(AppScriptRunner, PressMoveReleaseDragsByHand) {
  Run("press Injection\nmove-to Target over 0.2\nmove-to Counter over 0.2\nrelease\n");
  EXPECT_EQ(runner->exitCode(), 0);
  // Dropped away from the target: it slides home, no drop event.
  EXPECT_TRUE(log.Events("demo").size() >= 1);
  for (const auto& e : log.Events("demo")) EXPECT_NE(e["action"], "drop");
}

TEST_F(AppScriptRunner, WaitsCountFramesOfGameTime) {
  EXPECT_EQ(Run("wait 1"), 60);
  EXPECT_EQ(Run("wait 0"), 0);
  EXPECT_EQ(Run("wait 0.5\nwait 0.25"), 45);
}

TEST_F(AppScriptRunner, WaitsForASceneOrAnObjectEndWhenItIsThere) {
  // The scene is up: one frame to be sure it ran; the button is shown: at once.
  EXPECT_EQ(Run("wait-scene AppDemo\nwait-for PlayButton\ntap PlayButton\n"), 3);
  EXPECT_EQ(runner->exitCode(), 0) << ::testing::PrintToString(reports);
  EXPECT_EQ(prefs.GetInt("demoPlays", 0), 1);
}

TEST_F(AppScriptRunner, AWaitThatRunsOutFailsAndEndsTheScript) {
  Find("Canvas/Target")->SetActive(false);
  const int frames = Run("wait-for Canvas/Target up-to 0.5\ntap PlayButton\n");
  EXPECT_EQ(frames, 30);
  EXPECT_EQ(runner->exitCode(), 1);
  ASSERT_EQ(runner->failures().size(), 1u);
  EXPECT_NE(runner->failures()[0].find("still not there after 0.5 s; the scene is AppDemo"), std::string::npos)
      << runner->failures()[0];
  EXPECT_EQ(prefs.GetInt("demoPlays", 0), 0);  // nothing after the wait ran

  Run("wait-scene MainMenu up-to 0.25\ntap PlayButton\n");
  EXPECT_EQ(runner->exitCode(), 1);
  EXPECT_EQ(prefs.GetInt("demoPlays", 0), 0);
}

TEST_F(AppScriptRunner, CallSetAndPrefReachTheGame) {
  int tyres = -1;
  hooks.setters["selTyres"] = {[&](int v) { tyres = v; }, 0, 3};
  Run("call DemoController.OnClickPlay\nset selTyres 3\npref sounds 1\nexpect-pref sounds 1\n");
  EXPECT_EQ(runner->exitCode(), 0) << ::testing::PrintToString(reports);
  EXPECT_EQ(tyres, 3);
  EXPECT_EQ(prefs.GetInt("demoPlays", 0), 1);
  EXPECT_EQ(prefs.GetInt("sounds", 0), 1);
}

// A script of many lines runs in time linear in its length: each line is
// taken in place from the one list the runner was given, which never moves
// (no copy of what is left, no erasing from the front).
TEST_F(AppScriptRunner, LinesRunInPlaceFromOneListThatNeverMoves) {
  std::string text;
  for (int i = 0; i < 2000; ++i) text += i % 2 ? "wait 0\n" : "wait 0.01\n";
  const auto script = app::ParseScript(text);
  ASSERT_EQ(script.commands.size(), 2000u);
  runner = std::make_unique<app::ScriptRunner>(engine, script.commands, hooks);
  const app::ScriptCommand* first = runner->commands().data();
  size_t expected = 0;
  while (!runner->finished()) {
    runner->Update(kFrame);
    if (runner->finished()) break;
    engine.Tick(kFrame);
    // A frame ends on each waiting line, after the no-op line before it.
    ASSERT_EQ(runner->currentCommand(), first + expected) << "frame " << expected / 2;
    ASSERT_EQ(runner->commands().data(), first);
    expected += 2;
  }
  EXPECT_EQ(expected, 2000u);
  EXPECT_EQ(runner->lineReached(), 2000);
}

TEST_F(AppScriptRunner, FailedExpectsSayWhatTheySawAndTheRunGoesOn) {
  Run("expect-scene MainMenu\nexpect-pref demoPlays 3\nexpect-event no-such-text\ntap PlayButton\n");
  EXPECT_EQ(runner->exitCode(), 1);
  ASSERT_EQ(runner->failures().size(), 3u);
  EXPECT_NE(runner->failures()[0].find("line 1: expect-scene MainMenu: the scene is AppDemo"), std::string::npos);
  EXPECT_NE(runner->failures()[1].find("demoPlays is 0 (never written)"), std::string::npos);
  EXPECT_NE(runner->failures()[2].find("no log line contains it"), std::string::npos);
  EXPECT_EQ(prefs.GetInt("demoPlays", 0), 1);  // the tap after them still ran
}

// A long run keeps only the log lines the script's expects look for, and an
// expect that finds none still says how many lines there were and the last.
TEST_F(AppScriptRunner, TheRunKeepsOnlyTheLogLinesItsExpectsLookFor) {
  hooks.prefs = &prefs;
  hooks.report = [this](const std::string& m) { reports.push_back(m); };
  const auto script = app::ParseScript("wait 0.1\nexpect-event needle 7\nexpect-event nowhere\n");
  runner = std::make_unique<app::ScriptRunner>(engine, script.commands, hooks);
  for (int i = 0; i < 1000; ++i) engine::Log::Line((i == 7 ? "needle " : "hay ") + std::to_string(i));
  for (int f = 0; f < 20 && !runner->finished(); ++f) {
    runner->Update(kFrame);
    engine.Tick(kFrame);
  }
  ASSERT_TRUE(runner->finished());
  EXPECT_EQ(runner->logText(), std::vector<std::string>{"needle 7"});
  ASSERT_EQ(runner->failures().size(), 1u);
  EXPECT_NE(runner->failures()[0].find("the last of 1000 log lines: hay 999"), std::string::npos) << runner->failures()[0];
}

TEST_F(AppScriptRunner, RunTimeErrorsStopWithTheLine) {
  engine::GameObject* hidden = Find("Canvas/Counter");
  const std::pair<std::string, std::string> cases[] = {
      {"tap NoSuchThing", "no object is named NoSuchThing"},
      {"tap Canvas/Nope", "no object at the path Canvas/Nope"},
      {"tap @DemoController.nope", "nope"},
      {"tap Counter", "Counter is hidden"},
      {"drag Injection to Nowhere", "no object is named Nowhere"},
      {"call Nobody.Open", "no Nobody in the scene"},
      {"call DemoController.Nope", "DemoController has no operation Nope"},
      {"call DemoController.OnClickPlay 3", "takes no argument"},
      {"set selSiren 1", "no setter for selSiren"},
      {"shot a.png", "cannot take pictures"},
  };
  for (const auto& [line, why] : cases) {
    hidden->SetActive(line != "tap Counter");
    reports.clear();
    Run("wait 0.05\n" + line + "\ntap PlayButton\n");
    EXPECT_EQ(runner->exitCode(), 2) << line;
    EXPECT_NE(runner->error().find("line 2: " + line + ": "), std::string::npos) << runner->error();
    EXPECT_NE(runner->error().find(why), std::string::npos) << line << " said: " << runner->error();
    EXPECT_EQ(prefs.GetInt("demoPlays", 0), 0) << line << ": the script went on after the error";
  }
}

// tap-where taps the place of an object shown or not: a shown button is
// pressed as by tap, and a hidden one's place takes the tap as empty space.
TEST_F(AppScriptRunner, TapWhereTapsThePlaceOfAShownOrHiddenObject) {
  for (const bool shown : {true, false}) {
    Find("Canvas/PlayButton")->SetActive(shown);
    prefs.SetInt("demoPlays", 0);
    Run("wait 0.05\ntap-where PlayButton\nwait 0.1\n");
    EXPECT_EQ(runner->exitCode(), 0) << runner->error();
    EXPECT_EQ(prefs.GetInt("demoPlays", 0), shown ? 1 : 0) << (shown ? "shown" : "hidden");
  }
}

TEST_F(AppScriptRunner, AScriptStoppedMidPressLiftsTheFinger) {
  Run("press Injection\nmove-to Nowhere\nrelease\n");
  EXPECT_EQ(runner->exitCode(), 2);
  engine.Tick(kFrame);
  EXPECT_FALSE(engine.System<engine::PointerInput>().IsHeld());
}

TEST_F(AppScriptRunner, ANameSharedByHiddenCopiesPicksTheShownOne) {
  engine::GameObject* copy = Find("Canvas")->CreateChild("PlayButton");
  copy->SetActive(false);
  Run("tap PlayButton");
  EXPECT_EQ(runner->exitCode(), 0) << runner->error();
  copy->SetActive(true);
  Run("tap PlayButton");
  EXPECT_EQ(runner->exitCode(), 2);
  EXPECT_NE(runner->error().find("2 objects are named PlayButton"), std::string::npos);
}

TEST_F(AppScriptRunner, ShotsGoThroughTheHook) {
  std::vector<std::string> shots;
  hooks.shot = [&](const std::string& f, std::string* why) {
    shots.push_back(f);
    if (f == "bad.png") *why = "disk full";
    return f != "bad.png";
  };
  Run("shot a/one.png\nshot bad.png\n");
  EXPECT_EQ(shots, (std::vector<std::string>{"a/one.png", "bad.png"}));
  EXPECT_EQ(runner->exitCode(), 1);
  EXPECT_NE(runner->failures()[0].find("disk full"), std::string::npos);
}

}  // namespace
