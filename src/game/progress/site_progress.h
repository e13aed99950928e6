// What the player has made of the site, kept between runs: each buy zone's remaining price and
// whether it is open, the hires and upgrades bought (in the order they were bought), the drill
// sites drilled, and the bundles that lay on the site at the start and have been collected.
//
// The record lives next to the balance in the persistent settings, under keys that start with
// "SiteProgress.". It is written in the frame of each change, and the host writes a frame's
// changes in one go, so a payment and what it bought are stored together or not at all.
//
// At start the site is brought back to the record through the effects that buying, hiring, an
// upgrade and a drill have (nothing is charged, nothing waits for a tween). A record that cannot
// be used is reported once, set aside under "SiteProgressSetAside." and the site starts as built.
// A scene without this component keeps nothing but the balance.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/ref.h"
#include "platform/services/settings.h"

namespace game {

class Specifications;

// What the upgrade panel can buy that changes the site; the buttons that only take the price
// leave nothing to keep.
enum class Purchase : std::int32_t { HireAssistant = 1, HireSecondAssistant, AssistantSpeed, PlayerCapacity };

struct ProgressCounts {
  int zonesOpen = 0;
  int hired = 0;
  int upgrades = 0;
  int drilled = 0;
};

class SiteProgress : public platform::Behaviour<SiteProgress> {
 public:
  static constexpr std::string_view kTypeName = "SiteProgress";
  static inline platform::Ref<SiteProgress> instance;

  static constexpr std::string_view kPrefix = "SiteProgress.";
  static constexpr std::string_view kSetAsidePrefix = "SiteProgressSetAside.";
  static constexpr std::int32_t kVersion = 1;

  template <class V>
  void Fields(V&) {}
  template <class V>
  static void Operations(V& v) {
    v("NewGame", &SiteProgress::NewGame);
  }

  // Forgets the record and the balance, and asks for the site to start again as built.
  void NewGame();
  // Forgets the record and the balance in `settings` (the command line's --new-game).
  static void Clear(platform::Settings& settings);

  ProgressCounts Counts() const;

  void Awake() override { instance = this; }
  void Start() override;
  void Update() override;
  void LateUpdate() override;

 private:
  struct Zone {
    platform::Ref<platform::GameObject> object;
    platform::Ref<Specifications> terms;
    std::string key;  // the zone's path
    std::int32_t scenePrice = 0;
    std::int32_t price = 0;
    bool open = false;
  };
  struct Bundle {
    platform::Ref<platform::GameObject> object;
    std::string key;  // the bundle's path
    bool collected = false;
  };
  struct DrillSite {
    platform::Ref<platform::GameObject> zone;
    std::int32_t id = 0;
    bool rigSeen = false;
    bool drilled = false;
  };

  void Survey();
  bool Read(const platform::Settings& settings, std::string& problem);
  void SetAside(platform::Settings& settings, std::string_view problem);
  void RestoreSite();
  void ApplyPurchase(Purchase purchase);
  void NoteChanges();
  void NotePurchase(Purchase purchase);
  bool IsBought(Purchase purchase) const;
  void Save(std::string_view key, std::int32_t value);

  std::vector<Zone> zones_;
  std::vector<Bundle> bundles_;
  std::vector<DrillSite> drillSites_;
  std::vector<Purchase> purchases_;
  // Purchases still to be made again at start, one a frame, so that a hire and a later speed
  // upgrade meet each other in the order they were bought.
  std::vector<Purchase> toReplay_;
  float sceneAssistantSpeed_ = 0.0f;
  std::array<bool, 2> hiredAtStart_{};
  std::int32_t scenePlayerLimit_ = 0;
  bool surveyed_ = false;
};

}  // namespace game
