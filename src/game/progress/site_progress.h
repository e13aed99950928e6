// What the player has made of the site, kept between runs: each buy zone's remaining price, the
// steps that changed the site (a zone opened, a hire or upgrade bought, a site drilled) in the
// order they were taken, and the bundles that lay on the site at the start and have been collected.
//
// The record lives next to the balance in the persistent settings, under keys that start with
// "SiteProgress.". It is written in the frame of each change, and the host writes a frame's
// changes in one go, so a payment and what it bought are stored together or not at all.
//
// At start the site is brought back to the record through the effects that buying, hiring, an
// upgrade and a drill have (nothing is charged, nothing waits for a tween), one step a frame in
// the order they were taken: a pump opened after the carry upgrade fills to the new limit, one
// opened before it keeps the old one, as in the run that took them. A record that cannot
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
  // One change of the site, by where it is kept: a zone or drill site (by index), or a purchase.
  struct Step {
    enum class Kind { OpenZone, Drill, Buy } kind = Kind::Buy;
    std::size_t index = 0;
    Purchase purchase = Purchase::HireAssistant;
  };

  void Survey();
  bool Read(const platform::Settings& settings, std::string& problem);
  void SetAside(platform::Settings& settings, std::string_view problem);
  void RestoreCollected();
  void Apply(const Step& step);
  void OpenZone(const Zone& zone);
  void ShowDrilled(const DrillSite& site);
  void ApplyPurchase(Purchase purchase);
  void NoteChanges();
  void NoteStep(std::string_view name, std::int32_t value);
  bool IsBought(Purchase purchase) const;
  void Save(std::string_view key, std::int32_t value);

  std::vector<Zone> zones_;
  std::vector<Bundle> bundles_;
  std::vector<DrillSite> drillSites_;
  std::vector<Purchase> purchases_;
  int steps_ = 0;
  // Frames of the start still given to taking the record's steps again; nothing is noted meanwhile.
  int restoreFrames_ = 0;
  // Steps still to be taken again at start, one a frame, last first, so that each meets the
  // starts of what the step before it opened, as it did in play.
  std::vector<Step> toReplay_;
  float sceneAssistantSpeed_ = 0.0f;
  std::array<bool, 2> hiredAtStart_{};
  std::int32_t scenePlayerLimit_ = 0;
  bool surveyed_ = false;
};

}  // namespace game
