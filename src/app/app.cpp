#include "app/app.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <csignal>
#include <cstdio>
#include <memory>
#include <optional>
#include <random>
#include <sstream>
#include <system_error>
#include <utility>

#include "app/app_lifecycle.h"
#include "app/asset_paths.h"
#include "app/data_dir.h"
#include "app/demo_scene.h"
#include "app/json_log.h"
#include "app/mixer_output.h"
#include "app/renderer.h"
#include "app/script.h"
#include "app/script_runner.h"
#include "app/sdl_input.h"
#include "app/viewport.h"
#include "engine/audio_system.h"
#include "engine/file_read.h"
#include "engine/log.h"
#include "engine/pointer_input.h"
#include "engine/prefs_file.h"
#include "scenes/ambulance_pictures.h"

namespace app {
namespace {

constexpr float kHeadlessFrame = 1.f / 60.f;
// A frame longer than this (a stall, a debugger) is played as this long.
constexpr float kLongestFrame = 0.1f;
// Float frames of 1/60 s add up a hair past whole seconds.
constexpr double kTimeSlack = 1e-6;

void Print(const std::string& text) { std::fprintf(stderr, "%s\n", text.c_str()); }

// How many bad lines of a script are listed before the rest are counted.
constexpr size_t kListedScriptErrors = 20;

// Ctrl-C and SIGTERM only raise this; the loops look at it every frame.
volatile std::sig_atomic_t gStopSignal = 0;

extern "C" void OnStopSignal(int sig) { gStopSignal = sig; }

// The stop signals' handlers while a run lives, and the old ones back after.
class StopSignals {
 public:
  StopSignals() {
    gStopSignal = 0;
    struct sigaction sa {};
    sa.sa_handler = OnStopSignal;
    sigemptyset(&sa.sa_mask);
    ::sigaction(SIGINT, &sa, &oldInt_);
    ::sigaction(SIGTERM, &sa, &oldTerm_);
  }
  ~StopSignals() {
    ::sigaction(SIGINT, &oldInt_, nullptr);
    ::sigaction(SIGTERM, &oldTerm_, nullptr);
  }
  StopSignals(const StopSignals&) = delete;
  StopSignals& operator=(const StopSignals&) = delete;

  static int Received() { return gStopSignal; }

 private:
  struct sigaction oldInt_ {};
  struct sigaction oldTerm_ {};
};

// Puts the log's console echo back as it was when the run ends.
struct ConsoleEcho {
  explicit ConsoleEcho(bool verbose) { engine::Log::SetEchoDiagnostics(verbose); }
  ~ConsoleEcho() { engine::Log::SetEchoDiagnostics(true); }
};

std::filesystem::path ExecutableDir() {
  std::filesystem::path dir;
  if (char* base = SDL_GetBasePath()) {
    dir = base;
    SDL_free(base);
  }
  return dir;
}

bool SavePng(SDL_Surface* surface, const std::filesystem::path& path, std::string* error) {
  if (IMG_SavePNG(surface, path.string().c_str()) == 0) return true;
  if (error) *error = "cannot save " + path.string() + ": " + IMG_GetError();
  return false;
}

// Resets the log's clock before the engine it reads goes away.
struct LogClock {
  explicit LogClock(engine::Engine& e) {
    engine::Log::SetTimeSource([&e] { return e.clock().unscaledTime(); });
  }
  ~LogClock() { engine::Log::SetTimeSource(nullptr); }
};

// SDL and its helper libraries, shut down in reverse.
struct SdlSession {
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
    ttf = TTF_Init() == 0;
    if (!ttf) engine::Log::Line(std::string("Text: SDL_ttf does not start: ") + TTF_GetError());
    img = (IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG) != 0;
    return true;
  }
  ~SdlSession() {
    if (img) IMG_Quit();
    if (ttf) TTF_Quit();
    if (sdl) SDL_Quit();
  }
};

// Where frames are drawn: the window, or a surface in memory.
class Display {
 public:
  ~Display() {
    renderer_.reset();
    if (sdlRenderer_) SDL_DestroyRenderer(sdlRenderer_);
    if (surface_) SDL_FreeSurface(surface_);
    if (window_) SDL_DestroyWindow(window_);
  }

