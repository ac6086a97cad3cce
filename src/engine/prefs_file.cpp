#include "engine/prefs_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <limits>
#include <optional>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/file_read.h"
#include "engine/log.h"
#include "engine/prefs_text.h"

namespace engine {
namespace {

using Values = std::map<std::string, int32_t, std::less<>>;

struct ReadResult {
  // Whatever entries could be read; none when nothing could.
  std::optional<StoredKeysText> keys;
  std::string problem;  // what was wrong when `keys` is empty
  // The file holds something that is not a whole store and is worth keeping
  // aside before the next write replaces it; `text` is what it held.
  bool damaged = false;
  std::string text;
  bool missing = false;
  bool folder = false;  // a folder stands where the file should be
};

std::string ErrnoText() { return std::strerror(errno); }

ReadResult Parse(std::string text) {
  ReadResult r;
  if (text.empty()) {
    r.problem = "empty";
    return r;
  }
  StoredKeysText keys = ReadStoredKeysText(text);
  const bool whole = keys.problem.empty() && keys.dropped.empty() && keys.badNames == 0;
  r.damaged = !whole;
  if (r.damaged) r.text = std::move(text);
  // A damaged file with no entry left to read is no better than no file.
  if (!keys.object || (!keys.problem.empty() && keys.named.empty() && keys.badNames == 0)) {
    r.problem = keys.problem.empty() ? "not valid JSON" : keys.problem;
    return r;
  }
  r.keys = std::move(keys);
  return r;
}

ReadResult ReadStore(const std::filesystem::path& path) {
  FileText file = ReadSmallFile(path, kMaxSettingsFileBytes);
  if (!file.text) {
    ReadResult r;
    r.problem = file.problem;
    r.missing = file.missing;
    r.folder = file.folder;
    return r;
  }
  return Parse(std::move(*file.text));
}

// A key as it may appear in a log line: short, and no control characters.
std::string ShortKey(std::string_view key) {
  constexpr size_t kMax = 32;
  std::string out;
  size_t i = 0;
  // Past the limit only to finish a UTF-8 sequence, never to split one.
  for (; i < key.size() && (out.size() < kMax || (static_cast<unsigned char>(key[i]) & 0xC0) == 0x80); ++i) {
    const auto c = static_cast<unsigned char>(key[i]);
    out += c < 0x20 || c == 0x7f ? '?' : static_cast<char>(c);
  }
  if (i < key.size()) out += "...";
  return "\"" + out + "\"";
}

// What a partly readable file lost, for the log line: "is cut short at byte
// 40; dropped 1 entry that ...".
std::string LossText(const StoredKeysText& keys) {
  const auto plural = [](size_t n, std::string_view one, std::string_view many) {
    return std::to_string(n) + " " + std::string(n == 1 ? one : many);
  };
  std::vector<std::string> lost;
  if (!keys.dropped.empty()) {
    constexpr size_t kNamed = 3;
    std::string names;
    for (size_t i = 0; i < keys.dropped.size() && i < kNamed; ++i) {
      if (i) names += ", ";
      names += ShortKey(keys.dropped[i]);
    }
    if (keys.dropped.size() > kNamed) names += " and " + std::to_string(keys.dropped.size() - kNamed) + " more";
    lost.push_back(plural(keys.dropped.size(), "entry that is not a 32-bit integer",
                          "entries that are not 32-bit integers") + " (" + names + ")");
  }
  if (keys.badNames > 0)
    lost.push_back(plural(static_cast<size_t>(keys.badNames), "entry whose name is not valid text",
                          "entries whose names are not valid text"));
  std::string out = keys.problem.empty() ? "" : "is " + keys.problem;
  if (lost.empty()) return out;
  if (!out.empty()) out += "; ";
  out += "dropped ";
  for (size_t i = 0; i < lost.size(); ++i) {
    if (i) out += " and ";
    out += lost[i];
  }
  return out;
}

std::string Serialize(const Values& values) {
  nlohmann::json doc = nlohmann::json::object();
  for (const auto& [key, value] : values) doc[key] = value;
  // Keys are checked on the way in; `replace` only keeps a bad byte from ever
  // costing the whole file.
  return doc.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
}

bool WriteAll(int fd, const char* data, size_t size) {
  while (size > 0) {
    const ssize_t n = ::write(fd, data, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    data += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

bool SyncDirectory(const std::filesystem::path& dir) {
  const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool ok = ::fsync(fd) == 0;
  ::close(fd);
  return ok;
}

// Every folder made on the way is the owner's alone, not only the last one.
bool CreateOwnerOnlyFolders(const std::filesystem::path& dir) {
  std::vector<std::filesystem::path> missing;
  std::error_code ec;
  for (auto p = dir; !p.empty() && !std::filesystem::exists(p, ec); p = p.parent_path()) {
    missing.push_back(p);
    if (p == p.parent_path()) break;
  }
  for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
    if (::mkdir(it->c_str(), S_IRWXU) == 0) ::chmod(it->c_str(), S_IRWXU);
    else if (errno != EEXIST) return false;
  }
  return true;
}

}  // namespace

FilePreferenceStore::FilePreferenceStore(std::filesystem::path dataDir) : dir_(std::move(dataDir)) {
  // No folder: the keys live in memory; whoever chose that says so.
  inMemoryOnly_ = dir_.empty();
  if (!inMemoryOnly_) {
    std::error_code ec;
    const bool made = CreateOwnerOnlyFolders(dir_);
    const std::string why = made ? "it is not a folder" : ErrnoText();
    if (!made || !std::filesystem::is_directory(dir_, ec)) {
      Log::Notice("Preferences: cannot use the data folder " + dir_.string() + " (" + why +
                  "); the stored keys stay in memory for this run");
      inMemoryOnly_ = true;
    }
  }
  if (!inMemoryOnly_) Load();
#ifndef AC_NO_THREADS  // a build for a platform without threads writes on the game's thread
  writer_ = std::thread([this] { WriterLoop(); });
#endif
}

FilePreferenceStore::~FilePreferenceStore() {
  Flush();
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_one();
  if (writer_.joinable()) writer_.join();
  PostNotes();
}

void FilePreferenceStore::Flush() {
  {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return !pending_ && !writing_; });
  }
  PostNotes();
}

void FilePreferenceStore::SetWriteStepHook(std::function<void(std::string_view step)> hook) {
  Flush();
  std::lock_guard lock(mutex_);
  stepHook_ = std::move(hook);
}

int32_t FilePreferenceStore::GetInt(std::string_view key, int32_t defaultValue) const {
  const auto it = values_.find(key);
  return it == values_.end() ? defaultValue : it->second;
}

bool FilePreferenceStore::HasKey(std::string_view key) const {
  return values_.find(key) != values_.end();
}

std::filesystem::path FilePreferenceStore::FilePath() const { return dir_ / kFileName; }
std::filesystem::path FilePreferenceStore::BackupPath() const { return dir_ / kBackupName; }

void FilePreferenceStore::Load() {
  const std::string file(kFileName), backupName(kBackupName);
  ReadResult main = ReadStore(FilePath());
  if (main.keys && !main.damaged) {
    values_ = std::move(main.keys->values);
    loadedFrom_ = PrefsSource::File;
    fileCurrent_ = true;
    return;
  }
  // A folder where the file belongs would refuse every write: it goes aside too.
  const std::string mainAside = main.folder    ? MoveAside(kFileName)
                                : main.damaged ? SetAside(kFileName, main.text)
                                               : "";
  if (main.keys) {
    // One bad entry or byte costs what it spoiled, not every key beside it.
    values_ = std::move(main.keys->values);
    loadedFrom_ = PrefsSource::FileWithoutBadEntries;
    std::string line = "Preferences: " + file + " " + LossText(*main.keys);
    if (!main.keys->problem.empty()) {
      // Past the damage the file names nothing more; the backup, one write
      // older, knows the keys it lost. A key the file names keeps its fate.
      ReadResult backup = ReadStore(BackupPath());
      size_t filled = 0;
      if (backup.keys)
        for (auto& [key, value] : backup.keys->values)
          if (!main.keys->named.count(key) && values_.emplace(key, value).second) ++filled;
      if (filled > 0)
        line += "; took " + std::to_string(filled) + (filled == 1 ? " key" : " keys") + " it no longer names from " +
                backupName;
      if (backup.damaged) line += SetAside(kBackupName, backup.text);
    }
    const size_t n = values_.size();
    line += n == 0 ? "; no key was left" : n == 1 ? "; kept 1 key" : "; kept " + std::to_string(n) + " keys";
    Log::Notice(line + mainAside);
    return;
  }
  ReadResult backup = ReadStore(BackupPath());
  const std::string backupAside = backup.folder    ? MoveAside(kBackupName)
                                  : backup.damaged ? SetAside(kBackupName, backup.text)
                                                   : "";
  if (backup.keys) {
    values_ = std::move(backup.keys->values);
    loadedFrom_ = PrefsSource::Backup;
    std::string line = "Preferences: " + file + " is " + main.problem + "; loaded the backup";
    if (backup.damaged) line += ", which " + LossText(*backup.keys);
    Log::Notice(line + backupAside + mainAside);
    return;
  }
  loadedFrom_ = PrefsSource::Defaults;
  if (main.missing && backup.missing) {
    Log::Line("Preferences: no stored keys yet; starting with defaults");
    return;
  }
  Log::Notice("Preferences: " + file + " is " + main.problem + " and " + backupName + " is " + backup.problem +
              "; starting with defaults" + mainAside + backupAside);
}

std::string FilePreferenceStore::FreeAsideName(std::string_view name) const {
  // Earlier copies are kept, up to nine; the last place takes the newest.
  constexpr int kCopies = 9;
  std::string aside;
  for (int i = 1; i <= kCopies; ++i) {
    aside.assign(name);
    aside.append(kDamagedSuffix);
    if (i > 1) aside.append("-").append(std::to_string(i));
    struct stat st {};
    if (::lstat((dir_ / aside).c_str(), &st) != 0) break;
  }
  return aside;
}

std::string FilePreferenceStore::SetAside(std::string_view name, const std::string& contents) {
  // The next write replaces the file, so what it held is copied next to it
  // first, for whoever wants to look.
  const std::string aside = FreeAsideName(name);
  std::string error;
  if (!WriteAtomically(aside, contents, error)) return "; could not keep a copy of it: " + error;
  return "; the file as it was is kept as " + aside;
}

std::string FilePreferenceStore::MoveAside(std::string_view name) {
  const std::string aside = FreeAsideName(name);
  std::error_code ec;
  const std::filesystem::path target = dir_ / aside;
  // The last place may hold the oldest copy kept; the newest takes it.
  std::filesystem::remove(target, ec);
  if (::rename((dir_ / name).c_str(), target.c_str()) != 0)
    return "; could not move the folder aside (" + ErrnoText() + ")";
  return "; the folder is moved aside as " + aside;
}

void FilePreferenceStore::Store(std::string_view key, int32_t value) {
  PostNotes();
  std::unique_lock lock(mutex_);
  if (lastWriteFailed_ && !writing_ && !pending_) fileCurrent_ = false;
  const auto it = values_.find(key);
  // Scenes store the same setting again at every start; that needs no disk.
  if (it != values_.end() && it->second == value && fileCurrent_) return;
  // A write still waiting is replaced: the file gets the newest keys, the
  // backup the keys as they were just before them.
  Job job{values_, {}};
  values_.insert_or_assign(std::string(key), value);
  if (inMemoryOnly_) return;
  job.after = values_;
  pending_ = std::move(job);
  fileCurrent_ = true;
#ifdef AC_NO_THREADS
  // No thread to hand it to: written now. Such a platform keeps its files in
  // memory and copies them to lasting storage in the background itself.
  WritePending(lock);
  lock.unlock();
  PostNotes();
#else
  lock.unlock();
  wake_.notify_one();
#endif
}

void FilePreferenceStore::WriterLoop() {
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return pending_ || stopping_; });
    if (!pending_) return;
    WritePending(lock);
  }
}

