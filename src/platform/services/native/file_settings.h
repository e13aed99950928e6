// Settings kept in one file of the user's data folder. Every change replaces the file atomically, so a
// crash or power cut leaves the previous or the new table, never a broken file; a file that cannot be
// read is moved aside under a timestamped name and the game goes on with defaults.
#pragma once

#include <filesystem>
#include <string_view>

#include "platform/services/settings.h"

namespace platform {

// $XDG_DATA_HOME/oilsite when that is an absolute path, else $HOME/.local/share/oilsite; empty when
// neither is known. The arguments are the environment's values (null or empty when unset).
std::filesystem::path ResolveDataDir(const char* xdgDataHome, const char* home);
std::filesystem::path DefaultDataDir();

class FileSettings final : public Settings {
 public:
  static constexpr std::string_view kFileName = "settings.json";

  // Creates `dataDir` when missing. When it cannot be created, that is reported once and the values
  // live in memory for this run.
  FileSettings(std::filesystem::path dataDir, SettingsReport report);
  ~FileSettings() override { Flush(); }

  bool IsPersistent() const override { return folderReady_ && !lastWriteFailed_; }
  const std::filesystem::path& FilePath() const { return file_; }

 protected:
  void Persist(const Values& values, std::string_view changedKey) override;

 private:
  bool PrepareFolder();
  void RemoveStaleTemporaries() const;
  void Load();
  void MoveAside(std::string_view problem, bool valuesKept);
  bool Write(const Values& values, std::string& problem) const;

  std::filesystem::path dataDir_;
  std::filesystem::path file_;
  bool folderReady_ = false;
  bool lastWriteFailed_ = false;
  bool writeFailureReported_ = false;
};

}  // namespace platform
