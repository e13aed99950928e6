#include "game/core/ui_manager.h"

#include <string>

#include "platform/scene.h"
#include "platform/settings.h"

namespace game {

void UiManager::Awake() {
  instance = this;
  const platform::Settings* settings = scene().persistentSettings();
  cashWasStored = settings && settings->HasKey(kCashKey);
  cashAmount = settings ? settings->GetInt(kCashKey, 0) : 0;
}

void UiManager::Start() {
  if (!cashWasStored) cashAmount = kFirstRunCash;
  cashText->text = std::to_string(cashAmount);
}

void UiManager::AddCash() {
  cashAmount += kBundleValue;
  ShowAndSaveCash();
}

void UiManager::DeductCash(std::int32_t other) {
  cashAmount -= other;
  ShowAndSaveCash();
}

void UiManager::ShowAndSaveCash() {
  cashText->text = std::to_string(cashAmount);
  if (platform::Settings* settings = scene().persistentSettings()) settings->SetInt(kCashKey, cashAmount);
}

}  // namespace game
