// The services part owns what lies outside the game: persistent settings (a file natively, local
// storage in the browser) and the ads service interface.
//
// Persistent settings: 32-bit integers under string keys, kept in memory and written through to
// storage at every change. The storage is the subclass's: a file natively, local storage in the browser.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform {

// Receives one plain line per problem worth telling the player or developer about.
using SettingsReport = std::function<void(std::string_view line)>;

// Keys are 1 to kMaxSettingsKeyLength printable ASCII characters, so every storage can hold them
// unescaped and a key can never break a line of a log or a file.
inline constexpr std::size_t kMaxSettingsKeyLength = 256;
bool IsValidSettingsKey(std::string_view key);

// Bounds what a storage has to hold; a new key beyond it is refused like an invalid one.
inline constexpr std::size_t kMaxSettingsEntries = 1024;

// Keys under this prefix keep how the game is shown (a guide already seen, say), not what happened
// in it: a run's state hash leaves them out, so presentation may write them and a replay still
// gives the recorded hashes.
inline constexpr std::string_view kPresentationKeyPrefix = "Shown.";
inline bool IsPresentationKey(std::string_view key) {
  return key.starts_with(kPresentationKeyPrefix);
}

class Settings {
 public:
  using Values = std::map<std::string, std::int32_t, std::less<>>;

  explicit Settings(SettingsReport report);
  virtual ~Settings() = default;
  Settings(const Settings&) = delete;
  Settings& operator=(const Settings&) = delete;

  // An invalid key is never present: HasKey is false, GetInt gives the fallback and SetInt changes
  // nothing, as does a new key when the table is full. The first refusal is reported; later ones are
  // not, so a bad key used every frame cannot flood the log.
  bool HasKey(std::string_view key) const;
  std::int32_t GetInt(std::string_view key, std::int32_t fallback = 0) const;
  void SetInt(std::string_view key, std::int32_t value);
  // Removes a key, or every key that starts with `prefix`; nothing is written when none was there.
  void Remove(std::string_view key);
  void RemoveKeysStartingWith(std::string_view prefix);

  // Between HoldWrites and ReleaseWrites changes are kept in memory and reach storage as one write
  // at a release, so changes that belong together (a payment and what it bought) are kept
  // together or not at all. Holds nest; the outermost release writes, but no sooner than
  // kHeldWriteInterval after the last write: until then the changes wait for a later release (the
  // host holds every frame) or Flush. A frame loop so writes at most ten times a second, and a
  // kill loses at most the changes of the last interval. Changes made outside a hold are written
  // at once, with any that wait.
  static constexpr std::chrono::milliseconds kHeldWriteInterval{100};
  void HoldWrites() { ++holds_; }
  void ReleaseWrites();
  // Writes the changes that wait, now; nothing while held. A storage's destructor calls it, so a
  // clean exit keeps the last values.
  void Flush();

  // The clock the write interval is measured on (the steady clock unless a test sets one).
  using Clock = std::function<std::chrono::steady_clock::time_point()>;
  void UseClock(Clock clock) { clock_ = std::move(clock); }

  // False while changes cannot reach storage; they are still kept for this run.
  virtual bool IsPersistent() const = 0;

  const Values& AllValues() const { return values_; }

  // Short lines for the player, one for each distinct reason saving failed, in the order they first
  // arose ("Progress not saved: the disk is full"); the game shows each new one once.
  const std::vector<std::string>& SaveNotices() const { return saveNotices_; }
  // Told each new notice as it arises: a failed write outside a hold at once, a held one at the
  // release that writes (the end of the host's frame). One listener; a new one replaces it. The
  // notices that arose before (a locked data folder found at start) are in SaveNotices.
  using SaveNoticeListener = std::function<void(std::string_view notice)>;
  void ListenForSaveNotices(SaveNoticeListener listener) { saveNoticeListener_ = std::move(listener); }

 protected:
  // Writes the table after a change of `key`. Failures are the subclass's to report.
  virtual void Persist(const Values& values, std::string_view changedKey) = 0;

  // Takes a value read from storage without writing it back; false (and nothing reported) when the
  // key is invalid or the table is full.
  bool Restore(std::string_view key, std::int32_t value);
  void Report(std::string_view line) const;
  // A reason already noted adds nothing, so a failure at every change shows once.
  void NoteSaveFailure(std::string_view reason);

 private:
  bool CheckKey(std::string_view key) const;
  void ReportRefusal(std::string_view why) const;

  void Changed(std::string_view key);
  void Write(std::string_view changedKey);

  SettingsReport report_;
  Values values_;
  int holds_ = 0;
  std::string heldChange_;
  bool changedWhileHeld_ = false;
  std::vector<std::string> saveNotices_;
  SaveNoticeListener saveNoticeListener_;
  Clock clock_ = [] { return std::chrono::steady_clock::now(); };
  std::optional<std::chrono::steady_clock::time_point> lastWrite_;
  mutable bool refusalReported_ = false;
};

// Holds a settings store's writes for a scope (see Settings::HoldWrites); a null store is ignored.
class HeldSettingsWrites {
 public:
  explicit HeldSettingsWrites(Settings* settings) : settings_(settings) {
    if (settings_) settings_->HoldWrites();
  }
  ~HeldSettingsWrites() {
    if (settings_) settings_->ReleaseWrites();
  }
  HeldSettingsWrites(const HeldSettingsWrites&) = delete;
  HeldSettingsWrites& operator=(const HeldSettingsWrites&) = delete;

 private:
  Settings* settings_;
};

// Keeps values for this run only: the stand-in for tests and for hosts without storage.
class MemorySettings final : public Settings {
 public:
  explicit MemorySettings(SettingsReport report = {}) : Settings(std::move(report)) {}
  bool IsPersistent() const override { return false; }

 protected:
  void Persist(const Values&, std::string_view) override {}
};

// A key as it can be shown in one log line: control characters escaped, long keys shortened.
std::string PrintableKey(std::string_view key);

}  // namespace platform
