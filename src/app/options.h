#pragma once
// The command line of `ambulance-crew`, parsed into plain data by a pure
// function so every rule can be tested without starting SDL.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace app {

struct Options {
  bool headless = false;
  bool fullscreen = false;
  bool help = false;
  // Diagnostic lines (analytics chatter and the like) on the console too;
  // without it they go only to the log.
  bool verbose = false;
  // Stored keys and logs; empty: SDL's preference folder for the game.
  std::string dataDir;
  // Empty: 1 headless (runs repeat exactly), a fresh one in the window.
  std::optional<uint32_t> seed;
  // Empty: the scene table's first scene.
  std::string scene;
  std::string scriptFile;
  // Stop after this many seconds of unscaled game time.
  std::optional<double> forSeconds;
  std::string screenshotFile;
  double screenshotAt = 0;
  // Where a script's `shot FILE` lines write; empty: the current folder.
  std::string shotDir;
  int width = 1280;
  int height = 720;
  std::string logFile;
  // The device memory the ad gates read (`--memory-mb`); empty: the machine's.
  std::optional<int> memoryMB;
  // How the ad stand-ins behave: "fill", "fail" or "config"; empty: "config"
  // in a window, "fail" headless (scripts and pictures are never covered by
  // an ad unless they ask for one).
  std::string adsMode;
  // How full-screen ads the child did not ask for are spaced: "config" (as
  // config/game.json; empty means that too) or "exact" (none held back: every
  // ad comes where and when the game places it).
  std::string adPacing;

  // A screenshot is taken headless, with the software renderer.
  bool runsHeadless() const { return headless || !screenshotFile.empty(); }
};

struct ParseResult {
  Options options;
  // Empty on success; otherwise one sentence naming the bad argument.
  std::string error;
  bool ok() const { return error.empty(); }
};

// `args` are the arguments after the program name. Both `--seed 7` and
// `--seed=7` work; an option given twice is an error.
ParseResult ParseCommandLine(const std::vector<std::string>& args);

std::string UsageText(std::string_view program = "ambulance-crew");

// "1280x720" -> {1280, 720}; sides from 64 to 16384 pixels.
std::optional<std::pair<int, int>> ParseSize(std::string_view text);

// Outside input quoted for a message: in double quotes, control characters
// shown as '?', cut to about `limit` bytes (never inside a UTF-8 sequence).
std::string Quoted(std::string_view text, size_t limit = 40);
// The same without the quotes.
std::string Shortened(std::string_view text, size_t limit);

// True when `path` ends in ".png", in any case.
bool HasPngExtension(std::string_view path);

}  // namespace app
