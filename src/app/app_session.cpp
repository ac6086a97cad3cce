#include "app/app_session.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <csignal>
#include <cstdio>
#include <random>
#include <system_error>

#include "app/asset_paths.h"
#include "app/data_dir.h"
#include "app/demo_scene.h"
#include "app/lost_display.h"
#include "app/sdl_input.h"
#include "app/start_marks.h"
#include "app/stop_signals.h"
#include "engine/audio_system.h"
#include "engine/file_read.h"
#include "engine/log.h"
#include "scenes/ambulance_pictures.h"

namespace app {
namespace {

void Print(const std::string& text) { std::fprintf(stderr, "%s\n", text.c_str()); }

std::string SecondsText(double seconds) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", seconds);
  return text;
}

// How many bad lines of a script are listed before the rest are counted.
constexpr size_t kListedScriptErrors = 20;

// Puts the log's console echo back as it was when the run ends.
struct ConsoleEcho {
  explicit ConsoleEcho(bool verbose) { engine::Log::SetEchoDiagnostics(verbose); }
  ~ConsoleEcho() { engine::Log::SetEchoDiagnostics(true); }
};

// Resets the log's clock before the engine it reads goes away.
struct LogClock {
  explicit LogClock(engine::Engine& e) {
    engine::Log::SetTimeSource([&e] { return e.clock().unscaledTime(); });
  }
  ~LogClock() { engine::Log::SetTimeSource(nullptr); }
};

std::filesystem::path ExecutableDir() {
  std::filesystem::path dir;
  if (char* base = SDL_GetBasePath()) {
    dir = base;
    SDL_free(base);
  }
  return dir;
}

// A folder the run writes into must already have a parent: a typo must not
// build a tree of folders anywhere, the root included.
std::string MissingFolderProblem(const std::filesystem::path& file, const char* what) {
  const std::filesystem::path folder = file.parent_path();
  std::error_code ec;
  if (folder.empty() || std::filesystem::is_directory(folder, ec)) return {};
  return "the folder " + Quoted(folder.string(), 80) + " for " + what + " does not exist";
}

// "out/shots/" names the folder "out/shots", as "out/shots" does.
std::filesystem::path FolderPath(const std::string& text) {
  std::filesystem::path p(text);
  return p.has_filename() ? p : p.parent_path();
}

}  // namespace

// Set up first, gone last: the console echo and the stop signals' handlers.
struct AppSession::Guards {
  explicit Guards(bool verbose) : echo(verbose) {}
  ConsoleEcho echo;
  // Before anything that takes time, so Ctrl-C always ends the run cleanly.
  StopSignals stopSignals;
};

// SDL and its helper libraries, shut down in reverse.
struct AppSession::Sdl {
  bool sdl = false, ttf = false, img = false;
  bool Start(bool headless, std::string* error) {
    SdlInput::SetHints();
    // The run's own handlers turn Ctrl-C and SIGTERM into a clean stop.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // No display is needed headless: pictures come from the software renderer.
    if (headless) SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
      *error = std::string("SDL does not start: ") + SDL_GetError();
      return false;
    }
    sdl = true;
    StartMark("sdl-video");
    ttf = TTF_Init() == 0;
    if (!ttf) engine::Log::Line(std::string("Text: SDL_ttf does not start: ") + TTF_GetError());
    img = (IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG) != 0;
    return true;
  }
  ~Sdl() {
    if (img) IMG_Quit();
    if (ttf) TTF_Quit();
    if (sdl) SDL_Quit();
    StartMark("sdl-quit");
  }
};

struct AppSession::EngineGuards {
  explicit EngineGuards(engine::Engine& e) : clock(e) {}
  LogClock clock;
};

AppSession::AppSession(const Options& options, engine::SceneTable scenes, std::string firstScene, AppHooks hooks)
    : options_(options),
      scenes_(std::move(scenes)),
      firstScene_(std::move(firstScene)),
      hooks_(std::move(hooks)),
      headless_(options.runsHeadless()) {}

AppSession::~AppSession() = default;

// A bad script stops the run before anything opens.
int AppSession::CheckScript() {
  if (options_.scriptFile.empty()) return 0;
  engine::FileText text = engine::ReadSmallFile(options_.scriptFile, engine::kMaxScriptFileBytes);
  if (!text.text) {
    Print("cannot read the script " + Quoted(options_.scriptFile, 80) + ": it is " + text.problem);
    return 2;
  }
  script_ = ParseScript(*text.text);
  // The game's setters know which values their fields take.
  for (const ScriptCommand& c : script_->commands)
    if (c.op == ScriptOp::Set)
      if (std::string problem = SetProblem(c, hooks_.setters); !problem.empty())
        script_->errors.push_back("line " + std::to_string(c.line) + ": " + problem);
  if (script_->ok()) return 0;
  const auto& errors = script_->errors;
  for (size_t i = 0; i < errors.size() && i < kListedScriptErrors; ++i) Print(options_.scriptFile + ": " + errors[i]);
  if (errors.size() > kListedScriptErrors)
    Print(options_.scriptFile + ": and " + std::to_string(errors.size() - kListedScriptErrors) + " more bad lines");
  return 2;
}

