#include "game/progress/site_progress.h"

#include <algorithm>
#include <charconv>
#include <map>
#include <optional>

#include <fmt/format.h>

#include "game/core/game_manager.h"
#include "game/core/npc_manager.h"
#include "game/core/tags.h"
#include "game/core/ui_manager.h"
#include "game/core/unlock_manager.h"
#include "game/expansion/buy_zone.h"
#include "game/expansion/drill_site.h"
#include "platform/core/transform.h"
#include "platform/scene/scene.h"

namespace game {

using platform::GameObject;
using platform::Ref;

namespace {

constexpr std::string_view kVersionKey = "Version";
constexpr std::string_view kZonePrefix = "Zone.";
constexpr std::string_view kOpenPrefix = "Open.";
constexpr std::string_view kCollectedPrefix = "Collected.";
constexpr std::string_view kDrilledPrefix = "Drilled.";
constexpr std::string_view kStepsKey = "Steps";
constexpr std::string_view kPurchasePrefix = "Purchase.";
constexpr int kPurchaseKinds = 4;
// After the last step taken again: a zone it opened starts in the next frame, then shows its label.
constexpr int kLabelFrames = 2;

std::string Key(std::string_view name) {
  return fmt::format("{}{}", SiteProgress::kPrefix, name);
}

bool IsGone(const Ref<GameObject>& object) {
  return !object || object->isMarkedForDestroy();
}

std::optional<std::int32_t> Number(std::string_view text) {
  std::int32_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc{} || end != text.data() + text.size() || text.empty()) return std::nullopt;
  return value;
}

// Every object of the scene, active or not, parents before their children.
template <class F>
void ForEachObject(const platform::Scene& scene, F&& visit) {
  std::vector<GameObject*> pending = scene.Roots();
  std::reverse(pending.begin(), pending.end());
  while (!pending.empty()) {
    GameObject* object = pending.back();
    pending.pop_back();
    visit(*object);
    const platform::Transform& transform = object->transform();
    for (std::size_t i = transform.childCount(); i-- > 0;)
      pending.push_back(&transform.GetChild(i)->gameObject());
  }
}

}  // namespace

void SiteProgress::Clear(platform::Settings& settings) {
  settings.RemoveKeysStartingWith(kPrefix);
  settings.Remove(UiManager::kCashKey);
}

void SiteProgress::NewGame() {
  if (platform::Settings* settings = scene().persistentSettings()) Clear(*settings);
  surveyed_ = false;  // nothing more of this run is noted
  scene().RequestRestart();
}

void SiteProgress::Start() {
  Survey();
  platform::Settings* settings = scene().persistentSettings();
  if (!settings) return;
  std::string problem;
  if (!Read(*settings, problem)) SetAside(*settings, problem);
}

// Takes stock of the site as built, before anything of this run changes it.
void SiteProgress::Survey() {
  ForEachObject(scene(), [this](GameObject& object) {
    if (auto* terms = object.GetComponent<Specifications>()) {
      zones_.push_back({object, *terms, object.Path(), terms->price, terms->price, false});
    }
    if (auto* drill = object.GetComponent<DrillSpecification>())
      drillSites_.push_back({object, drill->unlockId});
    if (object.tag == tags::kCash && !object.GetComponent<Specifications>()) {
      bundles_.push_back({object, object.Path(), false});
    }
  });
  if (NPC_Manager* staff = NPC_Manager::instance.Get()) {
    sceneAssistantSpeed_ = staff->speed;
    hiredAtStart_ = {staff->assistant && staff->assistant->activeSelf(),
                     staff->secondAssistant && staff->secondAssistant->activeSelf()};
  }
  if (UiManager* ui = UiManager::instance.Get(); ui && ui->pc) scenePlayerLimit_ = ui->pc->carryLimit;
  surveyed_ = true;
}

