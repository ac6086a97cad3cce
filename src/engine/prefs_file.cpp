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

namespace engine {
namespace {

using Values = std::map<std::string, int32_t, std::less<>>;

struct ReadResult {
  std::optional<Values> values;
  // Keys whose values were not 32-bit integers; `values` holds the others.
  std::vector<std::string> dropped;
  std::string problem;  // what was wrong when `values` is empty
  // The file holds something that is not a whole store and is worth keeping
  // aside before the next write replaces it; `text` is what it held.
  bool damaged = false;
  std::string text;
  bool missing = false;
};

std::string ErrnoText() { return std::strerror(errno); }

std::optional<int32_t> AsInt32(const nlohmann::json& v) {
  if (v.is_number_unsigned()) {
    const auto u = v.get<uint64_t>();
    if (u > static_cast<uint64_t>(std::numeric_limits<int32_t>::max())) return std::nullopt;
    return static_cast<int32_t>(u);
  }
  if (v.is_number_integer()) {
    const auto i = v.get<int64_t>();
    if (i < std::numeric_limits<int32_t>::min() || i > std::numeric_limits<int32_t>::max())
      return std::nullopt;
    return static_cast<int32_t>(i);
  }
  return std::nullopt;
}

ReadResult Parse(std::string text) {
  ReadResult r;
  if (text.empty()) {
    r.problem = "empty";
    return r;
  }
  r.damaged = true;
  nlohmann::json doc;
  try {
    doc = nlohmann::json::parse(text);
  } catch (const nlohmann::json::parse_error& e) {
    r.problem = e.byte >= text.size() ? "cut short" : "not valid JSON";
  } catch (const nlohmann::json::exception&) {
    // A number too large for a double and the like: no better than a parse error.
    r.problem = "not valid JSON";
  }
  if (r.problem.empty() && !doc.is_object()) r.problem = "not a JSON object";
  if (!r.problem.empty()) {
    r.text = std::move(text);
    return r;
  }
  Values values;
  for (const auto& [key, value] : doc.items()) {
    if (const auto number = AsInt32(value)) values.emplace(key, *number);
    else r.dropped.push_back(key);
  }
  r.values = std::move(values);
  r.damaged = !r.dropped.empty();
  if (r.damaged) r.text = std::move(text);
  return r;
}

ReadResult ReadStore(const std::filesystem::path& path) {
  FileText file = ReadSmallFile(path, kMaxSettingsFileBytes);
  if (!file.text) {
    ReadResult r;
    r.problem = file.problem;
    r.missing = file.missing;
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

std::string DroppedText(const std::vector<std::string>& keys) {
  constexpr size_t kNamed = 3;
  std::string names;
  for (size_t i = 0; i < keys.size() && i < kNamed; ++i) names += (i ? ", " : "") + ShortKey(keys[i]);
  if (keys.size() > kNamed) names += " and " + std::to_string(keys.size() - kNamed) + " more";
  const bool one = keys.size() == 1;
  return "holds " + std::to_string(keys.size()) + (one ? " entry that is not a 32-bit integer (" :
                                                         " entries that are not 32-bit integers (") +
         names + "); dropped " + (one ? "it" : "them");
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
  writer_ = std::thread([this] { WriterLoop(); });
}

FilePreferenceStore::~FilePreferenceStore() {
  Flush();
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_one();
  writer_.join();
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
  if (main.values && main.dropped.empty()) {
    values_ = std::move(*main.values);
    loadedFrom_ = PrefsSource::File;
    fileCurrent_ = true;
    return;
  }
  if (main.values) {
    // One bad entry costs that entry, not every key beside it.
    values_ = std::move(*main.values);
    loadedFrom_ = PrefsSource::FileWithoutBadEntries;
    const std::string kept = values_.empty()          ? "; it held no other key"
                             : values_.size() == 1 ? " and kept the other key"
                                                   : " and kept the other " + std::to_string(values_.size()) + " keys";
    Log::Notice("Preferences: " + file + " " + DroppedText(main.dropped) + kept + SetAside(kFileName, main.text));
    return;
  }
  const std::string mainAside = main.damaged ? SetAside(kFileName, main.text) : "";
  ReadResult backup = ReadStore(BackupPath());
  if (backup.values) {
    values_ = std::move(*backup.values);
    loadedFrom_ = PrefsSource::Backup;
    std::string line = "Preferences: " + file + " is " + main.problem + "; loaded the backup";
    if (!backup.dropped.empty())
      line += ", which " + DroppedText(backup.dropped) + SetAside(kBackupName, backup.text);
    Log::Notice(line + mainAside);
    return;
  }
  loadedFrom_ = PrefsSource::Defaults;
  if (main.missing && backup.missing) {
    Log::Line("Preferences: no stored keys yet; starting with defaults");
    return;
  }
  const std::string backupAside = backup.damaged ? SetAside(kBackupName, backup.text) : "";
  Log::Notice("Preferences: " + file + " is " + main.problem + " and " + backupName + " is " + backup.problem +
            "; starting with defaults" + mainAside + backupAside);
}

std::string FilePreferenceStore::SetAside(std::string_view name, const std::string& contents) {
  // The next write replaces the file, so what it held is copied next to it
  // first, for whoever wants to look. Earlier copies are kept, up to nine.
  constexpr int kCopies = 9;
  std::string aside;
  for (int i = 1; i <= kCopies; ++i) {
    aside = std::string(name) + std::string(kDamagedSuffix) + (i == 1 ? "" : "-" + std::to_string(i));
    struct stat st {};
    if (::lstat((dir_ / aside).c_str(), &st) != 0) break;
  }
  std::string error;
  if (!WriteAtomically(aside, contents, error)) return "; could not keep a copy of it: " + error;
  return "; the file as it was is kept as " + aside;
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
  lock.unlock();
  wake_.notify_one();
}

void FilePreferenceStore::WriterLoop() {
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return pending_ || stopping_; });
    if (!pending_) return;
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
