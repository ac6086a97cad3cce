/*
 * Reads a bounded regular file into memory and refuses whatever else the path turns out to be. The
 * checks are made on the opened descriptor, not on the path, so the file examined is the one read.
 * The result carries either text or a problem; an empty file is a success with an empty string.
 */
#include "engine/file_read.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace engine {
namespace {

// Must run before ::close on a failure path, since close may overwrite errno.
std::string Unreadable() { return std::string("unreadable (") + std::strerror(errno) + ")"; }

}  // namespace

std::string DescribeSize(size_t bytes) {
  // Only exact multiples get the larger unit, so no figure is rounded: 1048576 gives "1 MB", while
  // 1536 gives "1536 bytes".
  if (bytes >= (size_t{1} << 20) && bytes % (size_t{1} << 20) == 0) return std::to_string(bytes >> 20) + " MB";
  if (bytes >= 1024 && bytes % 1024 == 0) return std::to_string(bytes >> 10) + " KB";
  return std::to_string(bytes) + " bytes";
}

FileText ReadSmallFile(const std::filesystem::path& path, size_t maxBytes) {
  FileText out;
  // O_NONBLOCK: opening a FIFO for reading would otherwise wait for a writer.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) {
    out.missing = errno == ENOENT;
    out.problem = out.missing ? "missing" : Unreadable();
    return out;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    out.problem = Unreadable();
    ::close(fd);
    return out;
  }
  if (!S_ISREG(st.st_mode)) {
    out.folder = S_ISDIR(st.st_mode);
    out.problem = out.folder ? "a folder, not a file" : "not a regular file";
    ::close(fd);
    return out;
  }
  const std::string tooBig = "larger than " + DescribeSize(maxBytes);
  if (st.st_size < 0 || static_cast<unsigned long long>(st.st_size) > maxBytes) {
    out.problem = tooBig;
    ::close(fd);
    return out;
  }
  std::string text;
  text.reserve(static_cast<size_t>(st.st_size));
  char buffer[16384];
  // One byte past the limit tells a file that grew since the stat.
  while (text.size() <= maxBytes) {
    // With a limit of 10 and 8 bytes held, at most 3 more are asked for, so text stops at 11 at
    // the latest.
    const ssize_t n = ::read(fd, buffer, std::min(sizeof buffer, maxBytes + 1 - text.size()));
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (n < 0) {
      out.problem = Unreadable();
      ::close(fd);
      return out;
    }
    if (n == 0) break;
    text.append(buffer, static_cast<size_t>(n));
  }
  ::close(fd);
  if (text.size() > maxBytes) {
    out.problem = tooBig;
    return out;
  }
  out.text = std::move(text);
  return out;
}

}  // namespace engine
