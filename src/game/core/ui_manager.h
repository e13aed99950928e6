// The manager of the screen: the cash balance with its label and its stored copy, and the
// references the upgrade panel and the drill bar use. The upgrade buttons come with the panel.
#pragma once

#include <cstdint>
#include <string_view>

#include "game/player/player_controller.h"
#include "platform/component.h"
#include "platform/game_object.h"
#include "platform/ref.h"
#include "platform/ui_element.h"
#include "platform/ui_graphics.h"

namespace game {

class UiManager : public platform::Behaviour<UiManager> {
 public:
  static constexpr std::string_view kTypeName = "UiManager";
  static inline platform::Ref<UiManager> instance;

  static constexpr std::string_view kCashKey = "CashAmount";
  // What a first run starts with, before anything was ever stored.
  static constexpr std::int32_t kFirstRunCash = 1000;
  static constexpr std::int32_t kBundleValue = 10;

  platform::Ref<platform::Text> cashText;
  std::int32_t cashAmount = 0;
  platform::Ref<platform::GameObject> upgradePanel;
  platform::Ref<PlayerController> pc;
  platform::Ref<platform::UiElement> arrow;
  platform::Ref<platform::GameObject> bar;
  platform::Ref<platform::GameObject> oilPump;
  platform::Ref<platform::GameObject> oilPump2;

  template <class V>
  void Fields(V& v) {
    v("cashText", cashText);
    v("upgradePanel", upgradePanel);
    v("pc", pc);
    v("arrow", arrow);
    v("bar", bar);
    v("oilPump", oilPump);
    v("oilPump2", oilPump2);
  }
  template <class V>
  static void Operations(V& v) {
    v("AddCash", &UiManager::AddCash);
  }

  void Awake() override;
  void Start() override;

  void AddCash();
  void DeductCash(std::int32_t other);

 private:
  void ShowAndSaveCash();

  // Whether creation found a stored balance: a run goes on from it, a first run starts afresh.
  bool cashWasStored = false;
};

}  // namespace game
