#include "game/core/ui_manager.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "game/core/npc_manager.h"
#include "game/fuel/oil_generator.h"
#include "platform/core/math.h"
#include "platform/scene/scene.h"
#include "platform/services/settings.h"
#include "platform/tweens/easing.h"
#include "platform/tweens/tween_pool.h"

namespace game {
namespace {

// The balance stops at the ends of what the stored key holds instead of wrapping round.
std::int32_t Saturated(std::int64_t amount) {
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(amount, std::numeric_limits<std::int32_t>::min(),
                                                            std::numeric_limits<std::int32_t>::max()));
}

}  // namespace

void UiManager::Awake() {
  instance = this;
  const platform::Settings* settings = scene().persistentSettings();
  // Having the key is tested apart from its value, so a stored balance of 0 resumes as 0 and not
  // as the first-run 1000.
  cashWasStored = settings && settings->HasKey(kCashKey);
  cashAmount = settings ? settings->GetInt(kCashKey, 0) : 0;
}

void UiManager::Start() {
  if (!cashWasStored) cashAmount = kFirstRunCash;
  cashText->text = std::to_string(cashAmount);
  platform::Settings* settings = scene().persistentSettings();
  if (!settings) return;
  // What the settings found before (another game on the folder, no folder at all), then each new
  // failure as the settings find it, most often as a frame's writes go out at its end.
  if (!settings->SaveNotices().empty()) ShowSaveNotice(settings->SaveNotices().back());
  settings->ListenForSaveNotices([self = platform::Ref<UiManager>(this)](std::string_view notice) {
    if (UiManager* manager = self.Get())
      manager->scene().Guarded(*manager, "SaveNotice", [&] { manager->ShowSaveNotice(notice); });
  });
}

void UiManager::AddCash() {
  cashAmount = Saturated(std::int64_t{cashAmount} + kBundleValue);
  ShowAndSaveCash();
}

void UiManager::DeductCash(std::int32_t other) {
  cashAmount = Saturated(std::int64_t{cashAmount} - other);
  ShowAndSaveCash();
}

void UiManager::ShowAndSaveCash() {
  cashText->text = std::to_string(cashAmount);
  // Without persistent settings the label still follows the balance, which then lasts only as long
  // as this object.
  if (platform::Settings* settings = scene().persistentSettings()) settings->SetInt(kCashKey, cashAmount);
}

void UiManager::ShowSaveNotice(std::string_view notice) {
  if (!saveNotice) return;
  saveNotice->text = std::string(notice);
  saveNotice->gameObject().SetActive(true);
  StartRoutine(HideSaveNotice(++saveNoticeShowing));
}

// A newer notice restarts the time; only the last one's wait hides it.
platform::Routine UiManager::HideSaveNotice(int which) {
  co_await platform::WaitSeconds(kSaveNoticeSeconds);
  if (which == saveNoticeShowing && saveNotice) saveNotice->gameObject().SetActive(false);
}

void UiManager::OpenUpgradePanel() {
  platform::TweenPool& tweens = scene().tweens();
  for (const platform::TweenHandle close : std::exchange(panelCloses_, {})) tweens.Kill(close);
  upgradePanel->SetActive(true);
  tweens.Scale(upgradePanel->transform(), platform::Vec3(1.0f), kPanelSeconds);
}

// Closing again while it shrinks starts a second tween; the first to end hides the panel.
void UiManager::CloseUpgradePanel() {
  platform::TweenPool& tweens = scene().tweens();
  std::erase_if(panelCloses_, [&tweens](platform::TweenHandle close) { return !tweens.IsAlive(close); });
  const platform::Ref<platform::GameObject> panel = upgradePanel;
  auto hide = [panel] {
    if (panel) panel->SetActive(false);
  };
  panelCloses_.push_back(tweens.Scale(panel->transform(), platform::Vec3(0.0f), kPanelSeconds,
                                      {.ease = platform::Ease::InBack, .onComplete = hide, .owner = this}));
}

void UiManager::HireAssistant() {
  ChargeUpgrade();
  ActivateAssistant();
}

void UiManager::HireSecondAssistant() {
  ChargeUpgrade();
  ActivateSecondAssistant();
}

void UiManager::AssistantSpeed() {
  ChargeUpgrade();
  RaiseAssistantSpeed();
}

void UiManager::AssistantCapacity() {
  ChargeUpgrade();
}

void UiManager::PlayerCapacity() {
  ChargeUpgrade();
  RaisePlayerCapacity();
}

void UiManager::ActivateAssistant() {
  NPC_Manager::instance->assistant->SetActive(true);
}

void UiManager::ActivateSecondAssistant() {
  NPC_Manager::instance->secondAssistant->SetActive(true);
}

void UiManager::RaiseAssistantSpeed() {
  NPC_Manager::instance->speed = kUpgradedAssistantSpeed;
}

void UiManager::RaisePlayerCapacity() {
  pc->carryLimit = kUpgradedCarryLimit;
  pc->totalText->text = "/" + std::to_string(pc->carryLimit);
  RefreshPump(*oilPump);
  RefreshPump(*oilPump2);
}

void UiManager::CashierSpeed() {
  ChargeUpgrade();
}

void UiManager::StackingSpeed() {
  ChargeUpgrade();
}

void UiManager::ChargeUpgrade() {
  DeductCash(kUpgradePrice);
}

// A pump still filling goes on to the new limit; a full one waits for the next pick-up there.
void UiManager::RefreshPump(platform::GameObject& pump) {
  OilGenerator& generator = pump.Require<OilGenerator>();
  generator.totalText->text = pc->totalText->text;
  generator.LoadNormalCan();
}

}  // namespace game
