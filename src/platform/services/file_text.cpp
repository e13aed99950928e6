// Checks what the path names before opening it, and again on what was opened, since the entry can be
// replaced between the two.
#include "platform/services/file_text.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

#include <fmt/format.h>

#include "platform/services/file_descriptor.h"

namespace platform {
namespace {

std::string ErrorText(int error) {
  return std::generic_category().message(error);
}

// Empty for a regular file.
std::string KindProblem(mode_t mode) {
  if (S_ISREG(mode)) return {};
  const char* kind = S_ISDIR(mode)                    ? "a folder"
                     : S_ISFIFO(mode)                 ? "a pipe"
                     : S_ISCHR(mode) || S_ISBLK(mode) ? "a device"
                     : S_ISSOCK(mode)                 ? "a socket"
                                                      : "not a file";
  return fmt::format("it is not a regular file ({})", kind);
}

FileText Refused(std::string problem) {
  return {FileText::State::Refused, {}, std::move(problem)};
}

}  // namespace

FileText ReadFileText(const std::filesystem::path& path, std::size_t maxBytes) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) {
    if (errno == ENOENT) return {FileText::State::Missing, {}, "there is no such file"};
    return Refused(ErrorText(errno));
  }
  if (std::string problem = KindProblem(info.st_mode); !problem.empty()) return Refused(std::move(problem));

  // Non-blocking, so a pipe put in the file's place since the check cannot hang the game.
  const FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
  if (!fd.IsOpen()) {
    if (errno == ENOENT) return {FileText::State::Missing, {}, "there is no such file"};
    return Refused(ErrorText(errno));
  }
  if (::fstat(fd.Get(), &info) != 0) return Refused(ErrorText(errno));
  if (std::string problem = KindProblem(info.st_mode); !problem.empty()) return Refused(std::move(problem));

  const std::string tooLarge = fmt::format("it is larger than {} bytes", maxBytes);
  if (static_cast<std::size_t>(info.st_size) > maxBytes) return Refused(tooLarge);
  FileText result{FileText::State::Read, {}, {}};
  char buffer[16384];
  while (true) {
    const ssize_t count = ::read(fd.Get(), buffer, sizeof buffer);
    if (count == 0) break;
    if (count < 0) {
      if (errno == EINTR) continue;
      return Refused(ErrorText(errno));
    }
    result.text.append(buffer, static_cast<std::size_t>(count));
    // The file may grow while it is read.
    if (result.text.size() > maxBytes) return Refused(tooLarge);
  }
  return result;
}

}  // namespace platform