void FilePreferenceStore::WritePending(std::unique_lock<std::mutex>& lock) {
  const Job job = std::move(*pending_);
  pending_.reset();
  writing_ = true;
  lock.unlock();
  const bool ok = Persist(job);
  lock.lock();
  writing_ = false;
  lastWriteFailed_ = !ok;
  idle_.notify_all();
}

bool FilePreferenceStore::Persist(const Job& job) {
  // The backup is refreshed before the file is replaced. Both only ever change
  // by renaming a complete, synced temp file, so whenever the file is bad or
  // missing the backup holds the keys as they were before this write.
  std::string backupError, error;
  const bool backupFresh = WriteAtomically(kBackupName, Serialize(job.before), backupError);
  const bool ok = WriteAtomically(kFileName, Serialize(job.after), error);
  if (!backupFresh && ok) Note("Preferences: could not refresh the backup: " + backupError);
  // Said once, not at every write, until a write gets through again.
  if (!ok && !saveFailing_)
    Note("Preferences: could not save: " + error + "; the stored keys stay in memory until a write succeeds",
         /*notice=*/true);
  saveFailing_ = !ok;
  return ok;
}

void FilePreferenceStore::Note(std::string line, bool notice) {
  std::lock_guard lock(mutex_);
  notes_.emplace_back(notice, std::move(line));
}

