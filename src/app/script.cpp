/*
 * Turns the text of a test script into a list of commands, or into messages that name the line at
 * fault. ParseScript cuts the text into lines and hands each to ParseScriptLine, which strips the
 * comment, splits the words, finds the command in kOps and checks its arguments. ParseScript then
 * follows whether a press is held from one line to the next, which a single line cannot tell.
 * Nothing is run here, and SetProblem checks a set command against the table of setters its caller
 * passes in.
 */
#include "app/script.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <filesystem>

#include "app/options.h"

namespace app {
namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

std::string_view Trim(std::string_view s) {
  while (!s.empty() && IsSpace(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsSpace(s.back())) s.remove_suffix(1);
  return s;
}

// The line without its comment: `#` at the start of a word, outside quotes.
std::string_view StripComment(std::string_view line) {
  bool quoted = false;
  // The quote state is updated before the test for #, so "a # b" keeps its #. Level#2 keeps it
  // too, as no blank comes before it.
  for (size_t i = 0; i < line.size(); ++i) {
    if (line[i] == '"') quoted = !quoted;
    if (!quoted && line[i] == '#' && (i == 0 || IsSpace(line[i - 1]))) return line.substr(0, i);
  }
  return line;
}

// Words split on blanks; "a b" is one word. False on an unclosed quote.
bool Tokenize(std::string_view line, std::vector<std::string>& words) {
  size_t i = 0;
  while (i < line.size()) {
    if (IsSpace(line[i])) {
      ++i;
      continue;
    }
    std::string word;
    if (line[i] == '"') {
      const size_t close = line.find('"', i + 1);
      if (close == std::string_view::npos) return false;
      // "" gives an empty word rather than none, which is why ParseScriptLine tests names for
      // being empty as well as counting words.
      word = line.substr(i + 1, close - i - 1);
      i = close + 1;
    } else {
      while (i < line.size() && !IsSpace(line[i])) {
        if (line[i] == '"') return false;  // a quote inside a word
        word += line[i++];
      }
    }
    words.push_back(std::move(word));
  }
  return true;
}

// std::from_chars takes a minus but no plus, so a leading plus is removed first. The number must
// use up the whole text: 12x is refused, and so is a value too large for int. `out` is written
// only on success.
bool ParseInt(std::string_view text, int& out) {
  int v = 0;
  if (!text.empty() && text[0] == '+') text.remove_prefix(1);
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return false;
  out = v;
  return true;
}

// std::from_chars also reads inf and nan, so a finite value is asked for as well as one not below
// zero. Zero is allowed, and `out` keeps its value on failure.
bool ParseSeconds(std::string_view text, double& out) {
  double v = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (text.empty() || ec != std::errc() || end != text.data() + text.size() || !std::isfinite(v) || v < 0)
    return false;
  out = v;
  return true;
}

// The casts to unsigned char are needed because the <cctype> functions are undefined for negative
// values, which a plain char can hold for bytes outside ASCII.
bool IsIdentifier(std::string_view s) {
  if (s.empty() || std::isdigit(static_cast<unsigned char>(s[0]))) return false;
  return std::all_of(s.begin(), s.end(), [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; });
}

// "Class.Name" -> {"Class", "Name"}.
bool SplitDotted(std::string_view s, std::string& cls, std::string& member) {
  // The split is at the first dot. A second one ends up in `member`, where IsIdentifier refuses
  // it, so A.B.C fails. Both outputs may have been written even when the result is false.
  const size_t dot = s.find('.');
  if (dot == std::string_view::npos) return false;
  cls = s.substr(0, dot);
  member = s.substr(dot + 1);
  return IsIdentifier(cls) && IsIdentifier(member);
}

struct Grammar {
  std::string_view word;
  ScriptOp op;
};
// The only link from a command's word to its ScriptOp. A new command needs a row here and a case
// in ParseScriptLine's switch, without which its arguments would go unchecked.
constexpr Grammar kOps[] = {
    {"wait", ScriptOp::Wait},          {"tap", ScriptOp::Tap},
    {"tap-where", ScriptOp::TapWhere},
    {"drag", ScriptOp::Drag},          {"press", ScriptOp::Press},
    {"move-to", ScriptOp::MoveTo},     {"release", ScriptOp::Release},
    {"call", ScriptOp::Call},          {"set", ScriptOp::Set},
    {"pref", ScriptOp::Pref},          {"expect-scene", ScriptOp::ExpectScene},
    {"expect-pref", ScriptOp::ExpectPref}, {"expect-event", ScriptOp::ExpectEvent},
    {"shot", ScriptOp::Shot},          {"key", ScriptOp::Key},
    {"wait-scene", ScriptOp::WaitScene}, {"wait-for", ScriptOp::WaitFor},
    {"on-ad", ScriptOp::OnAd},
};

}  // namespace

const std::vector<std::string>& ScriptKeys() {
  static const std::vector<std::string> keys = {"esc", "back", "f11"};
  return keys;
}

const std::vector<std::string>& SettableFields() {
  static const std::vector<std::string> fields = {"selectedLevel", "selAmbulance", "selSiren", "selTyres",
                                                  "hasUsedCustomSirenNTyres", "stickersOn"};
  return fields;
}

// Returns an empty string when the command can be carried out, else the reason it cannot. Both
// ends of the setter's range are allowed. ParseScriptLine checks only the field's name and that
// the value is a whole number, so a value out of range passes parsing and is found here.
std::string SetProblem(const ScriptCommand& c, const ScriptSetters& setters) {
  const auto it = setters.find(c.name);
  if (it == setters.end() || !it->second.set) return "this build has no setter for " + c.name;
  const ScriptSetter& s = it->second;
  if (c.value < s.min || c.value > s.max)
    return c.name + " goes from " + std::to_string(s.min) + " to " + std::to_string(s.max) + ", not " +
           std::to_string(c.value);
  return {};
}

// Accepts two forms: @Class.field with an optional [index], and a path of names parted by slashes.
// Only the spelling is checked, not whether such an object exists.
bool IsValidRef(std::string_view ref) {
  if (ref.empty()) return false;
  if (ref[0] == '@') {
    std::string_view body = ref.substr(1);
    if (const size_t open = body.find('['); open != std::string_view::npos) {
      // For A.b[0] the bracket is at 3 and the size is 6, leaving one digit between the brackets.
      // A.b[] has size 5, so 3 + 2 reaches the end and it is refused.
      if (body.back() != ']' || open + 2 >= body.size()) return false;
      const std::string_view index = body.substr(open + 1, body.size() - open - 2);
      if (!std::all_of(index.begin(), index.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); }))
        return false;
      body = body.substr(0, open);
    }
    std::string cls, field;
    return SplitDotted(body, cls, field);
  }
  // A path: no empty segment, so no leading, trailing or doubled slash.
  size_t start = 0;
  while (true) {
    const size_t slash = ref.find('/', start);
    const std::string_view part = ref.substr(start, slash == std::string_view::npos ? ref.npos : slash - start);
    // A quoted reference can hold blanks, so a segment made only of blanks counts as empty too.
    if (Trim(part).empty()) return false;
    if (slash == std::string_view::npos) return true;
    start = slash + 1;
  }
}

