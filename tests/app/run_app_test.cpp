// The whole app, headless, through RunApp: screenshots, scripts, the log file.
#include "app/app.h"
#include "app/default_scenes.h"

#include <SDL.h>
#include <SDL_image.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>

#include "app_test_support.h"
#include "engine/log.h"

namespace {

using app_testing::TempDir;

// A file that cannot be opened gives an empty string, so its absence shows as a failed find in the
// caller.
std::string ReadAll(const std::filesystem::path& p) {
  std::ifstream in(p);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// The temporary stream closes at the end of the statement, so the text is written out before
// RunApp reads it. Opening truncates, which lets a test reuse s.txt.
void Write(const std::filesystem::path& p, const std::string& text) { std::ofstream(p) << text; }

// googletest builds a new fixture for each test, so tests do not share a folder. The echo is a
// global switch, which the destructor turns on again for later tests.
class AppRun : public ::testing::Test {
 protected:
  AppRun() { engine::Log::SetEchoToStderr(false); }
  ~AppRun() override { engine::Log::SetEchoToStderr(true); }

  app::Options Headless() {
    app::Options o;
    o.headless = true;
    o.dataDir = (dir / "data").string();
    o.width = 640;
    o.height = 360;
    return o;
  }

  TempDir dir;
};

TEST_F(AppRun, ScreenshotIsTheRightSizeAndShowsAPicture) {
  app::Options o = Headless();
  std::filesystem::create_directory(dir / "shots");
  o.screenshotFile = (dir / "shots/demo.png").string();
  o.screenshotAt = 0.5;
  ASSERT_EQ(app::RunApp(o, {}, ""), 0);

  SDL_Surface* loaded = IMG_Load(o.screenshotFile.c_str());
  ASSERT_NE(loaded, nullptr) << IMG_GetError();
  // Whatever format the PNG loads in, this gives four bytes a pixel, which the uint32_t reads
  // below rely on.
  SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->w, 640);
  EXPECT_EQ(s->h, 360);
  // Every fourth pixel both ways makes 160 x 90 = 14400 samples. The pitch is in bytes, so pitch /
  // 4 is the row step in pixels: with a pitch of 2560, point (4, 8) is at index 8 * 640 + 4 =
  // 5124.
  std::set<uint32_t> colours;
  for (int y = 0; y < s->h; y += 4)
    for (int x = 0; x < s->w; x += 4) colours.insert(static_cast<uint32_t*>(s->pixels)[y * (s->pitch / 4) + x]);
  // A real frame has sky, road, buttons and outlines; a failed one is one colour.
  EXPECT_GT(colours.size(), 50u);
  // No magenta placeholder: every sprite of the demo drew.
  bool magenta = false;
  // RGBA32 is red, green, blue, alpha in memory order, so on a little-endian machine opaque
  // magenta (FF 00 FF FF) reads as 0xFFFF00FF.
  for (uint32_t c : colours) magenta |= c == 0xFFFF00FFu;
  EXPECT_FALSE(magenta);
  SDL_FreeSurface(s);
}

TEST_F(AppRun, ScriptDrivesTheDemoEndToEnd) {
  // A failed expect would make the exit code 1, so the 0 asserted below covers all of these.
  // expect-event finds its text inside a log line, so a fragment of the JSON is enough.
  Write(dir / "play.txt",
        "# press play, drag the injection onto its point, check what happened\n"
        "wait 0.5\n"
        "tap PlayButton\n"
        "expect-pref demoPlays 1\n"
        "expect-event \"action\":\"play\"\n"
        "drag Injection to Target over 0.4\n"
        "expect-event \"action\":\"drop\"\n"
        "expect-scene AppDemo\n"
        "expect-event Preferences: no stored keys yet\n"  // logged before the scene was built
        "shot after-drop.png\n");
  app::Options o = Headless();
  o.scriptFile = (dir / "play.txt").string();
  o.logFile = (dir / "run.jsonl").string();
  // Unlike the screenshot test, this one does not create the folder; the run has to make it for
  // after-drop.png to exist.
  o.shotDir = (dir / "shots").string();
  ASSERT_EQ(app::RunApp(o, {}, ""), 0);
  EXPECT_TRUE(std::filesystem::exists(dir / "shots/after-drop.png"));

  // Every line of the log is one JSON object with its time; the kinds we drove are there.
  std::istringstream lines(ReadAll(dir / "run.jsonl"));
  std::string line;
  std::set<std::string> kinds;
  double lastT = -1;
  while (std::getline(lines, line)) {
    const auto j = nlohmann::json::parse(line);
    ASSERT_TRUE(j.contains("t")) << line;
    EXPECT_GE(j["t"].get<double>(), lastT) << line;
    lastT = j["t"].get<double>();
    kinds.insert(j.value("kind", ""));
  }
  for (const char* k : {"app", "scene", "pref", "demo", "particles"}) EXPECT_TRUE(kinds.count(k)) << k;
  // The stored key survived in the data folder.
  EXPECT_NE(ReadAll(dir / "data/prefs.json").find("demoPlays"), std::string::npos);
}

TEST_F(AppRun, ExitCodesOfScripts) {
  // 0 means the script played and its expects held, 1 that an expect failed, 2 that a line could
  // not be parsed or carried out. Good lines before the bad one do not soften the 2.
  const std::pair<std::string, int> cases[] = {
      {"wait 0.1\n", 0},
      {"expect-pref demoPlays 5\nwait 0.1\n", 1},
      {"tap PlayButton\nfrobnicate\n", 2},     // checked before the first frame
      {"wait 0.1\ntap NoSuchButton\n", 2},    // found missing when it runs
  };
  for (const auto& [text, code] : cases) {
    Write(dir / "s.txt", text);
    app::Options o = Headless();
    o.scriptFile = (dir / "s.txt").string();
    EXPECT_EQ(app::RunApp(o, {}, ""), code) << text;
  }
  app::Options o = Headless();
  o.scriptFile = (dir / "missing.txt").string();
  EXPECT_EQ(app::RunApp(o, {}, ""), 2);
}

TEST_F(AppRun, ARunEndedBeforeItsScriptSaysHowFarTheScriptGot) {
  Write(dir / "s.txt", "wait 0.1\n# a long look\nwait 5\ntap PlayButton\n");
  app::Options o = Headless();
  o.scriptFile = (dir / "s.txt").string();
  o.forSeconds = 1;
  testing::internal::CaptureStderr();
  EXPECT_EQ(app::RunApp(o, {}, ""), 0);
  const std::string console = testing::internal::GetCapturedStderr();
  EXPECT_NE(console.find("script: --for 1 ended the run at line 3 of 4 in " + o.scriptFile + "; the rest did not play"),
            std::string::npos)
      << console;

  // A script that ends first says nothing of the kind.
  Write(dir / "s.txt", "wait 0.1\n");
  o.forSeconds = 5;
  testing::internal::CaptureStderr();
  EXPECT_EQ(app::RunApp(o, {}, ""), 0);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

TEST_F(AppRun, TheGivenSceneTableAndStartSceneAreUsed) {
  engine::SceneTable scenes;
  std::vector<std::string> built;
  scenes.Add("First", [&](engine::Scene&) { built.push_back("First"); });
  scenes.Add("Second", [&](engine::Scene& s) {
    built.push_back("Second");
    s.CreateObject("Marker");
  });
  app::Options o = Headless();
  o.forSeconds = 0.1;
  EXPECT_EQ(app::RunApp(o, scenes, "Second"), 0);
  // The scene in the options wins over the start scene passed as an argument. A name that is not
  // in the table ends the run with 2.
  o.scene = "First";
  EXPECT_EQ(app::RunApp(o, scenes, "Second"), 0);
  EXPECT_EQ(built, (std::vector<std::string>{"Second", "First"}));
  o.scene = "Third";
  EXPECT_EQ(app::RunApp(o, scenes, "Second"), 2);
}

TEST_F(AppRun, HooksRunAroundTheGameAndFeedTheScriptSetters) {
  Write(dir / "s.txt", "set selectedLevel 2\nwait 0.1\n");
  app::Options o = Headless();
  o.scriptFile = (dir / "s.txt").string();
  app::AppHooks hooks;
  std::vector<std::string> calls;
  hooks.onStart = [&](app::AppContext& c) {
    calls.push_back("start " + std::to_string(static_cast<int>(c.engine.clock().unscaledTime())));
  };
  hooks.onStop = [&](app::AppContext&) { calls.push_back("stop"); };
  hooks.onScreenSize = [&](engine::Vec2 s) { calls.push_back("size " + std::to_string(static_cast<int>(s.x))); };
  hooks.setters["selectedLevel"] = {[&](int v) { calls.push_back("level " + std::to_string(v)); }, 0, 2};
  EXPECT_EQ(app::RunApp(o, {}, "", hooks), 0);
  EXPECT_EQ(calls, (std::vector<std::string>{"start 0", "size 640", "level 2", "stop"}));
}

TEST_F(AppRun, SetAndPrefLinesAtTheTopComeBeforeTheFirstScene) {
  Write(dir / "s.txt", "# the state to start in\nset selectedLevel 2\npref sounds 1\nwait 0.1\nset selectedLevel 1\n");
  app::Options o = Headless();
  o.scriptFile = (dir / "s.txt").string();
  app::AppHooks hooks;
  // The fallbacks are 0 here and in GetInt, so "level 2, sounds 1" can only come from the two
  // lines at the top of the script.
  int level = 0;
  hooks.setters["selectedLevel"] = {[&](int v) { level = v; }, 0, 2};
  engine::PreferenceStore* prefs = nullptr;
  hooks.onStart = [&](app::AppContext& c) { prefs = &c.prefs; };
  engine::SceneTable scenes;
  std::vector<std::string> seen;
  scenes.Add("First", [&](engine::Scene&) {
    seen.push_back("level " + std::to_string(level) + ", sounds " + std::to_string(prefs->GetInt("sounds", 0)));
  });
  EXPECT_EQ(app::RunApp(o, scenes, "First", hooks), 0);
  EXPECT_EQ(seen, std::vector<std::string>{"level 2, sounds 1"});
  EXPECT_EQ(level, 1);  // a later set waits for its turn
}

TEST_F(AppRun, ASceneStartedByNameReportsTheLevelTheScriptSets) {
  Write(dir / "s.txt",
        "set selectedLevel 2\nwait 0.1\nexpect-event \"name\":\"Level_3_4Treatment\",\"status\":\"start\"\n");
  app::Options o = Headless();
  o.scriptFile = (dir / "s.txt").string();
  o.scene = "BoyHospital";
  EXPECT_EQ(app::RunApp(o, app::DefaultScenes(), app::DefaultFirstScene(), app::DefaultHooks()), 0);
}

// Each esc or back switches the panel: one press shows it, two hide it again so that the tap ends
// in 2, three show it. The f11 must not count, since a fourth switch would hide the panel.
TEST_F(AppRun, KeyLinesPressEscAndBackLikeTheKeyboard) {
  // The pause panel's Continue button can be tapped only while the panel shows.
  const std::pair<std::string, int> cases[] = {
      {"key esc\ntap UiChrome/PausePanel/ContinueBtn\n", 0},
      {"key back\ntap UiChrome/PausePanel/ContinueBtn\n", 0},
      {"key esc\nkey back\ntap UiChrome/PausePanel/ContinueBtn\n", 2},
      {"key f11\nkey esc\nkey esc\nkey esc\ntap UiChrome/PausePanel/ContinueBtn\n", 0},
  };
  for (const auto& [text, code] : cases) {
    Write(dir / "s.txt", "wait 0.5\n" + text);
    app::Options o = Headless();
    o.scriptFile = (dir / "s.txt").string();
    o.scene = "BoyHospital";
    EXPECT_EQ(app::RunApp(o, app::DefaultScenes(), app::DefaultFirstScene(), app::DefaultHooks()), code) << text;
  }
}

TEST_F(AppRun, TheConsoleStaysQuietUnlessVerboseAndTheLogHasEveryLine) {
  for (const bool verbose : {false, true}) {
    SCOPED_TRACE(verbose ? "verbose" : "quiet");
    app::Options o = Headless();
    o.scene = "MainMenu";
    o.forSeconds = 0.2;
    o.verbose = verbose;
    o.logFile = (dir / "run.jsonl").string();
    // The fixture has the echo off. Left that way, the quiet round could pass because of the
    // fixture and prove nothing about RunApp.
    engine::Log::SetEchoToStderr(true);
    testing::internal::CaptureStderr();
    // An EXPECT, not an ASSERT: leaving here would skip GetCapturedStderr, and googletest aborts
    // when a second capture starts while one is open.
    EXPECT_EQ(app::RunApp(o, app::DefaultScenes(), app::DefaultFirstScene(), app::DefaultHooks()), 0);
    const std::string console = testing::internal::GetCapturedStderr();
    engine::Log::SetEchoToStderr(false);
    // The analytics stand-ins talk as the first scene starts.
    EXPECT_NE(ReadAll(dir / "run.jsonl").find("Enabling data collection."), std::string::npos);
    if (verbose) {
      EXPECT_NE(console.find("Enabling data collection."), std::string::npos) << console;
    } else {
      EXPECT_EQ(console, "") << console;
    }
  }
}

// Runs with HOME and XDG_DATA_HOME as given and the current folder in the
// test's folder; puts all three back afterwards.
class AppDataFolder : public AppRun {
 protected:
  // The old folder is taken before the body changes it. Variables are stored as string copies,
  // because getenv's pointer may not survive a later setenv or unsetenv.
  AppDataFolder() : oldCwd_(std::filesystem::current_path()) {
    for (const char* name : {"HOME", "XDG_DATA_HOME"})
      if (const char* v = std::getenv(name)) oldEnv_.emplace_back(name, v);
    std::filesystem::create_directory(dir / "cwd");
    std::filesystem::current_path(dir / "cwd");
  }
  // This body runs before the base's dir is destroyed, so the process has left the temporary
  // folder by then. Both variables are unset first, so one that was absent at the start ends
  // absent.
  ~AppDataFolder() override {
    std::filesystem::current_path(oldCwd_);
    ::unsetenv("HOME");
    ::unsetenv("XDG_DATA_HOME");
    for (const auto& [name, value] : oldEnv_) ::setenv(name.c_str(), value.c_str(), 1);
  }
  std::filesystem::path oldCwd_;
  std::vector<std::pair<std::string, std::string>> oldEnv_;
};

TEST_F(AppDataFolder, KeysGoToTheUsersDataFolderOrStayInMemoryNeverInTheCurrentFolder) {
  // A plain file where a folder is wanted stops folder creation even for root, whom permission
  // bits would not stop.
  Write(dir / "file", "not a folder");
  Write(dir / "s.txt", "pref sounds 1\nwait 0.1\nexpect-pref sounds 1\n");
  struct Case {
    const char* name;
    std::string home, xdg;  // empty: unset
    std::string keysAt;     // empty: nowhere
  };
  // XDG_DATA_HOME is used directly, HOME with .local/share below it. A bad HOME does no harm when
  // XDG_DATA_HOME is good; with neither, the keys have no file to go to.
  const Case cases[] = {
      {"HomeUnwritableXdgGood", (dir / "file").string(), (dir / "xdg").string(),
       (dir / "xdg/ambulance-crew/prefs.json").string()},
      {"HomeGoodNoXdg", (dir / "home").string(), "", (dir / "home/.local/share/ambulance-crew/prefs.json").string()},
      {"NeitherUsable", (dir / "file").string(), (dir / "file/below").string(), ""},
      {"NoHomeAtAll", "", "", ""},
  };
  std::filesystem::create_directory(dir / "home");
  std::filesystem::create_directory(dir / "xdg");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ::unsetenv("HOME");
    ::unsetenv("XDG_DATA_HOME");
    if (!c.home.empty()) ::setenv("HOME", c.home.c_str(), 1);
    if (!c.xdg.empty()) ::setenv("XDG_DATA_HOME", c.xdg.c_str(), 1);
    app::Options o = Headless();
    // With dataDir empty, RunApp has to pick the folder from the environment.
    o.dataDir.clear();
    o.scriptFile = (dir / "s.txt").string();
    engine::Log::SetEchoToStderr(true);
    testing::internal::CaptureStderr();
    const int code = app::RunApp(o, {}, "");
    const std::string said = testing::internal::GetCapturedStderr();
    engine::Log::SetEchoToStderr(false);
    EXPECT_EQ(code, 0) << said;
    EXPECT_TRUE(std::filesystem::is_empty(dir / "cwd")) << "something was written into the current folder";
    if (c.keysAt.empty()) {
      // Said once, plainly, and the run goes on with the keys in memory.
      EXPECT_NE(said.find("stay in memory"), std::string::npos) << said;
      // Equal first and last positions mean one occurrence. Both would also be equal, at npos, if
      // the text were absent, which the check above rules out.
      EXPECT_EQ(said.find("stay in memory"), said.rfind("stay in memory")) << said;
    } else {
      EXPECT_TRUE(said.empty()) << said;
      EXPECT_NE(ReadAll(c.keysAt).find("\"sounds\": 1"), std::string::npos) << c.keysAt;
    }
  }
}

}  // namespace
