#pragma once
// Stored keys kept in one JSON object file in the user's data folder.
//
// Every write replaces the whole file atomically and first refreshes a backup
// holding the keys as they were before the write, so a kill or power cut at
// any moment leaves either the file or its backup complete, with the old or
// the new value. A bad file never stops the game: loading falls back to the
// backup, then to an empty store, and logs one line saying so.
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "engine/prefs.h"

namespace engine {

enum class PrefsSource { File, Backup, Defaults };

class FilePreferenceStore : public PreferenceStore {
 public:
  static constexpr std::string_view kFileName = "prefs.json";
  static constexpr std::string_view kBackupName = "prefs.json.bak";

  // Creates the folder (owner only) if it is missing and loads what is there.
  explicit FilePreferenceStore(std::filesystem::path dataDir);
  FilePreferenceStore(const FilePreferenceStore&) = delete;
  FilePreferenceStore& operator=(const FilePreferenceStore&) = delete;

  int32_t GetInt(std::string_view key, int32_t defaultValue) const override;
  bool HasKey(std::string_view key) const override;

  PrefsSource LoadedFrom() const { return loadedFrom_; }
  std::filesystem::path FilePath() const;
  std::filesystem::path BackupPath() const;

  // Called between the steps of every write with the step's name; the crash
  // test kills the process from here.
  void SetWriteStepHook(std::function<void(std::string_view step)> hook) {
    stepHook_ = std::move(hook);
  }

 protected:
  void Store(std::string_view key, int32_t value) override;

 private:
  using Values = std::map<std::string, int32_t, std::less<>>;

  void Load();
  void Persist(const std::string& before);
  bool WriteAtomically(std::string_view name, const std::string& contents, std::string& error);
  void Step(std::string_view name, std::string_view step) const;

  std::filesystem::path dir_;
  Values values_;
  PrefsSource loadedFrom_ = PrefsSource::Defaults;
  // True while the main file is known to hold exactly `values_`.
  bool fileCurrent_ = false;
  std::function<void(std::string_view)> stepHook_;
};

}  // namespace engine
