#pragma once
// The browser page's URL parameters as the desktop program's options: the
// page takes `scene=`, `script=`, `ads=`, `memory-mb=`, `seed=` and
// `verbose=1` with the desktop's rules and messages, plus two of its own,
// `log=console` and `fast=1`. Other parameters are the page's and ignored.
#include <string>
#include <string_view>

#include "app/options.h"

namespace app {

struct WebParameters {
  ParseResult parsed;
  // Every JSON log line also goes to the browser's console.
  bool logToConsole = false;
  // Fixed frames as fast as the browser goes, drawn once per animation frame.
  bool fast = false;
};

// `query` is location.search, with or without its '?'. A `script=` names the
// file the page fetched it into, `scriptFile`.
WebParameters ParseWebParameters(std::string_view query, const std::string& scriptFile);

// "%41b+c" -> "Ab c"; a bad escape stays as it is.
std::string DecodeUrlComponent(std::string_view text);

}  // namespace app
