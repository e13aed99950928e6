// The text form of a settings table: JSON that names its format and version first, so a file of
// ours is told apart from anything else put in its place. Pure text in, text out: the native file
// store, the fuzzers and any other storage share it.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/services/settings.h"

namespace platform {

// Far above what kMaxSettingsEntries keys can take, so a table we wrote always fits.
inline constexpr std::size_t kMaxSettingsTextSize = std::size_t{1} << 20;

struct ParsedSettings {
  Settings::Values values;
  // The keys of entries dropped (as PrintableKey shows them): a bad key, a value that is not a
  // 32-bit integer, or a key written twice, whose right value nobody can tell.
  std::vector<std::string> skipped;
  // Set when the text as a whole is not a settings table of ours; `values` is then empty.
  std::string problem;
};

ParsedSettings ParseSettingsText(std::string_view text);
std::string FormatSettingsText(const Settings::Values& values);

}  // namespace platform
