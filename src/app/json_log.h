#pragma once
// The run's log file: one JSON object a line, each with "t" (unscaled seconds
// since the app started). Engine and game events are written as they come;
// plain diagnostic lines become {"kind":"log","text":...}. Text that is not
// valid UTF-8 is written with replacement characters rather than dropped.
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "engine/log.h"

namespace app {

// One event or line as it appears in the file, without the newline.
std::string JsonLineOfEvent(const nlohmann::json& event);
std::string JsonLineOfText(std::string_view text, double t);

class JsonLogFile : public engine::LogSink {
 public:
  JsonLogFile() = default;
  ~JsonLogFile() override;
  JsonLogFile(const JsonLogFile&) = delete;
  JsonLogFile& operator=(const JsonLogFile&) = delete;

  // Truncates or creates `path` and starts listening to the log. False (with
  // `error` set) when the file cannot be opened.
  bool Open(const std::string& path, std::string* error);
  void Close();
  bool isOpen() const { return file_ != nullptr; }

  void OnLine(std::string_view text, double t) override;
  void OnEvent(const nlohmann::json& event) override;

 private:
  void Write(const std::string& line);
  std::FILE* file_ = nullptr;
};

// Keeps the lines and events of the run as text (events as their JSON line),
// listening from construction to destruction: what a script's expect-event
// searches. Told which texts the script looks for, it keeps only the lines
// that hold one of them, so a long run's memory stays flat; otherwise every
// line.
class LogRecorder : public engine::LogSink {
 public:
  LogRecorder() { engine::Log::AddSink(this); }
  explicit LogRecorder(std::vector<std::string> lookedFor) : lookedFor_(std::move(lookedFor)), watching_(true) {
    engine::Log::AddSink(this);
  }
  ~LogRecorder() override { engine::Log::RemoveSink(this); }
  LogRecorder(const LogRecorder&) = delete;
  LogRecorder& operator=(const LogRecorder&) = delete;

  void OnLine(std::string_view text, double) override { Keep(std::string(text)); }
  void OnEvent(const nlohmann::json& event) override { Keep(JsonLineOfEvent(event)); }

  // Every line heard, kept or not, and the last of them.
  size_t count() const { return count_; }
  const std::string& last() const { return last_; }

  std::vector<std::string> lines;

 private:
  void Keep(std::string line);

  std::vector<std::string> lookedFor_;
  bool watching_ = false;
  size_t count_ = 0;
  std::string last_;
};

}  // namespace app
