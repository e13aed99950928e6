// The cash balance: where a run starts, how each change shows and is stored, and how a stored
// balance comes back in the next run.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <utility>

#include "game/core/ui_manager.h"
#include "platform/services/native/file_settings.h"
#include "platform/services/settings.h"
#include "platform/ui/ui_graphics.h"
#include "support/host_fixture.h"
#include "support/test_folder.h"

namespace {

using game::UiManager;
using testing::HasSubstr;

class CashBalanceTest : public testing_support::HostFixture {
 protected:
  // Loads a scene with the manager and its label (and its hidden save notice), as a run of the game
  // starts.
  void StartRun(platform::Settings* settings) {
    host().UsePersistentSettings(settings);
    auto next = host().NewScene();
    text = &AddLabel(*next, "CashLabel");
    notice = &AddLabel(*next, "SaveNotice");
    notice->gameObject().SetActive(false);
    manager = &next->CreateObject("Managers").AddComponent<UiManager>();
    manager->cashText = text;
    manager->saveNotice = notice;
    host().LoadScene(std::move(next));
    Frames(1);
  }
  static platform::Text& AddLabel(platform::Scene& scene, std::string name) {
    platform::GameObject& label = scene.CreateObject(std::move(name));
    label.AddComponent<platform::UiElement>();
    return label.AddComponent<platform::Text>();
  }
  std::string Shown() const { return text->text; }
  bool NoticeShown() const { return notice->gameObject().activeSelf(); }

