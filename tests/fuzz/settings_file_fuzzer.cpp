// Arbitrary bytes as the settings file found at start: the reader keeps only valid keys with
// 32-bit values, never crashes, and leaves a folder the next start reads the same way.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "platform/services/native/file_settings.h"

namespace {

// A folder of this process's own, in memory where the system has such a place, since every
// salvaged file is written back and flushed.
struct Folder {
  Folder() {
    const std::filesystem::path memory = "/dev/shm";
    const std::filesystem::path base =
        std::filesystem::is_directory(memory) ? memory : std::filesystem::temp_directory_path();
    path = base / ("oilsite-fuzz-settings-" + std::to_string(::getpid()));
  }
  ~Folder() {
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
  }
  std::filesystem::path path;
};

void Require(bool condition) {
  if (!condition) std::abort();
}

void RequireOneLine(std::string_view line) {
  Require(line.find('\n') == std::string_view::npos);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const Folder folder;
  std::filesystem::remove_all(folder.path);
  std::filesystem::create_directories(folder.path);
  {
    std::ofstream file(folder.path / platform::FileSettings::kFileName, std::ios::binary);
    file.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }

  platform::Settings::Values kept;
  {
    const platform::FileSettings settings(folder.path, RequireOneLine);
    Require(settings.AllValues().size() <= platform::kMaxSettingsEntries);
    for (const auto& [key, value] : settings.AllValues()) Require(platform::IsValidSettingsKey(key));
    kept = settings.AllValues();
  }

  // What was kept is on disk now (a damaged file's readable values are written back at once), and
  // the next start finds the folder free.
  const platform::FileSettings again(folder.path, RequireOneLine);
  Require(again.AllValues() == kept);
  Require(again.IsPersistent());
  return 0;
}
