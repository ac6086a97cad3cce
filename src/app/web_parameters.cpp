/*
 * Rewrites a URL query as command-line arguments, in the query's order, and leaves judging them to
 * ParseCommandLine. Pairs are cut at '&' and '=' before decoding, so an escaped separator stays
 * part of its value. The log and fast parameters set flags on the result instead.
 */
#include "app/web_parameters.h"

#include <vector>

namespace app {
namespace {

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// An empty value counts as on, so a bare `fast` works like `fast=1`.
bool IsOn(std::string_view value) { return value == "1" || value == "true" || value == "yes" || value.empty(); }

}  // namespace

std::string DecodeUrlComponent(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '+') {
      out += ' ';
    } else if (c == '%' && i + 2 < text.size() && HexDigit(text[i + 1]) >= 0 && HexDigit(text[i + 2]) >= 0) {
      // For %41 this is 4 * 16 + 1 = 65, 'A'. The index moves to the second digit and the loop's
      // own step passes it.
      out += static_cast<char>(HexDigit(text[i + 1]) * 16 + HexDigit(text[i + 2]));
      i += 2;
    } else {
      out += c;
    }
  }
  return out;
}

WebParameters ParseWebParameters(std::string_view query, const std::string& scriptFile) {
  if (!query.empty() && query.front() == '?') query.remove_prefix(1);
  WebParameters web;
  std::vector<std::string> args;
  while (!query.empty()) {
    const size_t amp = query.find('&');
    const std::string_view pair = query.substr(0, amp);
    query = amp == std::string_view::npos ? std::string_view() : query.substr(amp + 1);
    if (pair.empty()) continue;
    const size_t eq = pair.find('=');
    const std::string name = DecodeUrlComponent(pair.substr(0, eq));
    const std::string value = eq == std::string_view::npos ? std::string() : DecodeUrlComponent(pair.substr(eq + 1));
    if (name == "scene" || name == "ads" || name == "ad-pacing" || name == "seed" || name == "memory-mb") {
      args.push_back("--" + name);
      // Pushed even when empty, so `seed=` still hands the parser a value to judge.
      args.push_back(value);
    } else if (name == "script") {
      args.push_back("--script");
      args.push_back(scriptFile);
    } else if (name == "verbose") {
      if (IsOn(value)) args.push_back("--verbose");
    } else if (name == "log") {
      if (value != "console") {
        // Returns before ParseCommandLine runs, whose result would overwrite this error.
        web.parsed.error = "log=" + Quoted(value) + " is not a log the page keeps (log=console)";
        return web;
      }
      web.logToConsole = true;
    } else if (name == "fast") {
      web.fast = IsOn(value);
    }
  }
  web.parsed = ParseCommandLine(args);
  return web;
}

}  // namespace app
