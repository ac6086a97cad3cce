#pragma once
// Stored keys kept in one JSON object file in the user's data folder.
//
// Every write replaces the whole file atomically and first refreshes a backup
// holding the keys as they were before the write, so a kill or power cut at
// any moment leaves either the file or its backup complete, with the old or
// the new value. The disk work (four fsyncs a write) runs on a writer thread
// of the store's own: storing a key only hands a copy of the keys over, and
// keys stored while a write is under way go out together in the next one.
// Built with AC_NO_THREADS (a platform without threads, whose files live in
// memory), the write happens at once on the caller's thread.
// Flush() waits for the disk; the app calls it on pause, and the store
// flushes when it goes. A bad file never stops the game: every entry of it
// that can still be read is kept (a cut-off file takes the keys it lost from
// the backup); a file with nothing readable falls back to the backup, then to
// an empty store; either way one line says so. Whatever a bad file held is
// copied next to it (prefs.json.damaged) before a write can replace it, and a
// folder in its place is moved there. Only a regular file of at most 1 MB is
// read.
#include <condition_variable>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "engine/prefs.h"

namespace engine {

enum class PrefsSource { File, FileWithoutBadEntries, Backup, Defaults };

class FilePreferenceStore : public PreferenceStore {
 public:
  static constexpr std::string_view kFileName = "prefs.json";
  static constexpr std::string_view kBackupName = "prefs.json.bak";
  // Appended to the name of a bad file's copy: prefs.json.damaged, then -2 to -9.
  static constexpr std::string_view kDamagedSuffix = ".damaged";

  // Creates the folder (owner only) if it is missing and loads what is there.
  // An empty path, or a folder that cannot be made, keeps the keys in memory.
  explicit FilePreferenceStore(std::filesystem::path dataDir);
  ~FilePreferenceStore() override;
  FilePreferenceStore(const FilePreferenceStore&) = delete;
  FilePreferenceStore& operator=(const FilePreferenceStore&) = delete;

  int32_t GetInt(std::string_view key, int32_t defaultValue) const override;
  bool HasKey(std::string_view key) const override;

  PrefsSource LoadedFrom() const { return loadedFrom_; }
  std::filesystem::path FilePath() const;
  std::filesystem::path BackupPath() const;

  // Returns once every key stored so far is on disk, or its write has failed
  // (said in the log, from the calling thread).
  void Flush() override;

  // Called on the writer thread between the steps of every write with the
  // step's name; the crash test kills the process from here. Set after the
  // writes so far are done.
  void SetWriteStepHook(std::function<void(std::string_view step)> hook);

 protected:
  void Store(std::string_view key, int32_t value) override;

 private:
  using Values = std::map<std::string, int32_t, std::less<>>;

  struct Job {
    Values before;  // for the backup
    Values after;   // for the file
  };

  void Load();
  // "<name>.damaged", or the first free "-2" to "-9" after it.
  std::string FreeAsideName(std::string_view name) const;
  // Copies `contents` to a free "<name>.damaged" name; the end of a log line
  // saying where it went.
  std::string SetAside(std::string_view name, const std::string& contents);
  // Renames what stands at `name` (a folder) to a free "<name>.damaged" name;
  // the end of a log line saying so.
  std::string MoveAside(std::string_view name);
  void WriterLoop();
  // Writes the waiting job; called and returns with `lock` held.
  void WritePending(std::unique_lock<std::mutex>& lock);
  bool Persist(const Job& job);
  bool WriteAtomically(std::string_view name, const std::string& contents, std::string& error);
  void Step(std::string_view name, std::string_view step) const;
  // Writer thread: a log line (or a notice) for the game thread.
  void Note(std::string line, bool notice = false);
  void PostNotes();             // logs the writer's lines here

  std::filesystem::path dir_;
  Values values_;  // the game thread's
  PrefsSource loadedFrom_ = PrefsSource::Defaults;
  // True while the main file holds exactly `values_`, or will once the
  // queued write is done.
  bool fileCurrent_ = false;
  bool inMemoryOnly_ = false;

  // Shared with the writer thread, under `mutex_`.
  std::mutex mutex_;
  std::condition_variable wake_;  // a job or the end is waiting
  std::condition_variable idle_;  // a write finished
  std::optional<Job> pending_;
  bool writing_ = false;
  bool lastWriteFailed_ = false;
  bool stopping_ = false;
  std::vector<std::pair<bool, std::string>> notes_;  // (a notice, the line)
  std::function<void(std::string_view)> stepHook_;  // read by the writer while it writes
  std::thread writer_;
  bool saveFailing_ = false;  // the writer's own
};

}  // namespace engine
