// The settings file: reading and salvaging it, and replacing it atomically at every change.
#include "platform/services/native/file_settings.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <ctime>
#include <string>
#include <system_error>

#include <fmt/chrono.h>
#include <fmt/format.h>

#include "platform/services/settings_format.h"

namespace platform {
namespace {

// Each process writes its own temporary file, so two games on one folder never mix their writes.
constexpr std::string_view kTemporaryMark = ".tmp.";

std::string ErrorText(int error) {
  return std::generic_category().message(error);
}

class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  ~FileDescriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;

  int Get() const { return fd_; }
  bool IsOpen() const { return fd_ >= 0; }
  // Closing can report a late write error, so writers close explicitly and check.
  bool Close() {
    const int fd = fd_;
    fd_ = -1;
    return ::close(fd) == 0;
  }

 private:
  int fd_;
};

struct FileText {
  enum class State { Missing, Read, Unreadable };
  State state = State::Missing;
  std::string text;
  std::string problem;
};

FileText ReadFileText(const std::filesystem::path& path) {
  // Non-blocking, so a pipe put in the file's place cannot hang the game at start.
  FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
  if (!fd.IsOpen()) {
    if (errno == ENOENT) return {};
    return {FileText::State::Unreadable, {}, ErrorText(errno)};
  }
  struct stat info {};
  if (::fstat(fd.Get(), &info) != 0) return {FileText::State::Unreadable, {}, ErrorText(errno)};
  if (!S_ISREG(info.st_mode)) return {FileText::State::Unreadable, {}, "it is not a regular file"};
  FileText result{FileText::State::Read, {}, {}};
  char buffer[16384];
  while (true) {
    const ssize_t count = ::read(fd.Get(), buffer, sizeof buffer);
    if (count == 0) break;
    if (count < 0) {
      if (errno == EINTR) continue;
      return {FileText::State::Unreadable, {}, ErrorText(errno)};
    }
    result.text.append(buffer, static_cast<std::size_t>(count));
    if (result.text.size() > kMaxSettingsTextSize) {
      return {
          FileText::State::Unreadable, {}, fmt::format("it is larger than {} bytes", kMaxSettingsTextSize)};
    }
  }
  return result;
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
  if (!folderReady_) return;
  RemoveStaleTemporaries();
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

void FileSettings::RemoveStaleTemporaries() const {
  const std::string prefix = std::string(kFileName) + std::string(kTemporaryMark);
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(dataDir_, error)) {
    const std::string name = entry.path().filename().string();
    if (name.starts_with(prefix) && IsProcessGone(std::string_view(name).substr(prefix.size()))) {
      std::filesystem::remove(entry.path(), error);
    }
  }
}

void FileSettings::Load() {
  const FileText file = ReadFileText(file_);
  if (file.state == FileText::State::Missing) return;
  if (file.state == FileText::State::Unreadable) {
    MoveAside(file.problem, false);
    return;
  }
  const ParsedSettings table = ParseSettingsText(file.text);
  if (!table.problem.empty()) {
    MoveAside(table.problem, false);
    return;
  }
  std::size_t skipped = table.skipped;
  for (const auto& [key, value] : table.values) {
    if (!Restore(key, value)) ++skipped;
  }
  if (skipped == 0) return;
  // Keep the damaged original for inspection, and write the readable values back at once so they
  // survive even if nothing changes this run.
  MoveAside(fmt::format("{} of its entries are not integers under valid keys", skipped), true);
  Persist(AllValues(), {});
}

void FileSettings::MoveAside(std::string_view problem, bool valuesKept) {
  const std::string stamp = fmt::format("{:%Y%m%d-%H%M%S}", fmt::localtime(std::time(nullptr)));
  std::filesystem::path aside = file_;
  aside += ".unreadable-" + stamp;
  std::error_code error;
  for (int attempt = 1; std::filesystem::exists(std::filesystem::symlink_status(aside, error)); ++attempt) {
    aside = file_;
    aside += fmt::format(".unreadable-{}-{}", stamp, attempt);
  }
  std::filesystem::rename(file_, aside, error);
  const std::string moved = error ? fmt::format("it could not be moved aside ({})", error.message())
                                  : fmt::format("moved it aside to {}", aside.string());
  Report(fmt::format("settings: cannot use {}: {}; {}; {}", file_.string(), problem, moved,
                     valuesKept ? "kept its readable values" : "starting from defaults"));
}

void FileSettings::Persist(const Values& values, std::string_view /*changedKey*/) {
  if (!folderReady_) return;
  std::string problem;
  lastWriteFailed_ = !Write(values, problem);
  if (!lastWriteFailed_ || writeFailureReported_) return;
  writeFailureReported_ = true;
  Report(
      fmt::format("settings: cannot save {} ({}); values are kept for this run only (later failures are "
                  "not reported)",
                  file_.string(), problem));
}

bool FileSettings::Write(const Values& values, std::string& problem) const {
  std::filesystem::path temporary = file_;
  temporary += fmt::format("{}{}", kTemporaryMark, ::getpid());
  const auto fail = [&](std::string_view step) {
    problem = fmt::format("{}: {}", step, ErrorText(errno));
    ::unlink(temporary.c_str());
    return false;
  };

  FileDescriptor fd(::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
  if (!fd.IsOpen()) return fail("creating the temporary file");
  if (!WriteAll(fd.Get(), FormatSettingsText(values))) return fail("writing");
  if (::fsync(fd.Get()) != 0) return fail("flushing to disk");
  if (!fd.Close()) return fail("closing");
  if (::rename(temporary.c_str(), file_.c_str()) != 0) return fail("replacing the file");

  // The rename is durable only once the folder's entry is on disk too.
  FileDescriptor folder(::open(dataDir_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!folder.IsOpen()) return fail("opening the folder");
  // Some file systems cannot sync a folder; the rename itself has already happened there.
  if (::fsync(folder.Get()) != 0 && errno != EINVAL) return fail("flushing the folder to disk");
  return true;
}

}  // namespace platform
