// Reading and writing the settings table's text form.
#include "platform/services/settings_format.h"

#include <fmt/format.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <set>

#include <nlohmann/json.hpp>

#include "platform/core/strict_json.h"

namespace platform {
namespace {

constexpr std::string_view kFormat = "oilsite-settings";
constexpr int kVersion = 1;

bool ToInt32(const nlohmann::json& value, std::int32_t& out) {
  constexpr auto kMin = std::numeric_limits<std::int32_t>::min();
  constexpr auto kMax = std::numeric_limits<std::int32_t>::max();
  if (value.is_number_unsigned()) {
    const auto number = value.get<std::uint64_t>();
    if (number > static_cast<std::uint64_t>(kMax)) return false;
    out = static_cast<std::int32_t>(number);
    return true;
  }
  if (!value.is_number_integer()) return false;
  const auto number = value.get<std::int64_t>();
  if (number < kMin || number > kMax) return false;
  out = static_cast<std::int32_t>(number);
  return true;
}

// Our table nests two levels; anything far deeper is damage, refused before it costs memory.
constexpr std::size_t kMaxNesting = 16;

ParsedSettings Rejected(std::string problem) {
  return {{}, {}, std::move(problem)};
}

// The key of the table's entry that a JSON pointer lies in ("/values/Cash~1Flow/x" gives
// "Cash/Flow"), or nullopt outside the table.
std::optional<std::string> TableKeyOf(std::string_view pointer) {
  constexpr std::string_view kTable = "/values/";
  if (!pointer.starts_with(kTable)) return std::nullopt;
  const std::string_view token =
      pointer.substr(kTable.size(), pointer.find('/', kTable.size()) - kTable.size());
  std::string key;
  for (std::size_t i = 0; i < token.size(); ++i) {
    if (token[i] == '~' && i + 1 < token.size()) {
      key += token[++i] == '1' ? '/' : '~';
    } else {
      key += token[i];
    }
  }
  return key;
}

}  // namespace

ParsedSettings ParseSettingsText(std::string_view text) {
  if (text.size() > kMaxSettingsTextSize)
    return Rejected(fmt::format("it is larger than {} bytes", kMaxSettingsTextSize));
  // Every duplicate counts (the text's bound already bounds them), so none can slip through unseen.
  StrictJson parsed = ParseStrictJson(text, kMaxNesting, std::numeric_limits<std::size_t>::max());
  if (!parsed.document) {
    return Rejected(fmt::format("it is not valid JSON ({}): damaged or cut short",
                                parsed.problems.empty() ? "unreadable" : parsed.problems.front().message));
  }
  // A key written twice inside the table makes that entry unreadable; anywhere else, the whole file.
  std::set<std::string, std::less<>> duplicated;
  for (const JsonProblem& problem : parsed.problems) {
    const auto key = TableKeyOf(problem.pointer);
    if (!key) return Rejected(fmt::format("it is damaged: {}", problem.message));
    duplicated.insert(*key);
  }
  const nlohmann::json& document = *parsed.document;
  if (!document.is_object()) return Rejected("it is not a settings file of this game");
  const auto format = document.find("format");
  if (format == document.end() || !format->is_string() || format->get<std::string>() != kFormat) {
    return Rejected("it is not a settings file of this game");
  }
  const auto version = document.find("version");
  if (version == document.end() || !version->is_number_integer() ||
      version->get<std::int64_t>() != kVersion) {
    return Rejected("its version is not one this game knows");
  }
  const auto values = document.find("values");
  if (values == document.end() || !values->is_object()) return Rejected("it holds no table of values");

  ParsedSettings table;
  for (const auto& [key, value] : values->items()) {
    std::int32_t number = 0;
    if (IsValidSettingsKey(key) && ToInt32(value, number) && !duplicated.contains(key)) {
      table.values.emplace(key, number);
    } else {
      table.skipped.push_back(PrintableKey(key));
    }
  }
  return table;
}

// Written by hand, as a JSON library would write it with an indent of two: the library's
// order-keeping document type, needed for nothing else, was 60 KB of the browser build's code.
// Keys are printable ASCII, so a quote and a backslash are all there is to escape.
std::string FormatSettingsText(const Settings::Values& values) {
  std::string text =
      fmt::format("{{\n  \"format\": \"{}\",\n  \"version\": {},\n  \"values\": {{", kFormat, kVersion);
  const char* separator = "\n";
  for (const auto& [key, value] : values) {
    text += separator;
    text += "    \"";
    for (const char c : key) {
      if (c == '"' || c == '\\') text += '\\';
      text += c;
    }
    text += fmt::format("\": {}", value);
    separator = ",\n";
  }
  text += values.empty() ? "}\n}\n" : "\n  }\n}\n";
  return text;
}

}  // namespace platform