// Takes the whole record or none of it: a record that names what this site does not have, or
// whose steps do not follow one another, is not half applied.
bool SiteProgress::Read(const platform::Settings& settings, std::string& problem) {
  std::vector<std::pair<std::string_view, std::int32_t>> record;
  for (const auto& [key, value] : settings.AllValues()) {
    if (std::string_view(key).starts_with(kPrefix))
      record.emplace_back(std::string_view(key).substr(kPrefix.size()), value);
  }
  if (record.empty()) return true;
  const auto version =
      std::find_if(record.begin(), record.end(), [](const auto& e) { return e.first == kVersionKey; });
  if (version == record.end()) {
    problem = "it has no version";
    return false;
  }
  if (version->second != kVersion) {
    problem = fmt::format("its version {} is not one this game knows", version->second);
    return false;
  }
  std::vector<Zone> zones = zones_;
  std::vector<Bundle> bundles = bundles_;
  std::vector<DrillSite> drillSites = drillSites_;
  std::map<std::int32_t, Step> steps;
  std::int32_t stepCount = 0;
  auto findZone = [&zones](std::string_view path) {
    return std::find_if(zones.begin(), zones.end(), [path](const Zone& z) { return z.key == path; });
  };
  auto claim = [&steps, &problem](std::string_view name, std::int32_t step, Step what) {
    if (step < 1 || !steps.emplace(step, what).second) {
      problem = fmt::format("\"{}\" takes step {}, which is not a step of its own", name, step);
      return false;
    }
    return true;
  };
  for (const auto& [name, value] : record) {
    if (name == kVersionKey) continue;
    if (name.starts_with(kZonePrefix)) {
      const auto zone = findZone(name.substr(kZonePrefix.size()));
      if (zone == zones.end() || value > zone->price) {
        problem = fmt::format("\"{}\" names no buy zone of this site or a price above the zone's", name);
        return false;
      }
      zone->price = value;
    } else if (name.starts_with(kOpenPrefix)) {
      const auto zone = findZone(name.substr(kOpenPrefix.size()));
      if (zone == zones.end()) {
        problem = fmt::format("\"{}\" names no buy zone of this site", name);
        return false;
      }
      zone->open = true;
      if (!claim(name, value, {Step::Kind::OpenZone, static_cast<std::size_t>(zone - zones.begin())}))
        return false;
    } else if (name.starts_with(kCollectedPrefix) && value == 1) {
      const std::string_view path = name.substr(kCollectedPrefix.size());
      const auto bundle =
          std::find_if(bundles.begin(), bundles.end(), [path](const Bundle& b) { return b.key == path; });
      if (bundle == bundles.end()) {
        problem = fmt::format("\"{}\" names no cash bundle of this site", name);
        return false;
      }
      bundle->collected = true;
    } else if (const auto id = Number(name.substr(std::min(name.size(), kDrilledPrefix.size())));
               name.starts_with(kDrilledPrefix) && id) {
      const auto site = std::find_if(drillSites.begin(), drillSites.end(),
                                     [id](const DrillSite& s) { return s.id == *id; });
      if (site == drillSites.end()) {
        problem = fmt::format("\"{}\" names no drill site of this site", name);
        return false;
      }
      site->drilled = true;
      if (!claim(name, value, {Step::Kind::Drill, static_cast<std::size_t>(site - drillSites.begin())}))
        return false;
    } else if (name == kStepsKey && value >= 0) {
      stepCount = value;
    } else if (const auto step = Number(name.substr(std::min(name.size(), kPurchasePrefix.size())));
               name.starts_with(kPurchasePrefix) && step && value >= 1 && value <= kPurchaseKinds) {
      if (!claim(name, *step, {Step::Kind::Buy, 0, static_cast<Purchase>(value)})) return false;
    } else {
      problem = fmt::format("it holds \"{}\" = {}, which this game does not know", name, value);
      return false;
    }
  }
  std::vector<Purchase> bought;
  for (const auto& [step, what] : steps) {
    if (what.kind != Step::Kind::Buy) continue;
    if (std::find(bought.begin(), bought.end(), what.purchase) != bought.end()) {
      problem = "it buys the same thing twice";
      return false;
    }
    bought.push_back(what.purchase);
  }
  if (static_cast<std::int32_t>(steps.size()) != stepCount ||
      (!steps.empty() && steps.rbegin()->first != stepCount)) {
    problem = fmt::format("its steps do not run from 1 to its count of {}", stepCount);
    return false;
  }
  zones_ = std::move(zones);
  bundles_ = std::move(bundles);
  drillSites_ = std::move(drillSites);
  purchases_ = std::move(bought);
  steps_ = stepCount;
  for (auto step = steps.rbegin(); step != steps.rend(); ++step) toReplay_.push_back(step->second);
  restoreFrames_ = static_cast<int>(toReplay_.size()) + kLabelFrames;
  RestoreCollected();
  return true;
}

