// Input scripts and recordings are read the same way: the whole file (a regular file of at most
// the type's kMaxFileBytes), parsed with the type's Parse, every fault printed with the file and
// its line.
#pragma once

#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "platform/services/file_text.h"

namespace app {

// What T::Parse makes of the file at `path`, or nullopt after printing each fault as
// "path:line: message".
template <class T>
std::optional<T> LoadParsedFile(const std::string& path) {
  const platform::FileText file = platform::ReadFileText(path, T::kMaxFileBytes);
  if (file.state != platform::FileText::State::Read) {
    std::cerr << fmt::format("{}: cannot read the {}: {}\n", path, T::kFileKind, file.problem);
    return std::nullopt;
  }
  std::vector<typename T::Error> errors;
  T parsed = T::Parse(file.text, errors);
  for (const auto& e : errors) std::cerr << fmt::format("{}:{}: {}\n", path, e.line, e.message);
  if (!errors.empty()) return std::nullopt;
  return parsed;
}

}  // namespace app
