#include "platform/core/log.h"

#include <algorithm>
#include <cstdio>

namespace platform {

Log::Log()
    : sink_([](std::string_view line) {
        std::fwrite(line.data(), 1, line.size(), stderr);
        std::fputc('\n', stderr);
      }) {}

void Log::Write(std::string_view line) {
  if (keep_) lines_.emplace_back(line);
  if (sink_) sink_(line);
}

void Log::WriteOnce(std::string_view line) {
  if (std::find(seenOnce_.begin(), seenOnce_.end(), line) != seenOnce_.end()) return;
  seenOnce_.emplace_back(line);
  Write(line);
}

std::size_t Log::Count(std::string_view line) const {
  return static_cast<std::size_t>(std::count(lines_.begin(), lines_.end(), line));
}

}  // namespace platform