int AppSession::Open() {
  guards_ = std::make_unique<Guards>(options_.verbose);
  if (int code = CheckScript()) return code;
  for (const std::string& problem :
       {options_.screenshotFile.empty() ? std::string() : MissingFolderProblem(options_.screenshotFile, "--screenshot"),
        options_.shotDir.empty() ? std::string() : MissingFolderProblem(FolderPath(options_.shotDir), "--shot-dir"),
        options_.logFile.empty() ? std::string() : MissingFolderProblem(options_.logFile, "--log")}) {
    if (problem.empty()) continue;
    Print(problem);
    return 2;
  }

  std::string error;
  // Opened first, so the whole run is in them; a script's expect-event reads
  // the recorder, which only a script run keeps.
  if (script_) runLog_.emplace(ScriptRunner::TextsLookedFor(script_->commands));
  if (!options_.logFile.empty() && !logFile_.Open(options_.logFile, &error)) {
    Print(error);
    return 1;
  }

  dataDir_ = options_.dataDir.empty() ? DefaultDataDir() : std::filesystem::path(options_.dataDir);
  if (dataDir_.empty())
    engine::Log::Notice(
        "No data folder can be made (XDG_DATA_HOME and HOME lead nowhere writable); the stored keys stay in memory "
        "for this run. --data-dir DIR chooses one.");
  // Before the engine, so components that write keys as they die still find it.
  prefs_.emplace(dataDir_);

  if (scenes_.Names().empty()) {
    scenes_.Add(kDemoSceneName, DemoSceneBuilder(&*prefs_));
    firstScene_ = kDemoSceneName;
  }
  std::string start = options_.scene.empty() ? firstScene_ : options_.scene;
  if (start.empty()) start = scenes_.Names().front();
  if (!scenes_.Find(start)) {
    std::string names;
    for (const std::string& n : scenes_.Names()) names += (names.empty() ? "" : ", ") + n;
    Print("there is no scene " + Quoted(start) + "; the scenes are: " + names);
    return 2;
  }

#ifndef __EMSCRIPTEN__
  // Read while SDL and the window start, so a start shows them at once.
  if (!headless_ && !dataDir_.empty()) {
    rasters_ = std::make_unique<RasterStore>(dataDir_ / "rasters");
    rasters_->Prefetch();
  }
#endif
  sdl_ = std::make_unique<Sdl>();
  if (!sdl_->Start(headless_, &error)) {
    Print(error);
    return 1;
  }

  assets_ = FindAssetsFolder(ExecutableDir());
  if (assets_.empty()) engine::Log::Notice("Assets: no assets folder found; pictures show as placeholders");

  const uint32_t seed = options_.seed ? *options_.seed : headless_ ? 1u : std::random_device{}();
  engine_.emplace(std::move(scenes_), seed);
  engineGuards_ = std::make_unique<EngineGuards>(*engine_);
  auto& audio = engine_->System<engine::AudioSystem>();
  if (!assets_.empty()) audio.clips().SetSoundsFolder((assets_ / "sounds").string());
  if (!assets_.empty()) scenes::SetPictureFolder((assets_ / "sprites").string());
  pointer_ = &engine_->System<engine::PointerInput>();

  if (!headless_ && !display_.OpenWindow(options_, assets_, &error)) {
    Print(error);
    return 1;
  }
  if (!headless_ && rasters_) display_.renderer().sprites().UseStore(std::move(rasters_));
  // Xlib ends the process at once when the X server goes: the keys and the
  // log's stop line go out first.
  if (!headless_)
    WatchForLostDisplay([this] {
      engine::Log::Notice("The display went away (the X connection broke); the stored keys are saved and the game stops");
      engine::Log::Event({{"kind", "app"}, {"action", "stop"}, {"exit", 1}});
      if (prefs_) prefs_->Flush();
    });
  viewport_ = display_.CurrentViewport(engine::Vec2{static_cast<float>(options_.width), static_cast<float>(options_.height)});
  context_.emplace(AppContext{*engine_, *prefs_, options_, dataDir_, assets_, headless_});
  if (hooks_.onStart) hooks_.onStart(*context_);
  // After onStart, so the services it installs hear the first size too.
  SetViewport(viewport_, true);

  if (script_) {
    ScriptHooks sh;
    sh.prefs = &*prefs_;
    sh.log = &*runLog_;
    sh.setters = hooks_.setters;
    // A script's shots may go into folders of their own below the shot folder
    // (their paths are relative, without ".."), which are made as needed.
    sh.shot = [this](const std::string& file, std::string* why) {
      const std::filesystem::path path = ShotPath(options_, file);
      std::error_code ec;
      if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
      return Shoot(path, why);
    };
    sh.key = [this](const std::string& key) { PressKey(key); };
    runner_ = std::make_unique<ScriptRunner>(*engine_, std::move(script_->commands), std::move(sh));
  }

  engine::Log::Event({{"kind", "app"},
                      {"action", "start"},
                      {"scene", start},
                      {"seed", seed},
                      {"headless", headless_},
                      {"width", viewport_.gameSize.x},
                      {"height", viewport_.gameSize.y}});
  // `set` and `pref` lines at the top are the state the first scene starts in.
  if (runner_) runner_->RunLeadingSettings();
  if (!runner_ || !runner_->finished()) engine_->LoadSceneNow(start);
  StartMark("scene");
  return 0;
}

