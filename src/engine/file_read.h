#pragma once
// Reading a small file that someone else may have put there: only a regular
// file is read (a FIFO would block the start, a link to /dev/zero would never
// end), the open never blocks, and nothing past `maxBytes` is read.
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

namespace engine {

// Sane ceilings for the files the game reads at start.
inline constexpr size_t kMaxSettingsFileBytes = size_t{1} << 20;  // stored keys, config
inline constexpr size_t kMaxScriptFileBytes = size_t{16} << 20;

struct FileText {
  std::optional<std::string> text;
  bool missing = false;
  bool folder = false;
  // What was wrong when `text` is empty: "missing", "a folder, not a file",
  // "not a regular file", "larger than 1 MB", "unreadable (Permission denied)".
  std::string problem;
};

FileText ReadSmallFile(const std::filesystem::path& path, size_t maxBytes);

// "1 MB", "16 MB", "512 bytes".
std::string DescribeSize(size_t bytes);

}  // namespace engine