  bool OpenWindow(const Options& o, const std::filesystem::path& assets, std::string* error) {
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (o.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    window_ = SDL_CreateWindow("Ambulance Crew", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, o.width, o.height,
                               flags);
    if (!window_) {
      *error = std::string("the window does not open: ") + SDL_GetError();
      return false;
    }
    SDL_SetWindowMinimumSize(window_, 320, 240);
    sdlRenderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (sdlRenderer_) {
      vsync_ = true;
    } else {
      sdlRenderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!sdlRenderer_) {
      *error = std::string("no renderer for the window: ") + SDL_GetError();
      return false;
    }
    renderer_ = std::make_unique<Renderer>(sdlRenderer_, assets, kFontPath);
    return true;
  }

  bool OpenOffscreen(int width, int height, const std::filesystem::path& assets, std::string* error) {
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    // RGBA, the order a PNG is written in, so a picture is saved from here
    // without a copy.
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (surface_) sdlRenderer_ = SDL_CreateSoftwareRenderer(surface_);
    if (!sdlRenderer_) {
      *error = std::string("no software renderer: ") + SDL_GetError();
      return false;
    }
    renderer_ = std::make_unique<Renderer>(sdlRenderer_, assets, kFontPath);
    // Only pictures are drawn here, each frame on its own.
    renderer_->SetOneFrameAtATime(true);
    return true;
  }

  bool isOpen() const { return renderer_ != nullptr; }
  SDL_Window* window() const { return window_; }
  Renderer& renderer() { return *renderer_; }
  bool vsync() const { return vsync_; }

  Viewport CurrentViewport(engine::Vec2 headlessSize) const {
    if (!window_) return FitViewport(headlessSize, headlessSize);
    int w = 0, h = 0, pw = 0, ph = 0;
    SDL_GetWindowSize(window_, &w, &h);
    SDL_GetRendererOutputSize(sdlRenderer_, &pw, &ph);
    return FitViewport({static_cast<float>(w), static_cast<float>(h)}, {static_cast<float>(pw), static_cast<float>(ph)});
  }

  void Present() { SDL_RenderPresent(sdlRenderer_); }

  bool Shoot(engine::Engine& engine, const Viewport& v, const std::filesystem::path& path, std::string* error) {
    renderer_->Draw(engine, v);
    bool ok = false;
    if (surface_ && !window_) {
      SDL_RenderFlush(sdlRenderer_);
      ok = SavePng(surface_, path, error);
      // Headless runs draw only their pictures, seconds apart: the next
      // picture rasterises again rather than keep every scene's.
      renderer_->sprites().Clear();
    } else if (SDL_Surface* s = renderer_->ReadGameArea(v, error)) {
      ok = SavePng(s, path, error);
      SDL_FreeSurface(s);
    }
    return ok;
  }

 private:
  SDL_Window* window_ = nullptr;
  SDL_Surface* surface_ = nullptr;
  SDL_Renderer* sdlRenderer_ = nullptr;
  std::unique_ptr<Renderer> renderer_;
  bool vsync_ = false;
};

}  // namespace

std::filesystem::path ShotPath(const Options& options, const std::string& file) {
  return options.shotDir.empty() ? std::filesystem::path(file) : std::filesystem::path(options.shotDir) / file;
}

namespace {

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

int RunApp(const Options& options, engine::SceneTable scenes, std::string firstScene, AppHooks hooks) {
#ifdef __GLIBC__
  // Pictures (rasters, frames) come and go by the megabyte; mapped on their
  // own, their memory goes back when they do instead of staying in the heap.
  mallopt(M_MMAP_THRESHOLD, 256 * 1024);
#endif
  const bool headless = options.runsHeadless();
  ConsoleEcho echo(options.verbose);
  // Before anything that takes time, so Ctrl-C always ends the run cleanly.
  StopSignals stopSignals;

  // A bad script stops the run before anything opens.
  std::optional<ParsedScript> script;
  if (!options.scriptFile.empty()) {
    engine::FileText text = engine::ReadSmallFile(options.scriptFile, engine::kMaxScriptFileBytes);
    if (!text.text) {
      Print("cannot read the script " + Quoted(options.scriptFile, 80) + ": it is " + text.problem);
      return 2;
    }
    script = ParseScript(*text.text);
    // The game's setters know which values their fields take.
    for (const ScriptCommand& c : script->commands)
      if (c.op == ScriptOp::Set)
        if (std::string problem = SetProblem(c, hooks.setters); !problem.empty())
          script->errors.push_back("line " + std::to_string(c.line) + ": " + problem);
    if (!script->ok()) {
      const auto& errors = script->errors;
      for (size_t i = 0; i < errors.size() && i < kListedScriptErrors; ++i)
        Print(options.scriptFile + ": " + errors[i]);
      if (errors.size() > kListedScriptErrors)
        Print(options.scriptFile + ": and " + std::to_string(errors.size() - kListedScriptErrors) + " more bad lines");
      return 2;
    }
  }
  for (const std::string& problem :
       {options.screenshotFile.empty() ? std::string() : MissingFolderProblem(options.screenshotFile, "--screenshot"),
        options.shotDir.empty() ? std::string() : MissingFolderProblem(FolderPath(options.shotDir), "--shot-dir"),
        options.logFile.empty() ? std::string() : MissingFolderProblem(options.logFile, "--log")}) {
    if (problem.empty()) continue;
    Print(problem);
    return 2;
  }

  std::string error;
  // Opened first, so the whole run is in them; a script's expect-event reads
  // the recorder, which only a script run keeps.
  std::optional<LogRecorder> runLog;
  if (script) runLog.emplace();
  JsonLogFile logFile;
  if (!options.logFile.empty() && !logFile.Open(options.logFile, &error)) {
    Print(error);
    return 1;
  }

  const std::filesystem::path dataDir = options.dataDir.empty() ? DefaultDataDir() : std::filesystem::path(options.dataDir);
  if (dataDir.empty())
    engine::Log::Notice(
        "No data folder can be made (XDG_DATA_HOME and HOME lead nowhere writable); the stored keys stay in memory "
        "for this run. --data-dir DIR chooses one.");
  // Before the engine, so components that write keys as they die still find it.
  engine::FilePreferenceStore prefs(dataDir);

  if (scenes.Names().empty()) {
    scenes.Add(kDemoSceneName, DemoSceneBuilder(&prefs));
    firstScene = kDemoSceneName;
  }
  std::string start = options.scene.empty() ? firstScene : options.scene;
  if (start.empty()) start = scenes.Names().front();
  if (!scenes.Find(start)) {
    std::string names;
    for (const std::string& n : scenes.Names()) names += (names.empty() ? "" : ", ") + n;
    Print("there is no scene " + Quoted(start) + "; the scenes are: " + names);
    return 2;
  }

  SdlSession sdl;
  if (!sdl.Start(headless, &error)) {
    Print(error);
    return 1;
  }

  const std::filesystem::path assets = FindAssetsFolder(ExecutableDir());
  if (assets.empty()) engine::Log::Notice("Assets: no assets folder found; pictures show as placeholders");

  const uint32_t seed = options.seed ? *options.seed : headless ? 1u : std::random_device{}();
  engine::Engine engine(std::move(scenes), seed);
  LogClock logClock(engine);
  auto& audio = engine.System<engine::AudioSystem>();
  if (!assets.empty()) audio.clips().SetSoundsFolder((assets / "sounds").string());
  if (!assets.empty()) scenes::SetPictureFolder((assets / "sprites").string());
  auto& pointer = engine.System<engine::PointerInput>();

  Display display;
  if (!headless && !display.OpenWindow(options, assets, &error)) {
    Print(error);
    return 1;
  }
  const engine::Vec2 headlessSize{static_cast<float>(options.width), static_cast<float>(options.height)};
  Viewport viewport = display.CurrentViewport(headlessSize);
  auto followScreen = [&](const Viewport& v, bool force) {
    if (!(v.gameSize.x > 0 && v.gameSize.y > 0)) return;  // minimised: keep the last size
    if (!force && v.gameSize == viewport.gameSize) return;
    pointer.SetScreenSize(v.gameSize.x, v.gameSize.y);
    if (hooks.onScreenSize) hooks.onScreenSize(v.gameSize);
  };
  AppContext context{engine, prefs, options, dataDir, assets, headless};
  if (hooks.onStart) hooks.onStart(context);
  // After onStart, so the services it installs hear the first size too.
  followScreen(viewport, true);

  MixerOutput mixer;
  if (!headless) mixer.Open(audio, assets / "sounds");

  auto shoot = [&](const std::filesystem::path& path, std::string* why) {
    if (!display.isOpen() && !display.OpenOffscreen(options.width, options.height, assets, why)) return false;
    return display.Shoot(engine, viewport, path, why);
  };
  // A script's shots may go into folders of their own below the shot folder
  // (their paths are relative, without ".."), which are made as needed.
  auto shootLine = [&](const std::string& file, std::string* why) {
    const std::filesystem::path path = ShotPath(options, file);
    std::error_code ec;
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
    return shoot(path, why);
  };
  auto pressKey = [&](const std::string& key) {
    if (key == "esc" || key == "back") {
      if (hooks.onEscape) hooks.onEscape(engine);
    } else if (key == "f11") {
      if (SDL_Window* w = display.window()) {
        const bool full = SDL_GetWindowFlags(w) & SDL_WINDOW_FULLSCREEN_DESKTOP;
        SDL_SetWindowFullscreen(w, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
      } else {
        engine::Log::Line("F11: there is no window to make full screen");
      }
    }
  };

  std::unique_ptr<ScriptRunner> runner;
  if (script) {
    ScriptHooks sh;
    sh.prefs = &prefs;
    sh.log = &*runLog;
    sh.setters = hooks.setters;
    sh.shot = shootLine;
    sh.key = pressKey;
    runner = std::make_unique<ScriptRunner>(engine, std::move(script->commands), std::move(sh));
  }

  engine::Log::Event({{"kind", "app"},
                      {"action", "start"},
                      {"scene", start},
                      {"seed", seed},
                      {"headless", headless},
                      {"width", viewport.gameSize.x},
                      {"height", viewport.gameSize.y}});
  // `set` and `pref` lines at the top are the state the first scene starts in.
  if (runner) runner->RunLeadingSettings();
  if (!runner || !runner->finished()) engine.LoadSceneNow(start);

  int exitCode = 0;
  // The script starts once the first frame has run, so the scene's own
  // start-up (fitting the canvas, placing things) is done before it looks.
  bool firstFrame = true;
  if (headless) {
    while (!StopSignals::Received()) {
      if (runner && !std::exchange(firstFrame, false)) {
        runner->Update(kHeadlessFrame);
        if (runner->finished()) break;
      }
      engine.Tick(kHeadlessFrame);
      const double t = engine.clock().unscaledTime();
      if (!options.screenshotFile.empty() && t + kTimeSlack >= options.screenshotAt) {
        if (!shoot(options.screenshotFile, &error)) {
          Print(error);
          exitCode = 1;
        }
        break;
      }
      if (options.forSeconds && t + kTimeSlack >= *options.forSeconds) break;
    }
  } else {
    SdlInput input;
    bool running = true;
    AppLifecycle life;
    // A phone may end a paused game without a word, so the keys go to disk now.
    life.onPause = [&] {
      engine.NotifyAppPaused();
      prefs.Flush();
    };
    life.onResume = [&] { engine.NotifyAppResumed(); };
    const double ticksPerSecond = static_cast<double>(SDL_GetPerformanceFrequency());
    Uint64 last = SDL_GetPerformanceCounter();
    while (running) {
      // A minimised window sleeps on its events instead of drawing.
      if (life.minimised()) SDL_WaitEventTimeout(nullptr, 200);
      SDL_Event e;
      while (SDL_PollEvent(&e)) {
        if (input.Handle(e, viewport, pointer)) continue;
        switch (e.type) {
          case SDL_QUIT:
            running = false;
            break;
          case SDL_KEYDOWN:
            if (e.key.repeat) break;
            if (e.key.keysym.sym == SDLK_F11) {
              pressKey("f11");
            } else if (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK) {
              pressKey("esc");
            }
            break;
          case SDL_WINDOWEVENT:
            switch (e.window.event) {
              case SDL_WINDOWEVENT_MINIMIZED: life.Minimised(); break;
              case SDL_WINDOWEVENT_FOCUS_LOST: life.FocusLost(); break;
              case SDL_WINDOWEVENT_RESTORED: life.Restored(); break;
              case SDL_WINDOWEVENT_FOCUS_GAINED: life.FocusGained(); break;
              default: break;
            }
            if (life.paused()) input.CancelAll(pointer);
            break;
          case SDL_APP_WILLENTERBACKGROUND:
            life.Background();
            input.CancelAll(pointer);
            break;
          case SDL_APP_DIDENTERFOREGROUND:
            life.Foreground();
            break;
          default:
            break;
        }
      }
      if (StopSignals::Received()) break;
      const Uint64 now = SDL_GetPerformanceCounter();
      const float dt = static_cast<float>(std::min<double>((now - last) / ticksPerSecond, kLongestFrame));
      last = now;
      if (!running || life.minimised()) continue;
      const Viewport fresh = display.CurrentViewport(headlessSize);
      followScreen(fresh, false);
      viewport = fresh;

      if (runner && !std::exchange(firstFrame, false)) {
        runner->Update(dt);
        if (runner->finished()) break;
      }
      engine.Tick(dt);
      if (options.forSeconds && engine.clock().unscaledTime() + kTimeSlack >= *options.forSeconds) break;
      display.renderer().Draw(engine, viewport);
      display.Present();
      if (!display.vsync()) {
        // Without vsync, about 60 frames a second.
        const double spent = (SDL_GetPerformanceCounter() - now) / ticksPerSecond;
        if (spent < 1.0 / 60) SDL_Delay(static_cast<Uint32>((1.0 / 60 - spent) * 1000));
      }
    }
  }

  // Stopped from outside: the usual ending still runs, so the stored keys and
  // the log are complete; the exit status says which signal, as shells expect.
  if (const int sig = StopSignals::Received()) {
    engine::Log::Line(std::string("Stopped by ") + (sig == SIGINT ? "Ctrl-C (SIGINT)" : "SIGTERM"));
    exitCode = 128 + sig;
  }
  if (runner) {
    exitCode = std::max(exitCode, runner->exitCode());
    if (runner->exitCode() == 1)
      Print("script: " + std::to_string(runner->failures().size()) + " expect(s) failed in " + options.scriptFile);
  }
  engine::Log::Event({{"kind", "app"}, {"action", "stop"}, {"exit", exitCode}});
  runner.reset();
  mixer.Close();
  if (hooks.onStop) hooks.onStop(context);
  return exitCode;
}

int Main(int argc, char** argv, engine::SceneTable scenes, std::string firstScene, AppHooks hooks) {
  std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
  const ParseResult parsed = ParseCommandLine(args);
  const std::string program = argc > 0 ? std::filesystem::path(argv[0]).filename().string() : "ambulance-crew";
  if (!parsed.ok()) {
    std::fprintf(stderr, "%s: %s\nRun %s --help for the options.\n", program.c_str(), parsed.error.c_str(),
                 program.c_str());
    return 2;
  }
  if (parsed.options.help) {
    std::fputs(UsageText(program).c_str(), stdout);
    return 0;
  }
  return RunApp(parsed.options, std::move(scenes), std::move(firstScene), std::move(hooks));
}

}  // namespace app
