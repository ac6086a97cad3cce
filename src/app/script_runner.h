#pragma once
// Plays a parsed input script against a running engine, through the same
// pointer input a finger uses. Call Update(dt) once per frame, before
// Engine::Tick(dt) with the same dt: input queued here is dispatched in that
// tick. Taps take two frames (press, lift), a drag one frame per step of its
// slide, and every other line runs at once, so "tap X" then "expect-event"
// sees the click.
//
// With an `on-ad close` line run, an ad on the screen ("AdScreen") holds the
// script's lines where they are (a held finger lets go) until the rule has
// tapped its close button ("AdCloseBtn").
//
// Failed expects are printed and remembered; the run goes on and ends with
// exit code 1. A reference that cannot be found when its line runs stops the
// script with exit code 2 naming the line.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/json_log.h"
#include "app/script.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/math.h"
#include "engine/prefs.h"

namespace app {

struct ScriptHooks {
  engine::PreferenceStore* prefs = nullptr;
  // `set FIELD VALUE`: one setter per game-state field, filled by the game,
  // with the values each field may take.
  ScriptSetters setters;
  // `key NAME` (esc, back, f11).
  std::function<void(const std::string& key)> key;
  // `shot FILE`: saves a picture of the game; false with `error` set on failure.
  std::function<bool(const std::string& file, std::string* error)> shot;
  // Where messages go (failed expects, errors); stderr when empty.
  std::function<void(const std::string&)> report;
  // The run's log so far, kept from before the runner was made (the app
  // starts it first thing); without one the runner records from its start.
  const LogRecorder* log = nullptr;
};

// The object a script's REF names in the running scenes (a path, a unique
// name, or @Class.field); null with `why` set when none or several match.
engine::GameObject* ResolveScriptRef(engine::Engine& engine, const std::string& ref, std::string* why);

class ScriptRunner {
 public:
  ScriptRunner(engine::Engine& engine, std::vector<ScriptCommand> commands, ScriptHooks hooks);
  ~ScriptRunner();
  ScriptRunner(const ScriptRunner&) = delete;
  ScriptRunner& operator=(const ScriptRunner&) = delete;

  void Update(float dt);
  // Runs the `set` and `pref` lines that come before any other line, at once:
  // the app calls it before the first scene loads, so the scene's start sees
  // them. Update() goes on from the first other line.
  void RunLeadingSettings();

  bool finished() const { return finished_; }
  // The file line of the command running now (0 before the first), and of
  // the last command: how far a run that ended early got.
  int lineReached() const { return current_ ? current_->line : 0; }
  int lastLine() const { return commands_.empty() ? 0 : commands_.back().line; }
  // The command running now, in the runner's own list, which stays where it
  // is for the whole run: a line is found by its place, never by copying or
  // erasing the ones before it, so a long script runs in linear time.
  const ScriptCommand* currentCommand() const { return current_; }
  const std::vector<ScriptCommand>& commands() const { return commands_; }
  // 0 while all is well, 1 after a failed expect, 2 after a run-time error.
  int exitCode() const;
  const std::vector<std::string>& failures() const { return failures_; }
  const std::string& error() const { return error_; }

  // The log lines and events of the run so far that expect-event may look
  // for, as text.
  const std::vector<std::string>& logText() const { return log_->lines; }
  // The texts the script's expect-event lines look for: all a recorder for
  // it needs to keep.
  static std::vector<std::string> TextsLookedFor(const std::vector<ScriptCommand>& commands);

 private:
  // A line that takes frames: a wait, or a finger doing something.
  struct Action {
    enum class Kind { Wait, Tap, Hold, Slide, WaitScene, WaitFor } kind = Kind::Wait;
    int phase = 0;
    double left = 0;        // wait
    double elapsed = 0;     // slide
    double duration = 0;
    engine::Vec2 from;
    engine::Vec2 last;           // where the slide ends, as last seen
    engine::Ref<engine::GameObject> to;  // slide target, followed if it moves
    bool releaseAfter = false;   // a drag lifts at the end of its slide
    bool gaveUp = false;         // a wait-scene or wait-for ran out of time: the script ends
  };

  // Runs the line; false when it hit a run-time error.
  bool Start(const ScriptCommand& c);
  // True when the action used up this frame.
  bool Advance(float dt);
  engine::GameObject* Resolve(const std::string& ref, std::string* why) const;
  bool PointOf(const ScriptCommand& c, const std::string& ref, engine::Vec2& out, bool needActive);
  void Fail(const ScriptCommand& c, const std::string& message);
  void Stop(const ScriptCommand& c, const std::string& message);
  void Report(const std::string& message) const;
  void Press(engine::Vec2 p);
  void MoveFinger(engine::Vec2 p);
  void Lift();
  // The on-ad rule: true while an ad is on the screen (the script's lines wait).
  bool WatchAds(float dt);
  const engine::GameObject* Shown(const std::string& name) const;

  engine::Engine& engine_;
  std::vector<ScriptCommand> commands_;
  ScriptHooks hooks_;
  std::unique_ptr<LogRecorder> ownLog_;
  const LogRecorder* log_ = nullptr;
  size_t next_ = 0;
  std::unique_ptr<Action> action_;
  const ScriptCommand* current_ = nullptr;
  bool finished_ = false;
  engine::Vec2 finger_;
  bool held_ = false;
  static constexpr int kPointerId = 1;
  std::vector<std::string> failures_;
  std::string error_;
  double adCloseAfter_ = -1;  // the on-ad rule's wait; negative: no rule
  double adCloseShownFor_ = 0;
  bool adTapPressed_ = false;  // the close button is pressed; it lifts next frame
};

}  // namespace app
