// Key checks and the in-memory table shared by every settings storage.
#include "platform/services/settings.h"

#include <fmt/format.h>
#include <algorithm>

namespace platform {
namespace {

constexpr std::size_t kShownKeyLength = 40;

bool IsPrintableAscii(char c) {
  return c >= 0x20 && c <= 0x7e;
}

}  // namespace

bool IsValidSettingsKey(std::string_view key) {
  return !key.empty() && key.size() <= kMaxSettingsKeyLength &&
         std::all_of(key.begin(), key.end(), IsPrintableAscii);
}

std::string PrintableKey(std::string_view key) {
  std::string shown;
  for (const char c : key.substr(0, kShownKeyLength)) {
    if (IsPrintableAscii(c)) {
      shown += c;
    } else {
      shown += fmt::format("\\x{:02x}", static_cast<unsigned char>(c));
    }
  }
  if (key.size() > kShownKeyLength) shown += fmt::format("... ({} bytes)", key.size());
  return shown;
}

Settings::Settings(SettingsReport report) : report_(std::move(report)) {}

bool Settings::HasKey(std::string_view key) const {
  return CheckKey(key) && values_.contains(key);
}

std::int32_t Settings::GetInt(std::string_view key, std::int32_t fallback) const {
  if (!CheckKey(key)) return fallback;
  const auto found = values_.find(key);
  return found == values_.end() ? fallback : found->second;
}

void Settings::SetInt(std::string_view key, std::int32_t value) {
  if (!CheckKey(key)) return;
  if (!Restore(key, value)) {
    ReportRefusal(fmt::format("the key \"{}\" is new and there are already {} keys", PrintableKey(key),
                              kMaxSettingsEntries));
    return;
  }
  Changed(key);
}

void Settings::Remove(std::string_view key) {
  if (const auto found = values_.find(key); found != values_.end()) {
    values_.erase(found);
    Changed(key);
  }
}

void Settings::RemoveKeysStartingWith(std::string_view prefix) {
  bool removed = false;
  for (auto it = values_.lower_bound(prefix); it != values_.end() && it->first.starts_with(prefix);) {
    it = values_.erase(it);
    removed = true;
  }
  if (removed) Changed(prefix);
}

void Settings::Changed(std::string_view key) {
  if (holds_ > 0) {
    if (!changedWhileHeld_) heldChange_ = key;
    changedWhileHeld_ = true;
    return;
  }
  Write(key);
}

void Settings::ReleaseWrites() {
  if (holds_ == 0 || --holds_ > 0 || !changedWhileHeld_) return;
  if (lastWrite_ && clock_() - *lastWrite_ < kHeldWriteInterval) return;
  Write(heldChange_);
}

void Settings::Flush() {
  if (holds_ == 0 && changedWhileHeld_) Write(heldChange_);
}

void Settings::Write(std::string_view changedKey) {
  changedWhileHeld_ = false;
  lastWrite_ = clock_();
  Persist(values_, changedKey);
}

bool Settings::Restore(std::string_view key, std::int32_t value) {
  if (!IsValidSettingsKey(key)) return false;
  if (const auto found = values_.find(key); found != values_.end()) {
    found->second = value;
    return true;
  }
  if (values_.size() >= kMaxSettingsEntries) return false;
  values_.emplace(key, value);
  return true;
}

void Settings::Report(std::string_view line) const {
  if (report_) report_(line);
}

void Settings::NoteSaveFailure(std::string_view reason) {
  std::string notice = fmt::format("Progress not saved: {}", reason);
  if (std::find(saveNotices_.begin(), saveNotices_.end(), notice) != saveNotices_.end()) return;
  saveNotices_.push_back(notice);
  if (saveNoticeListener_) saveNoticeListener_(notice);
}

bool Settings::CheckKey(std::string_view key) const {
  if (IsValidSettingsKey(key)) return true;
  ReportRefusal(fmt::format("the key \"{}\" is not 1 to {} printable ASCII characters", PrintableKey(key),
                            kMaxSettingsKeyLength));
  return false;
}

void Settings::ReportRefusal(std::string_view why) const {
  if (refusalReported_) return;
  refusalReported_ = true;
  Report(fmt::format("settings: ignored a value: {} (later refusals are not reported)", why));
}

}  // namespace platform
