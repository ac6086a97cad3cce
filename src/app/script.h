#pragma once
// Input scripts: one command a line, `#` starts a comment.
//
//   wait S                       let S seconds pass
//   tap REF                      press and lift on an object (two frames)
//   drag REF to REF [over S]     press, slide every frame, lift (default 0.5 s)
//   press REF / move-to REF [over S] / release
//   call Class.Operation [int]   an operation of a component's reference table
//   set FIELD VALUE              a game-state field (selectedLevel, selAmbulance,
//                                selSiren, selTyres, hasUsedCustomSirenNTyres, stickersOn)
//   pref KEY VALUE               writes a stored key
//   expect-scene NAME / expect-pref KEY VALUE / expect-event TEXT
//   shot FILE.png                saves a picture (a plain relative path)
//   key NAME                     presses a key: esc, back (a phone's back key) or f11
//   on-ad close [after S]        from here on, whenever an ad shows its close
//                                button, tap it after S seconds (default 1), as
//                                a child would; while an ad is on the screen
//                                the script's own lines wait
//
// `set` and `pref` lines before any other line apply before the first scene
// starts, so the scene's start sees them.
//
// REF is a path of object names from the scene root joined by "/", a unique
// object name, or @Class.field / @Class.field[i]. A name with spaces goes in
// double quotes. The whole script is checked before it runs, so a typo on the
// last line fails at once instead of after a minute of play.
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace app {

enum class ScriptOp {
  Wait, Tap, TapWhere, Drag, Press, MoveTo, Release, Call, Set, Pref, ExpectScene, ExpectPref, ExpectEvent, Shot, Key,
  WaitScene, WaitFor, OnAd,
};

struct ScriptCommand {
  ScriptOp op = ScriptOp::Wait;
  int line = 0;          // 1-based line number in the file
  std::string source;    // the line as written, for messages
  std::string ref;       // tap, press, move-to, drag (from)
  std::string toRef;     // drag (to)
  // wait; the length of a drag or move-to; how long wait-scene/wait-for may
  // take; how long on-ad waits before it taps the close button.
  double seconds = 0;
  // call: the class; set: the field; pref/expect-pref: the key;
  // expect-scene, wait-scene: the scene; expect-event: the text; shot: the file;
  // key: the key's name.
  std::string name;
  std::string operation;      // call
  std::optional<int> intArg;  // call
  int value = 0;              // set, pref, expect-pref
};

struct ParsedScript {
  std::vector<ScriptCommand> commands;
  // "line 3: ..." for each bad line; the script must not run if any.
  std::vector<std::string> errors;
  bool ok() const { return errors.empty(); }
};

// What `set FIELD VALUE` reaches: the game's setter and the values it knows.
struct ScriptSetter {
  std::function<void(int)> set;
  int min = 0;
  int max = 0;
};
using ScriptSetters = std::map<std::string, ScriptSetter>;

// What is wrong with a `set` line for these setters; empty when nothing is.
std::string SetProblem(const ScriptCommand& c, const ScriptSetters& setters);

constexpr double kDefaultDragSeconds = 0.5;
constexpr double kDefaultMoveSeconds = 0.3;
// How long wait-scene and wait-for wait before the script fails.
constexpr double kDefaultWaitUpTo = 60;
// How long a child looks at an ad's close button before tapping it.
constexpr double kDefaultAdCloseAfter = 1;

// The keys `key` may press.
const std::vector<std::string>& ScriptKeys();

// The game-state fields `set` may name.
const std::vector<std::string>& SettableFields();

// One line; nullopt for a blank or comment line. On a bad line returns nullopt
// and sets `error` (without the line number).
std::optional<ScriptCommand> ParseScriptLine(std::string_view line, int lineNumber, std::string* error);

// Every line, plus the checks across lines: a press is followed by its release
// before anything else presses, and move-to and release come while pressed.
ParsedScript ParseScript(std::string_view text);

// "@Class.field", "@Class.field[2]", "Root/Child", or "Name".
bool IsValidRef(std::string_view ref);

// A shot's file: relative, no "..", ending in .png.
bool IsSafeShotPath(std::string_view path);

}  // namespace app
