// The local storage item: read once at start, replaced at every change.
#include "platform/services/web/local_storage_settings.h"

#include <emscripten.h>

#include <cstdlib>
#include <memory>

#include <fmt/format.h>

#include "platform/services/settings_format.h"

namespace platform {
namespace {

// Both calls hand back malloc'd UTF-8 (freed here): for a read, the item's text, or null when there is
// none; a problem is reported through `problem` as "!reason" so a stored text can never pass for one.
// clang-format off
EM_JS(char*, StorageRead, (const char* item), {
  let result;
  try {
    const text = window.localStorage.getItem(UTF8ToString(item));
    if (text === null) return 0;
    // A NUL would end the C string early and hide whatever follows it; U+0001 is as invalid in JSON,
    // so the reader finds the damage where it is.
    // (Written without backslashes, which the build's extraction of this code cannot take.)
    result = "=" + text.replaceAll(String.fromCharCode(0), String.fromCharCode(1));
  } catch (e) {
    result = "!" + (e && e.name ? e.name + ": " + e.message : String(e));
  }
  const size = lengthBytesUTF8(result) + 1;
  const buffer = _malloc(size);
  stringToUTF8(result, buffer, size);
  return buffer;
});

EM_JS(char*, StorageWrite, (const char* item, const char* text), {
  try {
    window.localStorage.setItem(UTF8ToString(item), UTF8ToString(text));
    return 0;
  } catch (e) {
    const reason = e && e.name ? e.name + ": " + e.message : String(e);
    const size = lengthBytesUTF8(reason) + 1;
    const buffer = _malloc(size);
    stringToUTF8(reason, buffer, size);
    return buffer;
  }
});
// clang-format on

struct FreeDeleter {
  void operator()(char* text) const { std::free(text); }
};
using JsText = std::unique_ptr<char, FreeDeleter>;

}  // namespace

LocalStorageSettings::LocalStorageSettings(SettingsReport report, std::string item)
    : Settings(std::move(report)), item_(std::move(item)) {
  Load();
}

void LocalStorageSettings::Load() {
  const JsText read(StorageRead(item_.c_str()));
  if (!read) return;
  const std::string_view answer(read.get());
  if (answer.starts_with('!')) {
    Fail(answer.substr(1));
    return;
  }
  const ParsedSettings table = ParseSettingsText(answer.substr(1));
  if (!table.problem.empty()) {
    // Nothing else of ours lives under this item, so a broken one is only worth a line: the next
    // change replaces it.
    Report(fmt::format("settings: cannot use the stored item {}: {}; starting from defaults", item_,
                       table.problem));
    return;
  }
  for (const auto& [key, value] : table.values) Restore(key, value);
  if (!table.skipped.empty()) {
    Report(fmt::format(
        "settings: {} entries of the stored item {} cannot be used (not integers under valid keys, or keys "
        "given twice); kept the rest; back to defaults: {}",
        table.skipped.size(), item_, fmt::join(table.skipped, ", ")));
  }
}

void LocalStorageSettings::Persist(const Values& values, std::string_view /*changedKey*/) {
  const JsText problem(StorageWrite(item_.c_str(), FormatSettingsText(values).c_str()));
  if (problem) {
    Fail(problem.get());
    return;
  }
  lastAccessFailed_ = false;
}

void LocalStorageSettings::Fail(std::string_view problem) {
  lastAccessFailed_ = true;
  NoteSaveFailure(problem.starts_with("QuotaExceededError") ? "the browser's storage is full"
                                                            : "the browser does not allow storage");
  if (failureReported_) return;
  failureReported_ = true;
  Report(
      fmt::format("settings: the browser's local storage refuses ({}); the game goes on, but nothing "
                  "is saved until it accepts again",
                  problem));
}

}  // namespace platform
