// Settings kept in the browser's local storage: the whole table as one item in the same text form as
// the desktop's settings file, written after every change. Local storage can refuse at any moment
// (private browsing, a full quota, storage switched off): that is reported once and the game goes on
// with the values in memory; every later change tries again, so saving resumes once storage has room.
#pragma once

#include <string>
#include <string_view>

#include "platform/services/settings.h"

namespace platform {

class LocalStorageSettings final : public Settings {
 public:
  static constexpr std::string_view kDefaultItem = "oilsite.settings";

  explicit LocalStorageSettings(SettingsReport report, std::string item = std::string(kDefaultItem));
  ~LocalStorageSettings() override { Flush(); }

  bool IsPersistent() const override { return !lastAccessFailed_; }

 protected:
  void Persist(const Values& values, std::string_view changedKey) override;

 private:
  void Load();
  void Fail(std::string_view problem);

  std::string item_;
  bool lastAccessFailed_ = false;
  bool failureReported_ = false;
};

}  // namespace platform
