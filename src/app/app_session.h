#pragma once
// One run of the app, from the options to the last stored key: checks the
// options and the script, opens the log, the stored keys, SDL, the engine, the
// display, the sound and the script runner, and closes them again in reverse.
// The platform drivers (headless, window, browser) only pace frames and feed
// events; each frame is the shared step in frame_step.h.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "app/app.h"
#include "app/display.h"
#include "app/json_log.h"
#include "app/mixer_output.h"
#include "app/raster_store.h"
#include "app/script_runner.h"
#include "app/viewport.h"
#include "engine/engine.h"
#include "engine/pointer_input.h"
#include "engine/prefs_file.h"

namespace app {

class AppSession {
 public:
  AppSession(const Options& options, engine::SceneTable scenes, std::string firstScene, AppHooks hooks);
  ~AppSession();
  AppSession(const AppSession&) = delete;
  AppSession& operator=(const AppSession&) = delete;

  // Everything up to the first scene's load. 0: ready to run frames;
  // otherwise the run is over with this exit code (bad options or script: 2,
  // a failure to start: 1), its reason already on the console.
  int Open();
  // After the last frame: the exit code of the run (a stop signal, a failed
  // expect), the run's last log line, and the game's services taken out.
  int Close(int exitCode);

  const Options& options() const { return options_; }
  bool headless() const { return headless_; }
  engine::Engine& engine() { return *engine_; }
  engine::PointerInput& pointer() { return *pointer_; }
  engine::FilePreferenceStore& prefs() { return *prefs_; }
  Display& display() { return display_; }
  ScriptRunner* runner() { return runner_.get(); }
  const Viewport& viewport() const { return viewport_; }

  // Takes the display's current game area; the engine and the game hear of a
  // new size. True when the area moved or changed size in the window.
  bool FollowScreen();
  // Saves a picture of the frame (headless, opening the offscreen surface).
  bool Shoot(const std::filesystem::path& path, std::string* why);
  // "esc"/"back" or "f11", from the keyboard or a script.
  void PressKey(const std::string& key);
  // The app lost or got back the user's attention (focus, minimised, a hidden page).
  void Paused();
  void Resumed();

  // The script starts once the first frame has run, so the scene's own
  // start-up (fitting the canvas, placing things) is done before it looks.
  // False on the first call, true on every one after.
  bool FramesStarted() { return std::exchange(framesStarted_, true); }

  // A frame is on the screen. The sound device opens at the start of the
  // frame after the first one shown, so neither the first frame nor a run
  // that shows only it waits for the device; a sound asked for before then
  // that still plays is started once the device is there.
  void FrameShown() { frameShown_ = true; }
  void OpenSoundOnceShown();
  bool soundOpen() const { return mixer_.isOpen(); }

 private:
  int CheckScript();
  void SetViewport(const Viewport& v, bool force);

  const Options& options_;
  engine::SceneTable scenes_;
  std::string firstScene_;
  AppHooks hooks_;
  bool headless_ = false;
  bool framesStarted_ = false;
  bool frameShown_ = false;
  bool soundTried_ = false;

  struct Guards;
  std::unique_ptr<Guards> guards_;
  std::optional<ParsedScript> script_;
  std::optional<LogRecorder> runLog_;
  JsonLogFile logFile_;
  std::filesystem::path dataDir_;
  std::optional<engine::FilePreferenceStore> prefs_;
  struct Sdl;
  std::unique_ptr<Sdl> sdl_;
  std::filesystem::path assets_;
  // The first frame's pictures from the last run, read while the display starts.
  std::unique_ptr<RasterStore> rasters_;
  std::optional<engine::Engine> engine_;
  struct EngineGuards;
  std::unique_ptr<EngineGuards> engineGuards_;
  engine::PointerInput* pointer_ = nullptr;
  Display display_;
  Viewport viewport_;
  std::optional<AppContext> context_;
  MixerOutput mixer_;
  std::unique_ptr<ScriptRunner> runner_;
};

}  // namespace app