  platform::MemorySettings memory;
  platform::Text* text = nullptr;
  platform::Text* notice = nullptr;
  UiManager* manager = nullptr;
};

TEST_F(CashBalanceTest, AFirstRunStartsAt1000AndStoresNothingUntilAChange) {
  StartRun(&memory);
  EXPECT_EQ(manager->cashAmount, 1000);
  EXPECT_EQ(Shown(), "1000");
  // The missing key shows that 1000 is a default and not something the first run wrote.
  EXPECT_FALSE(memory.HasKey("CashAmount"));
  manager->AddCash();
  EXPECT_EQ(memory.GetInt("CashAmount"), 1010);
}

struct Change {
  const char* name;
  std::int32_t stored;
  // A plain function pointer, so the lambdas in the table below must not capture anything.
  void (*apply)(UiManager&);
  const char* shown;
};

class CashChangeTest : public CashBalanceTest, public testing::WithParamInterface<Change> {};

TEST_P(CashChangeTest, ShowsThePlainNumberAndStoresIt) {
  memory.SetInt("CashAmount", GetParam().stored);
  StartRun(&memory);
  EXPECT_EQ(Shown(), std::to_string(GetParam().stored)) << "a run goes on from the stored balance";
  GetParam().apply(*manager);
  EXPECT_EQ(Shown(), GetParam().shown);
  EXPECT_EQ(std::to_string(memory.GetInt("CashAmount")), GetParam().shown);
  EXPECT_EQ(std::to_string(manager->cashAmount), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(
    Changes, CashChangeTest,
    testing::Values(
        Change{"BundleOnZero", 0, [](UiManager& m) { m.AddCash(); }, "10"},
        Change{"DeductBelowZero", 30, [](UiManager& m) { m.DeductCash(100); }, "-70"},
        Change{"AllDigits", 123450, [](UiManager& m) { m.AddCash(); }, "123460"},
        Change{"NegativeKeepsGoing", -70, [](UiManager& m) { m.DeductCash(100); }, "-170"},
        // The stored key is one 32-bit integer: the balance stops at its ends.
        Change{"BundleAtTheTop", INT32_MAX, [](UiManager& m) { m.AddCash(); }, "2147483647"},
        Change{"BundleNearTheTop", INT32_MAX - 3, [](UiManager& m) { m.AddCash(); }, "2147483647"},
        Change{"DeductAtTheBottom", INT32_MIN, [](UiManager& m) { m.DeductCash(100); }, "-2147483648"},
        Change{"DeductTheLowestAmount", 0, [](UiManager& m) { m.DeductCash(INT32_MIN); }, "2147483647"}),
    [](const auto& paramInfo) { return paramInfo.param.name; });

TEST_F(CashBalanceTest, WithoutStorageTheRunStillPlays) {
  StartRun(nullptr);
  manager->AddCash();
  EXPECT_EQ(Shown(), "1010");
}

class StoredCashTest : public CashBalanceTest {
 protected:
  // The callback captures the fixture, so settings built with it must not outlive the test.
  platform::SettingsReport ToLog() {
    return [this](std::string_view line) { log().Write(line); };
  }
};

TEST_F(StoredCashTest, TheNextRunStartsFromTheStoredBalance) {
  const auto folder = platform::testing::FreshTestFolder();
  {
    platform::FileSettings first(folder, ToLog());
    StartRun(&first);
    for (int i = 0; i < 3; ++i) manager->AddCash();
    manager->DeductCash(100);
    // The host holds only a pointer to these settings, so it is detached before they go out of
    // scope. The balance by then is 1000 + 3 * 10 - 100 = 930.
    host().UsePersistentSettings(nullptr);
  }
  // A later run of the game reads the file afresh.
  platform::FileSettings second(folder, ToLog());
  StartRun(&second);
  EXPECT_EQ(manager->cashAmount, 930);
  EXPECT_EQ(Shown(), "930");
}

TEST_F(StoredCashTest, ADamagedFileGivesAFirstRunAndALoggedLineAndPlayGoesOn) {
  const auto folder = platform::testing::FreshTestFolder();
  // The first line alone would read as a balance of 55, so the 1000 expected below shows that one
  // bad line discards the whole file.
  std::ofstream(folder / platform::FileSettings::kFileName) << "CashAmount=55\n\xff garbage";
  platform::FileSettings settings(folder, ToLog());
  StartRun(&settings);
  EXPECT_EQ(Shown(), "1000");
  EXPECT_THAT(log().lines(), testing::Contains(HasSubstr("starting from defaults")));
  Frames(10);
  manager->AddCash();
  EXPECT_EQ(Shown(), "1010");
  // The first settings object is still alive here, so the change must have reached the disk
  // without waiting for its destructor.
  platform::FileSettings reread(folder, ToLog());
  EXPECT_EQ(reread.GetInt("CashAmount"), 1010);
}

// Storage that fails with the reason a test gives, as a full disk or a refusing browser would.
class FailingSettings final : public platform::Settings {
 public:
  FailingSettings() : platform::Settings({}) {}
  std::string reason;
  bool IsPersistent() const override { return reason.empty(); }

 protected:
  void Persist(const Values&, std::string_view) override {
    if (!reason.empty()) NoteSaveFailure(reason);
  }
};

class SaveNoticeTest : public CashBalanceTest {
 protected:
  FailingSettings failing;
};

// Collects a bundle in its frame step when asked, as the game's own components change the balance.
class CollectInAFrame : public platform::Behaviour<CollectInAFrame> {
 public:
  static constexpr std::string_view kTypeName = "CollectInAFrame";
  bool collect = false;
  void Update() override {
    if (std::exchange(collect, false)) UiManager::instance->AddCash();
  }
};

TEST_F(SaveNoticeTest, EachReasonIsShownOnceForAWhileAndPlayGoesOn) {
  StartRun(&failing);
  manager->AddCash();
  EXPECT_FALSE(NoticeShown()) << "nothing to tell while saving works";

  failing.reason = "the disk is full";
  manager->AddCash();
  ASSERT_TRUE(NoticeShown());
  EXPECT_EQ(notice->text, "Progress not saved: the disk is full");
  Frames(static_cast<int>(UiManager::kSaveNoticeSeconds / kDt) + 2);
  EXPECT_FALSE(NoticeShown()) << "the notice goes after a while";

  manager->AddCash();
  manager->DeductCash(100);
  Frames(1);
  EXPECT_FALSE(NoticeShown()) << "the same reason again is not shown again";

  failing.reason = "the data folder is read-only";
  manager->AddCash();
  EXPECT_TRUE(NoticeShown());
  EXPECT_EQ(notice->text, "Progress not saved: the data folder is read-only");
  EXPECT_EQ(manager->cashAmount, 940) << "every change still counts";
  EXPECT_EQ(Shown(), "940");
}

// A frame's writes go out at its end: a failure then shows before the frame's picture.
TEST_F(SaveNoticeTest, AFailureAsAFramesWritesGoOutIsShownAtTheEndOfThatFrame) {
  StartRun(&failing);
  auto& collector = manager->gameObject().AddComponent<CollectInAFrame>();
  Frames(1);
  failing.reason = "the disk is full";
  collector.collect = true;
  Frames(1);
  EXPECT_EQ(manager->cashAmount, 1010);
  ASSERT_TRUE(NoticeShown());
  EXPECT_EQ(notice->text, "Progress not saved: the disk is full");
}

TEST_F(SaveNoticeTest, AReasonKnownAtStartIsShownWhenTheRunStarts) {
  // A second game on a data folder knows at once that it will not save.
  const auto folder = platform::testing::FreshTestFolder();
  platform::FileSettings first(folder, {});
  platform::FileSettings second(folder, {});
  StartRun(&second);
  EXPECT_TRUE(NoticeShown());
  EXPECT_EQ(notice->text, "Progress not saved: another game uses this data folder");
}

}  // namespace
