/*
 * Turns the argument list into an Options value or one error message. Each argument is split at
 * '=' or takes the next argument as its value, is matched against the two sets of known names, and
 * is then checked and stored by its own branch. Parsing stops at the first problem. Rules that tie
 * several options together wait until the loop is done, so the order on the command line does not
 * matter to them. Argument text goes into the messages through Quoted, which shortens it and masks
 * control characters.
 */
#include "app/options.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <set>

namespace app {
namespace {

// The whole text has to be a number: "1.5" passes, "1.5s" stops before its end and fails.
// from_chars also reads "inf" and "nan", hence the isfinite test. On failure `out` keeps its old
// value.
bool ParseSeconds(std::string_view text, double& out) {
  double v = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(v) || v < 0) return false;
  out = v;
  return true;
}

// Reads plain decimal digits up to 4294967295; one more overflows uint32_t and comes back as an
// error instead of wrapping round. --memory-mb uses it too and then applies its own narrower
// range.
bool ParseSeed(std::string_view text, uint32_t& out) {
  uint32_t v = 0;
  if (text.empty() || text[0] == '+' || text[0] == '-') return false;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (ec != std::errc() || end != text.data() + text.size()) return false;
  out = v;
  return true;
}

// One side of a size in pixels, with both limits included: 64 and 16384 pass, 63 and 16385 fail.
bool ParseSide(std::string_view text, int& out) {
  int v = 0;
  if (text.empty() || text[0] == '+' || text[0] == '-') return false;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (ec != std::errc() || end != text.data() + text.size() || v < 64 || v > 16384) return false;
  out = v;
  return true;
}

// These two sets decide whether an option takes a value. A new option needs its name in one of
// them and a branch in ParseCommandLine; with the name alone it would be accepted and have no
// effect.
const std::set<std::string_view> kFlags = {"--headless", "--fullscreen", "--verbose", "--help", "-h"};
const std::set<std::string_view> kValued = {"--data-dir", "--seed",     "--scene",    "--script", "--for",
                                            "--screenshot", "--at",     "--size",     "--log",    "--shot-dir",
                                            "--memory-mb", "--ads",   "--ad-pacing"};

}  // namespace

