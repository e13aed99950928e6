// Input scripts and recordings are read the same way: the whole file, parsed with the type's
// Parse, every fault printed with the file and its line.
#pragma once

#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <fmt/format.h>

namespace app {

// What T::Parse makes of the file at `path`, or nullopt after printing each fault as
// "path:line: message".
template <class T>
std::optional<T> LoadParsedFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::stringstream text;
  text << file.rdbuf();
  std::vector<typename T::Error> errors;
  T parsed = T::Parse(text.str(), errors);
  for (const auto& e : errors) std::cerr << fmt::format("{}:{}: {}\n", path, e.line, e.message);
  if (!errors.empty()) return std::nullopt;
  return parsed;
}

}  // namespace app
