// Settings kept in one file of the user's data folder. Every change replaces the file atomically, so a
// crash or power cut leaves the previous or the new table, never a broken file; a file that cannot be
// read is moved aside under a timestamped name and the game goes on with defaults.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/services/file_descriptor.h"
#include "platform/services/settings.h"

namespace platform {

// $XDG_DATA_HOME/oilsite when that is an absolute path, else $HOME/.local/share/oilsite; empty when
// neither is known. The arguments are the environment's values (null or empty when unset).
std::filesystem::path ResolveDataDir(const char* xdgDataHome, const char* home);
std::filesystem::path DefaultDataDir();

// One game at a time saves in a folder: each holds an exclusive lock on a file there while it runs
// (released by the system however the game ends). A second game on the same folder says so, reads
// the saved values and saves nothing, rather than refusing to start.
//
// A settings file that is a symbolic link stays one: the file it names is replaced, atomically, in
// that file's own folder.
class FileSettings final : public Settings {
 public:
  static constexpr std::string_view kFileName = "settings.json";
  static constexpr std::string_view kLockFileName = "settings.lock";

  // Creates `dataDir` when missing. When it cannot be created, that is reported once and the values
  // live in memory for this run.
  FileSettings(std::filesystem::path dataDir, SettingsReport report);
  ~FileSettings() override { Flush(); }

  bool IsPersistent() const override { return folderReady_ && !lockedOut_ && !lastWriteFailed_; }
  const std::filesystem::path& FilePath() const { return file_; }

 protected:
  void Persist(const Values& values, std::string_view changedKey) override;

 private:
  struct WriteProblem {
    int error = 0;
    std::string text;
  };

  bool PrepareFolder();
  void TakeFolderLock();
  // The file that holds the table: the settings file, or the file it links to.
  std::filesystem::path Destination() const;
  void RemoveStaleTemporaries() const;
  void Load();
  // `outcome` says what the game goes on with.
  void MoveAside(std::string_view problem, std::string_view outcome);
  bool Write(const Values& values, WriteProblem& problem) const;

  std::filesystem::path dataDir_;
  std::filesystem::path file_;
  // Held open while the game runs: closing it, or the process ending however it ends, releases the lock.
  std::optional<FileDescriptor> lock_;
  bool folderReady_ = false;
  bool lockedOut_ = false;  // another game holds the folder
  bool lastWriteFailed_ = false;
  bool writeFailureReported_ = false;
};

}  // namespace platform
