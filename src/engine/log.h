#pragma once
// The process-wide log. Two kinds of record go through it:
//  - plain diagnostic lines ("Max Interstitial ad loaded"), and
//  - structured events (one JSON object each; the app writes them as JSON lines
//    with "t" = unscaled seconds since the app started).
// Sinks are owned by whoever adds them and must be removed before they die
// (LogCapture does this for tests).
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {

class LogSink {
 public:
  virtual ~LogSink() = default;
  virtual void OnLine(std::string_view text, double t) = 0;
  // `event` already carries its "t".
  virtual void OnEvent(const nlohmann::json& event) = 0;
};

class Log {
 public:
  static void Line(std::string_view text);
  // A plain line like any other in the log, for what the player should hear
  // about even when the console is quiet: stored keys that could not be read
  // or kept, a level that ends early in this build.
  static void Notice(std::string_view text);
  // Adds "t" and hands the object to every sink.
  static void Event(nlohmann::json event);
  // Unscaled seconds since the app started; the engine installs its clock.
  static void SetTimeSource(std::function<double()> source);
  static double Now();
  static void AddSink(LogSink* sink);
  static void RemoveSink(LogSink* sink);
  // Lines also go to stderr unless silenced (tests silence them).
  static void SetEchoToStderr(bool echo);
  // With false, only notices reach stderr; the other lines still reach every
  // sink. The app starts quiet unless asked to be verbose.
  static void SetEchoDiagnostics(bool echo);
};

// Records everything logged while it lives; handy in tests.
class LogCapture : public LogSink {
 public:
  LogCapture();
  ~LogCapture() override;
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  void OnLine(std::string_view text, double t) override;
  void OnEvent(const nlohmann::json& event) override;

  bool HasLine(std::string_view fragment) const;
  // Events whose "kind" is `kind`, in order.
  std::vector<nlohmann::json> Events(std::string_view kind) const;
  void Clear();

  std::vector<std::string> lines;
  std::vector<nlohmann::json> events;
};

}  // namespace engine