void SiteProgress::SetAside(platform::Settings& settings, std::string_view problem) {
  log().Write(
      fmt::format("progress: the saved site cannot be used: {}; it is set aside under \"{}\" and "
                  "the site starts as built (the balance is kept)",
                  problem, kSetAsidePrefix));
  std::vector<std::pair<std::string, std::int32_t>> record;
  for (const auto& [key, value] : settings.AllValues()) {
    if (std::string_view(key).starts_with(kPrefix)) record.emplace_back(key.substr(kPrefix.size()), value);
  }
  settings.RemoveKeysStartingWith(kSetAsidePrefix);
  for (const auto& [name, value] : record) settings.SetInt(fmt::format("{}{}", kSetAsidePrefix, name), value);
  settings.RemoveKeysStartingWith(kPrefix);
}

// A partly paid zone keeps what is left to pay; a collected bundle is gone.
void SiteProgress::RestoreCollected() {
  for (const Zone& zone : zones_) {
    if (!zone.open && zone.terms && zone.price != zone.terms->price) zone.terms->price = zone.price;
  }
  for (const Bundle& bundle : bundles_) {
    if (bundle.collected && bundle.object) scene().Destroy(*bundle.object);
  }
}

void SiteProgress::Apply(const Step& step) {
  switch (step.kind) {
    case Step::Kind::OpenZone:
      OpenZone(zones_[step.index]);
      break;
    case Step::Kind::Drill:
      ShowDrilled(drillSites_[step.index]);
      break;
    case Step::Kind::Buy:
      ApplyPurchase(step.purchase);
      break;
  }
}

// What the buy routine leaves behind when a zone is paid off.
void SiteProgress::OpenZone(const Zone& zone) {
  if (!zone.terms) return;
  if (zone.terms->nextToUnlock) zone.terms->nextToUnlock->SetActive(true);
  const UnlockManager* unlocks = UnlockManager::instance.Get();
  const std::int32_t id = zone.terms->currentId;
  if (unlocks && id >= 0 && static_cast<std::size_t>(id) < unlocks->unlockObjects.size()) {
    if (GameObject* unlocked = unlocks->unlockObjects[static_cast<std::size_t>(id)].Get())
      unlocked->SetActive(true);
  }
  if (zone.object) scene().Destroy(*zone.object);
}

// What a finished drill leaves behind: the pad gone, the oil flowing, and for the first site the
// next plots outlined in place of its marking.
void SiteProgress::ShowDrilled(const DrillSite& site) {
  if (site.zone) scene().Destroy(*site.zone);
  if (GameManager* game = GameManager::instance.Get()) {
    if (GameObject* flow = SitePart(game->flowParticle, site.id).Get()) flow->SetActive(true);
  }
  UnlockManager* unlocks = UnlockManager::instance.Get();
  if (unlocks && site.id == 0) {
    if (unlocks->dottedAreas) unlocks->dottedAreas->SetActive(true);
    if (unlocks->drillAreas) unlocks->drillAreas->SetActive(false);
  }
}

// One step a frame. A partly paid zone shows its plain remainder, as it did once paying began; a
// zone's own start makes its fresh label, so the label is set again while the zones the steps
// open come alive.
void SiteProgress::Update() {
  if (!surveyed_ || restoreFrames_ == 0) return;
  --restoreFrames_;
  if (!toReplay_.empty()) {
    Apply(toReplay_.back());
    toReplay_.pop_back();
  }
  for (const Zone& zone : zones_) {
    if (zone.open || zone.price == zone.scenePrice || !zone.terms || !zone.terms->priceText) continue;
    zone.terms->priceText->text = std::to_string(zone.terms->price);
  }
}

void SiteProgress::ApplyPurchase(Purchase purchase) {
  UiManager* ui = UiManager::instance.Get();
  if (!ui) return;
  switch (purchase) {
    case Purchase::HireAssistant:
      ui->ActivateAssistant();
      break;
    case Purchase::HireSecondAssistant:
      ui->ActivateSecondAssistant();
      break;
    case Purchase::AssistantSpeed:
      ui->RaiseAssistantSpeed();
      break;
    case Purchase::PlayerCapacity:
      ui->RaisePlayerCapacity();
      break;
  }
}

