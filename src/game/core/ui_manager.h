// The manager of the screen: the cash balance with its label and its stored copy, the upgrade
// panel with the operations its buttons call, and the references the drill bar uses.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "game/player/player_controller.h"
#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/ref.h"
#include "platform/routines/routine.h"
#include "platform/tweens/tween_pool.h"
#include "platform/ui/ui_element.h"
#include "platform/ui/ui_graphics.h"

namespace game {

class UiManager : public platform::Behaviour<UiManager> {
 public:
  static constexpr std::string_view kTypeName = "UiManager";
  static inline platform::Ref<UiManager> instance;

  static constexpr std::string_view kCashKey = "CashAmount";
  // What a first run starts with, before anything was ever stored.
  static constexpr std::int32_t kFirstRunCash = 1000;
  static constexpr std::int32_t kBundleValue = 10;
  // Every upgrade costs the same, bought as often as the player likes, even without the money.
  static constexpr std::int32_t kUpgradePrice = 100;
  static constexpr std::int32_t kUpgradedCarryLimit = 10;
  static constexpr float kUpgradedAssistantSpeed = 3.0f;
  static constexpr float kPanelSeconds = 0.3f;
  static constexpr float kSaveNoticeSeconds = 4.0f;

  platform::Ref<platform::Text> cashText;
  std::int32_t cashAmount = 0;
  platform::Ref<platform::GameObject> upgradePanel;
  platform::Ref<PlayerController> pc;
  platform::Ref<platform::UiElement> arrow;
  platform::Ref<platform::GameObject> bar;
  platform::Ref<platform::GameObject> oilPump;
  platform::Ref<platform::GameObject> oilPump2;
  // Shown for a while, with its object, when saving the balance fails for a reason not shown before.
  platform::Ref<platform::Text> saveNotice;

  template <class V>
  void Fields(V& v) {
    v("cashText", cashText);
    v("upgradePanel", upgradePanel);
    v("pc", pc);
    v("arrow", arrow);
    v("bar", bar);
    v("oilPump", oilPump);
    v("oilPump2", oilPump2);
    v("saveNotice", saveNotice);
  }
  template <class V>
  static void Operations(V& v) {
    v("AddCash", &UiManager::AddCash);
    v("HireAssistant", &UiManager::HireAssistant);
    v("HireSecondAssistant", &UiManager::HireSecondAssistant);
    v("AssistantSpeed", &UiManager::AssistantSpeed);
    v("AssistantCapacity", &UiManager::AssistantCapacity);
    v("PlayerCapacity", &UiManager::PlayerCapacity);
    v("CashierSpeed", &UiManager::CashierSpeed);
    v("StackingSpeed", &UiManager::StackingSpeed);
    v("CloseUpgradePanel", &UiManager::CloseUpgradePanel);
  }

  void Awake() override;
  void Start() override;

  void AddCash();
  void DeductCash(std::int32_t other);

  // The panel grows open from wherever its scale is, and shrinks away before it goes. The last
  // request wins: opening while a close is still shrinking the panel cancels that close.
  void OpenUpgradePanel();
  void CloseUpgradePanel();

  // The panel's buttons: each takes the price, then does its part.
  void HireAssistant();
  void HireSecondAssistant();
  // Reaches only assistants hired afterwards: each takes its speed once, when it starts.
  void AssistantSpeed();
  void AssistantCapacity();
  // The worker's limit is also what the oil pumps fill to, so their labels and runs follow it.
  void PlayerCapacity();
  void CashierSpeed();
  void StackingSpeed();

  // What the buttons that change the site do, without their price: a site brought back to where
  // the player left it goes through these.
  void ActivateAssistant();
  void ActivateSecondAssistant();
  void RaiseAssistantSpeed();
  void RaisePlayerCapacity();

 private:
  void ShowAndSaveCash();
  void ShowSaveNotice(std::string_view notice);
  platform::Routine HideSaveNotice(int which);
  void ChargeUpgrade();
  void RefreshPump(platform::GameObject& pump);

  // The close tweens still shrinking the panel; each hides it when it ends.
  std::vector<platform::TweenHandle> panelCloses_;
  // Whether creation found a stored balance: a run goes on from it, a first run starts afresh.
  bool cashWasStored = false;
  int saveNoticeShowing = 0;
};

}  // namespace game