bool IsSafeShotPath(std::string_view path) {
  if (!HasPngExtension(path)) return false;
  const std::filesystem::path p{std::string(path)};
  // On Windows a path can be tied to a drive or a root without being absolute: C:a.png has only a
  // root name and \a.png only a root directory. Hence the three tests.
  if (p.is_absolute() || p.has_root_name() || p.has_root_directory()) return false;
  // Compared part by part, so a name such as a..b.png is still accepted while ../a.png is not.
  for (const auto& part : p)
    if (part == "..") return false;
  return true;
}

// An empty result has two meanings, told apart by `error`: left empty for a blank or comment line,
// filled for a line that is wrong. `error` may be null when the caller does not need the reason.
std::optional<ScriptCommand> ParseScriptLine(std::string_view rawLine, int lineNumber, std::string* error) {
  auto fail = [&](std::string why) -> std::optional<ScriptCommand> {
    if (error) *error = std::move(why);
    return std::nullopt;
  };
  if (error) error->clear();
  const std::string_view line = Trim(StripComment(rawLine));
  if (line.empty()) return std::nullopt;

  std::vector<std::string> w;
  // expect-event's text is taken as written, quotes and all.
  const std::string_view first = line.substr(0, std::min(line.size(), line.find_first_of(" \t")));
  if (first == "expect-event") w = {std::string(first)};
  else if (!Tokenize(line, w)) return fail("a quote is not closed");
  ScriptCommand c;
  c.line = lineNumber;
  c.source = std::string(line);
  const auto* g = std::find_if(std::begin(kOps), std::end(kOps), [&](const Grammar& g) { return g.word == w[0]; });
  if (g == std::end(kOps)) return fail("unknown command " + Quoted(w[0]));
  c.op = g->op;
  // Arguments are w[1] to w[n]. Each case tests n before it reads a word, and the order within
  // those conditions keeps the reads in range.
  const size_t n = w.size() - 1;  // arguments
  auto wantRef = [&](const std::string& ref, std::string& out) {
    if (!IsValidRef(ref)) return false;
    out = ref;
    return true;
  };
  // Reads an optional "over S" whose first word would be w[at]. For move-to `at` is 2, so n is 1
  // without it and 3 with it; for drag `at` is 4, giving 3 or 5. Any other count fails, as does
  // "over" without its seconds.
  auto over = [&](size_t at, double fallback) -> bool {
    c.seconds = fallback;
    if (n == at - 1) return true;
    return n == at + 1 && w[at] == "over" && ParseSeconds(w[at + 1], c.seconds);
  };

  switch (c.op) {
    case ScriptOp::Wait:
      if (n != 1 || !ParseSeconds(w[1], c.seconds)) return fail("wait wants seconds: wait 1.5");
      break;
    case ScriptOp::Tap:
    case ScriptOp::TapWhere:
    case ScriptOp::Press:
      if (n != 1) return fail(w[0] + " wants one object: " + w[0] + " PlayButton");
      if (!wantRef(w[1], c.ref)) return fail(Quoted(w[1]) + " is not an object reference");
      break;
    case ScriptOp::MoveTo:
      if (n < 1 || !over(2, kDefaultMoveSeconds)) return fail("move-to wants: move-to REF [over S]");
      if (!wantRef(w[1], c.ref)) return fail(Quoted(w[1]) + " is not an object reference");
      break;
    case ScriptOp::Drag:
      if (n < 3 || w[2] != "to" || !over(4, kDefaultDragSeconds)) return fail("drag wants: drag REF to REF [over S]");
      if (!wantRef(w[1], c.ref)) return fail(Quoted(w[1]) + " is not an object reference");
      if (!wantRef(w[3], c.toRef)) return fail(Quoted(w[3]) + " is not an object reference");
      break;
    case ScriptOp::Release:
      if (n != 0) return fail("release takes nothing more");
      break;
    case ScriptOp::Call: {
      if (n < 1 || n > 2 || !SplitDotted(w[1], c.name, c.operation)) return fail("call wants: call Class.Operation [int]");
      if (n == 2) {
        int v = 0;
        if (!ParseInt(w[2], v)) return fail("call's argument must be a whole number, not " + Quoted(w[2]));
        c.intArg = v;
      }
      break;
    }
    case ScriptOp::Set: {
      if (n != 2) return fail("set wants: set FIELD VALUE");
      const auto& fields = SettableFields();
      // The message spells out the names by hand, so a change to SettableFields has to be made
      // here too.
      if (std::find(fields.begin(), fields.end(), w[1]) == fields.end())
        return fail("set knows selectedLevel, selAmbulance, selSiren, selTyres, hasUsedCustomSirenNTyres and stickersOn, not " +
                    Quoted(w[1]));
      if (!ParseInt(w[2], c.value)) return fail("set's value must be a whole number, not " + Quoted(w[2]));
      c.name = w[1];
      break;
    }
    case ScriptOp::Pref:
    case ScriptOp::ExpectPref:
      if (n != 2 || w[1].empty()) return fail(w[0] + " wants: " + w[0] + " KEY VALUE");
      if (!ParseInt(w[2], c.value)) return fail(w[0] + "'s value must be a whole number, not " + Quoted(w[2]));
      c.name = w[1];
      break;
    case ScriptOp::ExpectScene:
      if (n != 1 || w[1].empty()) return fail("expect-scene wants one scene name");
      c.name = w[1];
      break;
    case ScriptOp::WaitScene:
    case ScriptOp::WaitFor: {
      const bool scene = c.op == ScriptOp::WaitScene;
      const std::string form = scene ? "wait-scene wants: wait-scene NAME [up-to S]" : "wait-for wants: wait-for REF [up-to S]";
      // The default is set first and replaced only when "up-to S" is given.
      c.seconds = kDefaultWaitUpTo;
      if ((n != 1 && n != 3) || w[1].empty() || (n == 3 && (w[2] != "up-to" || !ParseSeconds(w[3], c.seconds))))
        return fail(form);
      if (scene) c.name = w[1];
      else if (!wantRef(w[1], c.ref)) return fail(Quoted(w[1]) + " is not an object reference");
      break;
    }
    case ScriptOp::ExpectEvent: {
      // The rest of the line, as written; quotes around all of it are dropped.
      std::string_view rest = Trim(line.substr(w[0].size()));
      // Quotes go only when the first one closes at the very end: "done" becomes done, while "a"
      // and "b" stays as written because its second quote comes earlier.
      if (rest.size() >= 2 && rest.front() == '"' && rest.back() == '"' &&
          rest.find('"', 1) == rest.size() - 1)
        rest = rest.substr(1, rest.size() - 2);
      if (rest.empty()) return fail("expect-event wants the text to look for");
      c.name = std::string(rest);
      break;
    }
    case ScriptOp::Key: {
      const auto& keys = ScriptKeys();
      if (n != 1 || std::find(keys.begin(), keys.end(), w[1]) == keys.end())
        return fail("key wants one of esc, back or f11" + (n == 1 ? ", not " + Quoted(w[1]) : std::string()));
      c.name = w[1];
      break;
    }
    case ScriptOp::OnAd:
      c.seconds = kDefaultAdCloseAfter;
      if ((n != 1 && n != 3) || w[1] != "close" || (n == 3 && (w[2] != "after" || !ParseSeconds(w[3], c.seconds))))
        return fail("on-ad wants: on-ad close [after S]");
      break;
    case ScriptOp::Shot:
      if (n != 1 || !IsSafeShotPath(w[1]))
        return fail("shot wants a relative file name ending in .png, without \"..\"");
      c.name = w[1];
      break;
  }
  return c;
}