void SiteProgress::LateUpdate() {
  if (surveyed_ && restoreFrames_ == 0) NoteChanges();
}

void SiteProgress::NoteChanges() {
  for (Zone& zone : zones_) {
    if (zone.open) continue;
    if (IsGone(zone.object)) {
      zone.open = true;
      NoteStep(fmt::format("{}{}", kOpenPrefix, zone.key), 0);
    } else if (zone.terms && zone.terms->price != zone.price) {
      zone.price = zone.terms->price;
      Save(fmt::format("{}{}", kZonePrefix, zone.key), zone.price);
    }
  }
  for (Bundle& bundle : bundles_) {
    if (bundle.collected || !IsGone(bundle.object)) continue;
    bundle.collected = true;
    Save(fmt::format("{}{}", kCollectedPrefix, bundle.key), 1);
  }
  // A site counts as drilled once its rig has been worked and put away and the worker is back.
  GameManager* game = GameManager::instance.Get();
  UnlockManager* unlocks = UnlockManager::instance.Get();
  for (DrillSite& site : drillSites_) {
    if (site.drilled || !game || !unlocks || !IsGone(site.zone)) continue;
    const GameObject* rig = SitePart(unlocks->drillComponents, site.id).Get();
    if (!rig) continue;
    if (rig->activeSelf()) {
      site.rigSeen = true;
    } else if (site.rigSeen && game->mainPlayer && game->mainPlayer->activeSelf()) {
      site.drilled = true;
      NoteStep(fmt::format("{}{}", kDrilledPrefix, site.id), 0);
    }
  }
  for (int kind = 1; kind <= kPurchaseKinds; ++kind) {
    const auto purchase = static_cast<Purchase>(kind);
    if (std::find(purchases_.begin(), purchases_.end(), purchase) == purchases_.end() && IsBought(purchase)) {
      purchases_.push_back(purchase);
      NoteStep(kPurchasePrefix, static_cast<std::int32_t>(purchase));
    }
  }
}

bool SiteProgress::IsBought(Purchase purchase) const {
  const NPC_Manager* staff = NPC_Manager::instance.Get();
  const UiManager* ui = UiManager::instance.Get();
  switch (purchase) {
    case Purchase::HireAssistant:
      return staff && !hiredAtStart_[0] && staff->assistant && staff->assistant->activeSelf();
    case Purchase::HireSecondAssistant:
      return staff && !hiredAtStart_[1] && staff->secondAssistant && staff->secondAssistant->activeSelf();
    case Purchase::AssistantSpeed:
      return staff && staff->speed != sceneAssistantSpeed_;
    case Purchase::PlayerCapacity:
      return ui && ui->pc && ui->pc->carryLimit != scenePlayerLimit_;
  }
  return false;
}

// A zone or site is kept under its own name with the step's number; a purchase under the step's
// number with what was bought.
void SiteProgress::NoteStep(std::string_view name, std::int32_t purchase) {
  ++steps_;
  if (purchase == 0) {
    Save(name, steps_);
  } else {
    Save(fmt::format("{}{}", name, steps_), purchase);
  }
  Save(kStepsKey, steps_);
}

void SiteProgress::Save(std::string_view name, std::int32_t value) {
  platform::Settings* settings = scene().persistentSettings();
  if (!settings) return;
  settings->SetInt(Key(kVersionKey), kVersion);
  settings->SetInt(Key(name), value);
}

ProgressCounts SiteProgress::Counts() const {
  ProgressCounts counts;
  for (const Zone& zone : zones_) counts.zonesOpen += zone.open || IsGone(zone.object) ? 1 : 0;
  for (const DrillSite& site : drillSites_) counts.drilled += site.drilled ? 1 : 0;
  for (const Purchase purchase : purchases_) {
    const bool hire = purchase == Purchase::HireAssistant || purchase == Purchase::HireSecondAssistant;
    (hire ? counts.hired : counts.upgrades) += 1;
  }
  return counts;
}

}  // namespace game