int AppSession::Close(int exitCode) {
  StartMark("close");
  StopWatchingForLostDisplay();
  // Stopped from outside: the usual ending still runs, so the stored keys and
  // the log are complete; the exit status says which signal, as shells expect.
  if (const int sig = StopSignals::Received()) {
    engine::Log::Line(std::string("Stopped by ") + (sig == SIGINT ? "Ctrl-C (SIGINT)" : "SIGTERM"));
    exitCode = 128 + sig;
  }
  if (runner_ && !runner_->finished()) {
    // A run cut short (--for, a screenshot's moment, a stop) says how far its script got.
    std::string why = "the window closing";
    if (StopSignals::Received() != 0) why = "the stop";
    else if (options_.forSeconds && engine_ && engine_->clock().unscaledTime() + 1e-3 >= *options_.forSeconds)
      why = "--for " + SecondsText(*options_.forSeconds);
    else if (!options_.screenshotFile.empty()) why = "the screenshot";
    const int at = runner_->lineReached();
    Print("script: " + why + " ended the run " +
          (at > 0 ? "at line " + std::to_string(at) : std::string("before the first line")) + " of " +
          std::to_string(runner_->lastLine()) + " in " + options_.scriptFile + "; the rest did not play");
  }
  if (runner_) {
    exitCode = std::max(exitCode, runner_->exitCode());
    if (runner_->exitCode() == 1)
      Print("script: " + std::to_string(runner_->failures().size()) + " expect(s) failed in " + options_.scriptFile);
  }
  engine::Log::Event({{"kind", "app"}, {"action", "stop"}, {"exit", exitCode}});
  runner_.reset();
  mixer_.Close();
  if (hooks_.onStop && context_) hooks_.onStop(*context_);
  return exitCode;
}

void AppSession::OpenSoundOnceShown() {
  if (headless_ || !frameShown_ || soundTried_) return;
  soundTried_ = true;
  auto& audio = engine_->System<engine::AudioSystem>();
  if (!mixer_.Open(audio, assets_ / "sounds")) return;
  // What the frames before the device asked for and still plays starts now,
  // from its beginning: a frame or two late, never lost. What has already
  // ended or been stopped stays unheard.
  for (engine::AudioSource* source : audio.PlayingSources()) mixer_.OnPlay(*source);
  StartMark("audio");
}

void AppSession::SetViewport(const Viewport& v, bool force) {
  if (!(v.gameSize.x > 0 && v.gameSize.y > 0)) return;  // minimised: keep the last size
  if (force || v.gameSize != viewport_.gameSize) {
    pointer_->SetScreenSize(v.gameSize.x, v.gameSize.y);
    if (hooks_.onScreenSize) hooks_.onScreenSize(v.gameSize);
  }
}

bool AppSession::FollowScreen() {
  const Viewport fresh =
      display_.CurrentViewport(engine::Vec2{static_cast<float>(options_.width), static_cast<float>(options_.height)});
  SetViewport(fresh, false);
  const bool changed = fresh.windowPoints != viewport_.windowPoints || fresh.drawable != viewport_.drawable ||
                       fresh.gameOrigin != viewport_.gameOrigin || fresh.gameSize != viewport_.gameSize;
  viewport_ = fresh;
  return changed;
}

bool AppSession::Shoot(const std::filesystem::path& path, std::string* why) {
  if (!display_.isOpen() && !display_.OpenOffscreen(options_.width, options_.height, assets_, why)) return false;
  return display_.Shoot(*engine_, viewport_, path, why);
}

void AppSession::PressKey(const std::string& key) {
  if (key == "esc" || key == "back") {
    if (hooks_.onEscape) hooks_.onEscape(*engine_);
  } else if (key == "f11") {
    if (SDL_Window* w = display_.window()) {
      const bool full = SDL_GetWindowFlags(w) & SDL_WINDOW_FULLSCREEN_DESKTOP;
      SDL_SetWindowFullscreen(w, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    } else {
      engine::Log::Line("F11: there is no window to make full screen");
    }
  }
}

void AppSession::Paused() {
  engine_->NotifyAppPaused();
  // A phone may end a paused game without a word, so the keys go to disk now.
  prefs_->Flush();
}

void AppSession::Resumed() { engine_->NotifyAppResumed(); }

}  // namespace app
