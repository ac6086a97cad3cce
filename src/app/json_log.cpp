/*
 * Turns log lines and events into one-line JSON for a file, and keeps a run's lines in memory for
 * searching. A plain line is first wrapped as an event, so both kinds reach the file through one
 * serializer. The file hears the log from a successful Open until Close, and Write does nothing
 * outside that span.
 */
#include "app/json_log.h"

#include <cerrno>
#include <cstring>

namespace app {

std::string JsonLineOfEvent(const nlohmann::json& event) {
  return event.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::string JsonLineOfText(std::string_view text, double t) {
  return JsonLineOfEvent({{"kind", "log"}, {"text", std::string(text)}, {"t", t}});
}

JsonLogFile::~JsonLogFile() { Close(); }

bool JsonLogFile::Open(const std::string& path, std::string* error) {
  // Closing first keeps this sink from being registered twice when a log is reopened.
  Close();
  file_ = std::fopen(path.c_str(), "w");
  if (!file_) {
    if (error) *error = "cannot write the log file " + path + ": " + std::strerror(errno);
    return false;
  }
  engine::Log::AddSink(this);
  return true;
}

void JsonLogFile::Close() {
  if (!file_) return;
  engine::Log::RemoveSink(this);
  std::fclose(file_);
  file_ = nullptr;
}

void JsonLogFile::OnLine(std::string_view text, double t) { Write(JsonLineOfText(text, t)); }

void JsonLogFile::OnEvent(const nlohmann::json& event) { Write(JsonLineOfEvent(event)); }

void JsonLogFile::Write(const std::string& line) {
  if (!file_) return;
  std::fwrite(line.data(), 1, line.size(), file_);
  std::fputc('\n', file_);
  // Flushed per line, so the log of a run that crashes ends at the crash.
  std::fflush(file_);
}

void LogRecorder::Keep(std::string line) {
  ++count_;
  bool keep = !watching_;
  for (size_t i = 0; !keep && i < lookedFor_.size(); ++i) keep = line.find(lookedFor_[i]) != std::string::npos;
  if (keep) lines.push_back(line);
  // Moved from last, because the search and the copy above still need the text.
  last_ = std::move(line);
}

}  // namespace app