void FilePreferenceStore::PostNotes() {
  std::vector<std::pair<bool, std::string>> notes;
  {
    std::lock_guard lock(mutex_);
    notes.swap(notes_);
  }
  for (const auto& [notice, line] : notes) {
    if (notice) Log::Notice(line);
    else Log::Line(line);
  }
}

bool FilePreferenceStore::WriteAtomically(std::string_view name, const std::string& contents,
                                          std::string& error) {
  const std::filesystem::path target = dir_ / name;
  const std::filesystem::path temp = dir_ / (std::string(name) + ".tmp");
  // A write killed half way leaves its temp file behind.
  ::unlink(temp.c_str());
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) {
    error = "cannot create " + temp.filename().string() + " (" + ErrnoText() + ")";
    return false;
  }
  Step(name, "created");
  const auto fail = [&](std::string_view what) {
    error = std::string(what) + " " + temp.filename().string() + " (" + ErrnoText() + ")";
    ::close(fd);
    ::unlink(temp.c_str());
    return false;
  };
  // Set outright, so an odd umask cannot leave the owner unable to read it back.
  if (::fchmod(fd, S_IRUSR | S_IWUSR) != 0) return fail("cannot restrict");
  const size_t half = contents.size() / 2;
  if (!WriteAll(fd, contents.data(), half)) return fail("cannot write");
  Step(name, "half written");
  if (!WriteAll(fd, contents.data() + half, contents.size() - half)) return fail("cannot write");
  Step(name, "written");
  if (::fsync(fd) != 0) return fail("cannot sync");
  Step(name, "synced");
  if (::close(fd) != 0) {
    error = "cannot close " + temp.filename().string() + " (" + ErrnoText() + ")";
    ::unlink(temp.c_str());
    return false;
  }
  if (::rename(temp.c_str(), target.c_str()) != 0) {
    error = "cannot rename " + temp.filename().string() + " (" + ErrnoText() + ")";
    ::unlink(temp.c_str());
    return false;
  }
  Step(name, "renamed");
  // Without this the rename itself may not survive a power cut; the old file
  // would come back, which is still a whole store.
  if (!SyncDirectory(dir_)) Note("Preferences: cannot sync the data folder (" + ErrnoText() + ")");
  Step(name, "folder synced");
  return true;
}

void FilePreferenceStore::Step(std::string_view name, std::string_view step) const {
  // The hook only changes while no write runs (SetWriteStepHook flushes first).
  if (stepHook_) stepHook_(std::string(name) + ": " + std::string(step));
}

}  // namespace engine