// The limit counts bytes, and the dots come on top of it: "abcd" with a limit of 3 gives "abc...".
// If the third byte begins a two-byte character, its second byte is still taken, so the text
// before the dots can run slightly over.
std::string Shortened(std::string_view text, size_t limit) {
  std::string out;
  size_t i = 0;
  // Past the limit only to finish a UTF-8 sequence, never to split one.
  for (; i < text.size() && (out.size() < limit || (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    // One byte in gives one byte out, so a newline or escape in an argument cannot disturb the
    // console message. Bytes from 0x80 up pass unchanged, which keeps UTF-8 text whole.
    out += c < 0x20 || c == 0x7f ? '?' : static_cast<char>(c);
  }
  if (i < text.size()) out += "...";
  return out;
}

std::string Quoted(std::string_view text, size_t limit) {
  // Built in place: GCC 12 warns of overlapping copies in `"\"" + s + "\""`.
  std::string out = Shortened(text, limit);
  out.insert(out.begin(), '"');
  out.push_back('"');
  return out;
}

// Splits at the first x of either case: "1280x720" gives 1280 and 720. A second x stays in the
// height part, so "1280x720x2" fails there, and a missing side fails as empty text.
std::optional<std::pair<int, int>> ParseSize(std::string_view text) {
  const size_t x = text.find_first_of("xX");
  if (x == std::string_view::npos) return std::nullopt;
  int w = 0, h = 0;
  if (!ParseSide(text.substr(0, x), w) || !ParseSide(text.substr(x + 1), h)) return std::nullopt;
  return std::pair{w, h};
}

bool HasPngExtension(std::string_view path) {
  if (path.size() < 5) return false;  // a name before the dot
  std::string ext(path.substr(path.size() - 4));
  // tolower is undefined for negative values other than EOF, so the char goes through unsigned
  // char first. This lets "A.PNG" pass.
  for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return ext == ".png";
}

ParseResult ParseCommandLine(const std::vector<std::string>& args) {
  ParseResult r;
  Options& o = r.options;
  std::set<std::string> seen;
  // Returns a copy of `r`, so a failed result still carries the options read before the error;
  // callers have to look at `error` first.
  auto fail = [&](std::string message) {
    r.error = std::move(message);
    return r;
  };

  for (size_t i = 0; i < args.size(); ++i) {
    std::string name = args[i];
    std::optional<std::string> value;
    // The first '=' splits, so "--log=a=b" gives the value "a=b". Names with a single dash are not
    // split: "-h=1" stays whole and ends as an unknown option.
    if (const size_t eq = name.find('='); name.rfind("--", 0) == 0 && eq != std::string::npos) {
      value = name.substr(eq + 1);
      name.resize(eq);
    }
    if (kFlags.count(name)) {
      if (value) return fail(name + " takes no value");
      if (name == "--help" || name == "-h") {
        // Help ends parsing at once: later arguments are not looked at and the combined checks
        // below are skipped. An error in an earlier argument still comes first.
        o.help = true;
        return r;
      }
    } else if (kValued.count(name)) {
      if (!value) {
        if (i + 1 >= args.size()) return fail(name + " needs a value");
        // The next argument is taken as it stands, even if it starts with a dash, and the loop
        // then skips it. "--log=" already has a value, an empty one, so it takes nothing from the
        // next argument.
        value = args[++i];
      }
    } else if (name.rfind("-", 0) == 0) {
      return fail("unknown option " + Quoted(name));
    } else {
      return fail("unexpected argument " + Quoted(name));
    }
    // `name` has lost its "=value" part by now, so "--seed=1 --seed 2" counts as a repeat. The set
    // is also read after the loop to tell whether --at was given.
    if (!seen.insert(name).second) return fail(name + " is given twice");
    // From here `name` is one of the known options: only values need quoting.

    const std::string v = value.value_or("");
    if (name == "--headless") {
      o.headless = true;
    } else if (name == "--fullscreen") {
      o.fullscreen = true;
    } else if (name == "--verbose") {
      o.verbose = true;
    } else if (name == "--data-dir" || name == "--scene" || name == "--script" || name == "--log" ||
               name == "--shot-dir") {
      // Reached by "--scene=" or by an empty argument after the name; a missing argument has
      // already failed above.
      if (v.empty()) return fail(name + " needs a value");
      if (name == "--data-dir") o.dataDir = v;
      if (name == "--scene") o.scene = v;
      if (name == "--script") o.scriptFile = v;
      if (name == "--log") o.logFile = v;
      if (name == "--shot-dir") o.shotDir = v;
    } else if (name == "--seed") {
      uint32_t seed = 0;
      if (!ParseSeed(v, seed)) return fail("--seed wants a whole number from 0 to 4294967295, not " + Quoted(v));
      o.seed = seed;
    } else if (name == "--for" || name == "--at") {
      double s = 0;
      if (!ParseSeconds(v, s)) return fail(name + " wants seconds (0 or more), not " + Quoted(v));
      if (name == "--for") o.forSeconds = s;
      else o.screenshotAt = s;
    } else if (name == "--screenshot") {
      if (!HasPngExtension(v)) return fail("--screenshot wants a file name ending in .png, not " + Quoted(v));
      o.screenshotFile = v;
    } else if (name == "--memory-mb") {
      uint32_t mb = 0;
      // The upper bound also keeps the value well within int for the cast below.
      if (!ParseSeed(v, mb) || mb < 1 || mb > 1048576)
        return fail("--memory-mb wants megabytes from 1 to 1048576, not " + Quoted(v));
      o.memoryMB = static_cast<int>(mb);
    } else if (name == "--ads") {
      if (v != "fill" && v != "fail" && v != "config") return fail("--ads wants fill, fail or config, not " + Quoted(v));
      o.adsMode = v;
    } else if (name == "--ad-pacing") {
      if (v != "config" && v != "exact") return fail("--ad-pacing wants config or exact, not " + Quoted(v));
      o.adPacing = v;
    } else if (name == "--size") {
      const auto size = ParseSize(v);
      if (!size) return fail("--size wants WIDTHxHEIGHT with sides from 64 to 16384, not " + Quoted(v));
      o.width = size->first;
      o.height = size->second;
    }
  }

  // Asks `seen` rather than the stored time, because "--at 0" is a valid request that the number
  // alone would not reveal.
  if (seen.count("--at") && o.screenshotFile.empty()) return fail("--at needs --screenshot");
  if (o.fullscreen && o.runsHeadless()) return fail("--fullscreen needs the window, not a headless run");
  // A headless run with nothing to end it would never return.
  if (o.headless && o.scriptFile.empty() && !o.forSeconds && o.screenshotFile.empty())
    return fail("--headless needs --for, --script or --screenshot to know when to stop");
  return r;
}

// Nothing ties this text to the option sets, the ranges or the checks above, so a change to any of
// them has to be repeated here by hand.
std::string UsageText(std::string_view program) {
  std::string p(program);
  return "Usage: " + p + " [options]\n"
         "Opens Ambulance Crew in a window.\n"
         "\n"
         "  --headless            run without a window or sound (needs --for, --script or --screenshot)\n"
         "  --fullscreen          start full screen (F11 switches at any time)\n"
         "  --size WxH            window size, or the picture size headless (default 1280x720)\n"
         "  --data-dir DIR        where the stored keys and logs live (default: the user's data folder)\n"
         "  --seed N              seed of the game's random numbers (default 1 headless)\n"
         "  --scene NAME          start in this scene\n"
         "  --script FILE         play an input script once the first frame is up; exits when it\n"
         "                        ends (0, or 1 after a failed expect)\n"
         "  --for SECONDS         stop after this much game time\n"
         "  --screenshot FILE.png save a picture of the game and exit (runs headless)\n"
         "  --at SECONDS          when the screenshot is taken (default 0)\n"
         "  --shot-dir DIR        where a script's `shot` lines save (default: the current folder)\n"
         "  --log FILE            write the run's log as JSON lines\n"
         "  --verbose             show the log's diagnostic lines on the console too\n"
         "  --memory-mb N         the device memory the ad gates read (1200 or less: no direct ads,\n"
         "                        2200 or less: no mediation ads; the gates are stored for good)\n"
         "  --ads MODE            ad stand-ins: fill (every load fills), fail (every load and show\n"
         "                        fails) or config (as config/game.json; the default in a window,\n"
         "                        fail is the default headless)\n"
         "  --ad-pacing MODE      config (the pause between unasked full-screen ads and the quiet\n"
         "                        first minute of config/game.json) or exact (every ad where and\n"
         "                        when the game places it)\n"
         "  --help                show this text\n"
         "\n"
         "Script lines: wait S | tap REF | tap-where REF | drag REF to REF [over S] | press REF | move-to REF [over S]\n"
         "  | release | call Class.Operation [int] | set FIELD VALUE | pref KEY VALUE\n"
         "  | expect-scene NAME | expect-pref KEY VALUE | expect-event TEXT | shot FILE.png | key esc|back|f11\n"
         "  | wait-scene NAME [up-to S] | wait-for REF [up-to S]\n"
         "  REF: Root/Child/Name, a unique Name, or @Class.field[i].  # starts a comment.\n"
         "\n"
         "Exit status: 0 done, 1 a failed expect or a failure to start, 2 bad arguments or script,\n"
         "  130/143 stopped by Ctrl-C/SIGTERM.\n";
}

}  // namespace app