ParsedScript ParseScript(std::string_view text) {
  ParsedScript out;
  bool held = false;
  int pressLine = 0;
  int number = 0;
  size_t start = 0;
  // An empty text still counts as one blank line, and so does what follows a final newline.
  // Neither gives a command or an error.
  while (start <= text.size()) {
    const size_t end = text.find('\n', start);
    const std::string_view raw = text.substr(start, end == std::string_view::npos ? text.npos : end - start);
    ++number;
    std::string error;
    if (auto c = ParseScriptLine(raw, number, &error)) {
      // The finger's state follows the lines top to bottom: scripts have no branches.
      switch (c->op) {
        case ScriptOp::Press:
        case ScriptOp::Tap:
        case ScriptOp::TapWhere:
        case ScriptOp::Drag:
          if (held) error = c->source.substr(0, c->source.find(' ')) + " while the press of line " +
                            std::to_string(pressLine) + " is still held; release it first";
          // A press made while another is held is an error, yet it takes over as the held one, so
          // later messages name its line.
          if (c->op == ScriptOp::Press) {
            held = true;
            pressLine = number;
          }
          break;
        case ScriptOp::MoveTo:
        case ScriptOp::Release:
          if (!held) error = (c->op == ScriptOp::MoveTo ? "move-to" : "release") + std::string(" without a press");
          if (c->op == ScriptOp::Release) held = false;
          break;
        default:
          break;
      }
      // A command that breaks the press rule is left out and reading goes on, so one pass reports
      // the errors of the whole script. `commands` can therefore be incomplete whenever `errors`
      // is not empty.
      if (error.empty()) out.commands.push_back(std::move(*c));
    }
    if (!error.empty()) out.errors.push_back("line " + std::to_string(number) + ": " + error);
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  // Comes after the errors found line by line, though it names the earlier line where the press
  // was made.
  if (held) out.errors.push_back("line " + std::to_string(pressLine) + ": the press is never released");
  return out;
}

}  // namespace app
