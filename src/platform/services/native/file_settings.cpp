// The settings file: reading and salvaging it, and replacing it atomically at every change.
#include "platform/services/native/file_settings.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <ctime>
#include <string>
#include <system_error>
#include <vector>

#include <fmt/chrono.h>
#include <fmt/format.h>

#include "platform/services/file_descriptor.h"
#include "platform/services/file_text.h"
#include "platform/services/settings_format.h"

namespace platform {
namespace {

// Each process writes its own temporary file, so two games on one folder never mix their writes.
constexpr std::string_view kTemporaryMark = ".tmp.";

std::string ErrorText(int error) {
  return std::generic_category().message(error);
}

bool WriteAll(int fd, std::string_view data) {
  while (!data.empty()) {
    const ssize_t count = ::write(fd, data.data(), data.size());
    if (count < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data.remove_prefix(static_cast<std::size_t>(count));
  }
  return true;
}

bool IsProcessGone(std::string_view pidText) {
  int pid = 0;
  const auto [end, error] = std::from_chars(pidText.data(), pidText.data() + pidText.size(), pid);
  if (error != std::errc{} || end != pidText.data() + pidText.size() || pid <= 0) return false;
  return pid == ::getpid() || (::kill(pid, 0) != 0 && errno == ESRCH);
}

// What the player is told: the common causes in plain words, the rare ones as the system says them.
std::string ReasonForPlayer(int error) {
  switch (error) {
    case ENOSPC:
    case EDQUOT:
      return "the disk is full";
    case EROFS:
      return "the data folder is read-only";
    case EACCES:
    case EPERM:
      return "the data folder may not be written";
    case ENOENT:
      return "the data folder is gone";
    default:
      return ErrorText(error);
  }
}

// "\"A\", \"B\" and 3 more": keys are printable already (PrintableKey or valid keys).
std::string NameList(const std::vector<std::string>& names) {
  constexpr std::size_t kShown = 8;
  std::string list;
  for (std::size_t i = 0; i < names.size() && i < kShown; ++i)
    list += fmt::format("{}\"{}\"", i ? ", " : "", names[i]);
  if (names.size() > kShown) list += fmt::format(" and {} more", names.size() - kShown);
  return list;
}

}  // namespace

std::filesystem::path ResolveDataDir(const char* xdgDataHome, const char* home) {
  // A relative XDG_DATA_HOME is invalid by the XDG rules and is ignored.
  if (xdgDataHome != nullptr && xdgDataHome[0] == '/') return std::filesystem::path(xdgDataHome) / "oilsite";
  if (home != nullptr && home[0] != '\0') return std::filesystem::path(home) / ".local/share/oilsite";
  return {};
}

std::filesystem::path DefaultDataDir() {
  return ResolveDataDir(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
}

FileSettings::FileSettings(std::filesystem::path dataDir, SettingsReport report)
    : Settings(std::move(report)), dataDir_(std::move(dataDir)), file_(dataDir_ / kFileName) {
  folderReady_ = PrepareFolder();
  if (!folderReady_) {
    NoteSaveFailure("no data folder to save in");
    return;
  }
  TakeFolderLock();
  if (!lockedOut_) RemoveStaleTemporaries();
  Load();
}

bool FileSettings::PrepareFolder() {
  if (dataDir_.empty()) {
    Report(
        "settings: no data folder is known (neither XDG_DATA_HOME nor HOME is set); the game goes on, "
        "but nothing is saved this run");
    return false;
  }
  std::error_code error;
  std::filesystem::create_directories(dataDir_, error);
  if (!error && !std::filesystem::is_directory(dataDir_, error)) {
    error = std::make_error_code(std::errc::not_a_directory);
  }
  if (error) {
    Report(
        fmt::format("settings: cannot create the data folder {} ({}); the game goes on, but nothing is "
                    "saved this run",
                    dataDir_.string(), error.message()));
    return false;
  }
  return true;
}

void FileSettings::TakeFolderLock() {
  const std::filesystem::path lock = dataDir_ / kLockFileName;
  const FileDescriptor& held = lock_.emplace(::open(lock.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644));
  // A folder that takes no new file cannot be saved in either; the first save says so.
  if (!held.IsOpen()) return;
  if (::flock(held.Get(), LOCK_EX | LOCK_NB) == 0 || errno != EWOULDBLOCK) return;
  lockedOut_ = true;
  Report(
      fmt::format("settings: another game is using the data folder {}; this one reads the saved values but "
                  "saves nothing, so neither overwrites the other's balance (close the other one, or give "
                  "this one its own --data-dir)",
                  dataDir_.string()));
  NoteSaveFailure("another game uses this data folder");
}

std::filesystem::path FileSettings::Destination() const {
  // Followed link by link, so a link to a file not made yet names that file; a loop (or a chain
  // longer than the system follows) leaves the settings file itself, to be replaced.
  constexpr int kMaxLinks = 40;
  std::filesystem::path at = file_;
  std::error_code error;
  for (int i = 0; i < kMaxLinks; ++i) {
    if (!std::filesystem::is_symlink(at, error)) return at;
    const std::filesystem::path target = std::filesystem::read_symlink(at, error);
    if (error) return file_;
    at = (at.parent_path() / target).lexically_normal();
  }
  return file_;
}

void FileSettings::RemoveStaleTemporaries() const {
  const std::filesystem::path destination = Destination();
  const std::string prefix = destination.filename().string() + std::string(kTemporaryMark);
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(destination.parent_path(), error)) {
    const std::string name = entry.path().filename().string();
    if (name.starts_with(prefix) && IsProcessGone(std::string_view(name).substr(prefix.size()))) {
      std::filesystem::remove(entry.path(), error);
    }
  }
}

void FileSettings::Load() {
  const FileText file = ReadFileText(file_, kMaxSettingsTextSize);
  if (file.state == FileText::State::Missing) return;
  if (file.state == FileText::State::Refused) {
    MoveAside(file.problem, "starting from defaults");
    return;
  }
  const ParsedSettings table = ParseSettingsText(file.text);
  if (!table.problem.empty()) {
    MoveAside(table.problem, "starting from defaults");
    return;
  }
  std::vector<std::string> kept;
  std::vector<std::string> reset = table.skipped;
  for (const auto& [key, value] : table.values) {
    (Restore(key, value) ? kept : reset).push_back(key);
  }
  if (reset.empty()) return;
  // Keep the damaged original for inspection, and write the readable values back at once so they
  // survive even if nothing changes this run.
  MoveAside(fmt::format("{} of its entries cannot be used (not integers under valid keys, keys given twice, "
                        "or more than {} keys)",
                        reset.size(), kMaxSettingsEntries),
            fmt::format("kept {}; back to defaults: {}", kept.empty() ? "no values" : NameList(kept),
                        NameList(reset)));
  Persist(AllValues(), {});
}

void FileSettings::MoveAside(std::string_view problem, std::string_view outcome) {
  const std::filesystem::path damaged = Destination();
  std::string moved = "left it in place for the game that uses the folder";
  if (!lockedOut_) {
    const std::string stamp = fmt::format("{:%Y%m%d-%H%M%S}", fmt::localtime(std::time(nullptr)));
    std::filesystem::path aside = damaged;
    aside += ".unreadable-" + stamp;
    std::error_code error;
    for (int attempt = 1; std::filesystem::exists(std::filesystem::symlink_status(aside, error)); ++attempt) {
      aside = damaged;
      aside += fmt::format(".unreadable-{}-{}", stamp, attempt);
    }
    std::filesystem::rename(damaged, aside, error);
    moved = error ? fmt::format("it could not be moved aside ({})", error.message())
                  : fmt::format("moved it aside to {}", aside.string());
  }
  Report(fmt::format("settings: cannot use {}: {}; {}; {}", file_.string(), problem, moved, outcome));
}

void FileSettings::Persist(const Values& values, std::string_view /*changedKey*/) {
  if (!folderReady_ || lockedOut_) return;
  WriteProblem problem;
  lastWriteFailed_ = !Write(values, problem);
  if (!lastWriteFailed_) return;
  NoteSaveFailure(ReasonForPlayer(problem.error));
  if (writeFailureReported_) return;
  writeFailureReported_ = true;
  Report(
      fmt::format("settings: cannot save {} ({}); values are kept for this run only (later failures are "
                  "not reported)",
                  file_.string(), problem.text));
}

bool FileSettings::Write(const Values& values, WriteProblem& problem) const {
  // Through a link, the file it names is replaced in its own folder, and the link stays.
  const std::filesystem::path destination = Destination();
  std::filesystem::path temporary = destination;
  temporary += fmt::format("{}{}", kTemporaryMark, ::getpid());
  const auto fail = [&](std::string_view step) {
    problem.error = errno;
    problem.text = fmt::format("{}: {}", step, ErrorText(problem.error));
    ::unlink(temporary.c_str());
    return false;
  };

  FileDescriptor fd(::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
  if (!fd.IsOpen()) return fail("creating the temporary file");
  if (!WriteAll(fd.Get(), FormatSettingsText(values))) return fail("writing");
  if (::fsync(fd.Get()) != 0) return fail("flushing to disk");
  if (!fd.Close()) return fail("closing");
  if (::rename(temporary.c_str(), destination.c_str()) != 0) return fail("replacing the file");

  // The rename is durable only once the folder's entry is on disk too.
  const std::filesystem::path folderPath = destination.parent_path();
  FileDescriptor folder(::open(folderPath.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!folder.IsOpen()) return fail("opening the folder");
  // Some file systems cannot sync a folder; the rename itself has already happened there.
  if (::fsync(folder.Get()) != 0 && errno != EINVAL) return fail("flushing the folder to disk");
  return true;
}

}  // namespace platform
