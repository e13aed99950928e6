// Reading a whole file of text that a player or a level designer can point the game at: a scene, an
// input script, the settings. What is not a regular file (a folder, a pipe, a device such as
// /dev/zero) is refused before it is opened, since opening a pipe waits for a writer and a device
// may never end; a file larger than the caller's bound is refused without reading more than that.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

namespace platform {

struct FileText {
  enum class State { Read, Missing, Refused };
  State state = State::Missing;
  std::string text;     // the whole file, when read
  std::string problem;  // why it was refused or is missing: "it is not a regular file (a pipe)"
};

FileText ReadFileText(const std::filesystem::path& path, std::size_t maxBytes);

}  // namespace platform
