/*
 * Passes log lines and events to the registered sinks, and lines also to stderr. One shared state
 * holds the sinks, the clock and the echo switches. Line and Notice differ only in the flag they
 * give Write, while events skip stderr. LogCapture is a sink that stays registered for as long as
 * it lives.
 */
#include "engine/log.h"

#include <algorithm>
#include <cstdio>

namespace engine {
namespace {

struct LogState {
  std::vector<LogSink*> sinks;
  std::function<double()> now;
  bool echo = true;
  bool echoDiagnostics = true;
};


// Built on first use, so logging works even from another file's static initialiser.
LogState& State() {
  static LogState state;
  return state;
}

void Write(std::string_view text, bool notice) {
  auto& s = State();
  const double t = Log::Now();
  // With echo off notices are silent too; with only echoDiagnostics off they still print.
  if (s.echo && (notice || s.echoDiagnostics))
    std::fprintf(stderr, "%.*s\n", static_cast<int>(text.size()), text.data());
  // Copy: a sink may remove itself while being told.
  const auto sinks = s.sinks;
  for (LogSink* sink : sinks) sink->OnLine(text, t);
}

}  // namespace

void Log::Line(std::string_view text) { Write(text, false); }

void Log::Notice(std::string_view text) { Write(text, true); }

void Log::Event(nlohmann::json event) {
  // Replaces a "t" the caller may have set. The event has to be a JSON object or null, as indexing
  // other types by key throws.
  event["t"] = Now();
  const auto sinks = State().sinks;
  for (LogSink* sink : sinks) sink->OnEvent(event);
}

void Log::SetTimeSource(std::function<double()> source) { State().now = std::move(source); }

double Log::Now() {
  auto& s = State();
  // Records made before a clock is installed are stamped 0.
  return s.now ? s.now() : 0.0;
}

void Log::AddSink(LogSink* sink) { State().sinks.push_back(sink); }

void Log::RemoveSink(LogSink* sink) {
  auto& v = State().sinks;
  // Drops each registration of this sink, so one added twice is gone after a single call.
  v.erase(std::remove(v.begin(), v.end(), sink), v.end());
}

void Log::SetEchoToStderr(bool echo) { State().echo = echo; }

void Log::SetEchoDiagnostics(bool echo) { State().echoDiagnostics = echo; }

LogCapture::LogCapture() { Log::AddSink(this); }
LogCapture::~LogCapture() { Log::RemoveSink(this); }

void LogCapture::OnLine(std::string_view text, double) { lines.emplace_back(text); }
void LogCapture::OnEvent(const nlohmann::json& event) { events.push_back(event); }

bool LogCapture::HasLine(std::string_view fragment) const {
  return std::any_of(lines.begin(), lines.end(),
                     [&](const std::string& l) { return l.find(fragment) != std::string::npos; });
}

std::vector<nlohmann::json> LogCapture::Events(std::string_view kind) const {
  std::vector<nlohmann::json> out;
  for (const auto& e : events)
    if (e.contains("kind") && e["kind"] == kind) out.push_back(e);
  return out;
}

void LogCapture::Clear() {
  lines.clear();
  events.clear();
}

}  // namespace engine
