// Reading and writing the settings table's text form.
#include "platform/services/settings_format.h"

#include <fmt/format.h>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>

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

ParsedSettings Rejected(std::string problem) {
  return {{}, 0, std::move(problem)};
}

}  // namespace

ParsedSettings ParseSettingsText(std::string_view text) {
  if (text.size() > kMaxSettingsTextSize)
    return Rejected(fmt::format("it is larger than {} bytes", kMaxSettingsTextSize));
  const auto document = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (document.is_discarded()) return Rejected("it is not valid JSON: damaged or cut short");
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

  ParsedSettings parsed;
  for (const auto& [key, value] : values->items()) {
    std::int32_t number = 0;
    if (IsValidSettingsKey(key) && ToInt32(value, number)) {
      parsed.values.emplace(key, number);
    } else {
      ++parsed.skipped;
    }
  }
  return parsed;
}

std::string FormatSettingsText(const Settings::Values& values) {
  nlohmann::ordered_json document;
  document["format"] = kFormat;
  document["version"] = kVersion;
  auto& table = document["values"] = nlohmann::ordered_json::object();
  for (const auto& [key, value] : values) table[key] = value;
  return document.dump(2) + "\n";
}

}  // namespace platform
