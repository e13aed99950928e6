#include "app/effects/first_loop_guide.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "app/effects/effect_shapes.h"
#include "game/core/game_manager.h"
#include "game/core/tags.h"
#include "game/core/ui_manager.h"
#include "game/expansion/buy_zone.h"
#include "game/player/player_controller.h"
#include "platform/core/transform.h"

namespace app::effects {
namespace {

using Step = FirstLoopGuide::Step;

constexpr glm::vec4 kGuideColour{1.0f, 0.72f, 0.1f, 0.9f};
// Closer than this the ring at the target says enough; the arrow would stand on it.
constexpr float kArrowRange = 2.5f;

std::string_view TagOf(Step step) {
  switch (step) {
    case Step::OilPump:
      return game::tags::kPickNormalCans;
    case Step::Refiner:
      return game::tags::kRefiner;
    case Step::Bench:
      return game::tags::kPickCansRefiner;
    case Step::PetrolPump:
      return game::tags::kPetrolStation;
    default:
      return {};
  }
}

std::optional<glm::vec3> Nearest(const std::vector<glm::vec3>& places, glm::vec3 from) {
  if (places.empty()) return std::nullopt;
  return *std::min_element(places.begin(), places.end(), [&](glm::vec3 a, glm::vec3 b) {
    return glm::distance(a, from) < glm::distance(b, from);
  });
}

}  // namespace

FirstLoopGuide::FirstLoopGuide(bool newPlayer, const platform::Settings* settings)
    : step_(newPlayer && !(settings && settings->GetInt(kDoneKey, 0) != 0) ? Step::OilPump : Step::Done) {}

void FirstLoopGuide::AfterFrame(const platform::Scene& scene, const SiteIndex& site,
                                platform::Settings* settings) {
  time_ = scene.time().time;
  const game::UiManager* ui = game::UiManager::instance.Get();
  const game::PlayerController* worker = ui ? ui->pc.Get() : nullptr;
  if (!worker) return;
  worker_ = worker->transform().position();
  if (first_) balance_ = stepBalance_ = ui->cashAmount;
  // A purchase ends the guide at whatever step it comes.
  const bool purchased = Purchased(site);
  while (step_ != Step::Done && (purchased || StepDone())) {
    step_ = purchased ? Step::Done : static_cast<Step>(static_cast<int>(step_) + 1);
    stepBalance_ = ui->cashAmount;
    if (step_ == Step::Done && settings) settings->SetInt(kDoneKey, 1);
  }
  balance_ = ui->cashAmount;
  first_ = false;
  // While the worker is away at the drill, the drill's camera is drawn and there is nowhere to go.
  if (worker->gameObject().activeInHierarchy())
    FindTargets(site);
  else
    targets_.clear();
}

bool FirstLoopGuide::StepDone() const {
  const game::PlayerController& worker = *game::UiManager::instance->pc;
  switch (step_) {
    case Step::OilPump:
      return !worker.stackedNormalCans.empty();
    case Step::Refiner:
      return worker.stackedNormalCans.empty();
    case Step::Bench:
      return !worker.stackedRefinedCans.empty();
    case Step::PetrolPump:
      return worker.stackedRefinedCans.empty();
    case Step::CashPile:
      return game::UiManager::instance->cashAmount > stepBalance_;
    case Step::FirstBuy:
    case Step::Done:
      break;
  }
  return false;
}

// A zone paid off and gone, or money spent with no zone's price falling: an upgrade at the desk.
bool FirstLoopGuide::Purchased(const SiteIndex& site) const {
  const bool upgraded =
      !first_ && site.paidSteps().empty() && game::UiManager::instance->cashAmount < balance_;
  return !site.bought().empty() || upgraded;
}

// During the guide: the step's nearest place (at the last step the nearest pad and the desk).
// After it: the next thing the player can afford, pads first, then a drill site, then the desk.
void FirstLoopGuide::FindTargets(const SiteIndex& site) {
  targets_.clear();
  const std::int32_t balance = game::UiManager::instance->cashAmount;
  std::vector<glm::vec3>& pads = pads_;
  pads.clear();
  for (const platform::Ref<game::Specifications>& handle : site.zones()) {
    const game::Specifications* zone = handle.Get();
    if (IsLive(zone) && (step_ == Step::FirstBuy || (zone->price > 0 && zone->price <= balance)))
      pads.push_back(zone->transform().position());
  }
  std::optional<glm::vec3> target;
  switch (step_) {
    case Step::CashPile:
      if (const game::GameManager* manager = game::GameManager::instance.Get(); manager && manager->cashPos)
        target = manager->cashPos->position();
      break;
    case Step::FirstBuy:
      target = Nearest(pads, worker_);
      if (auto desk = Nearest(site.PlacesTagged(game::tags::kManager), worker_)) targets_.push_back(*desk);
      break;
    case Step::Done:
      target = Nearest(pads, worker_);
      if (!target) target = Nearest(site.PlacesTagged(game::tags::kDrillArea), worker_);
      if (!target && balance >= game::UiManager::kUpgradePrice)
        target = Nearest(site.PlacesTagged(game::tags::kManager), worker_);
      break;
    default:
      target = Nearest(site.PlacesTagged(TagOf(step_)), worker_);
  }
  if (target) targets_.insert(targets_.begin(), *target);
}

void FirstLoopGuide::AddTo(render::DrawList& list) const {
  if (step_ == Step::Done) {
    AddEdgeMarker(list);
  } else {
    AddGuide(list);
  }
}

// An arrow a little ahead of the worker, nudging towards the first target, and a pulsing ring on
// each target.
void FirstLoopGuide::AddGuide(render::DrawList& list) const {
  const float beat = 0.5f + 0.5f * static_cast<float>(std::sin(time_ * 6.0));
  for (std::size_t i = 0; i < targets_.size(); ++i) {
    const glm::vec3 target(targets_[i].x, 0.0f, targets_[i].z);
    AddRing(list, target, 2.2f + 0.4f * beat, kGuideColour);
    const glm::vec3 feet(worker_.x, 0.0f, worker_.z);
    const glm::vec3 way = target - feet;
    if (i == 0 && glm::length(way) > kArrowRange) {
      const glm::vec3 along = glm::normalize(way);
      AddGroundArrow(list, feet + along * (1.8f + 0.4f * beat), along, 1.3f, kGuideColour);
    }
  }
}

// A dot on the screen's edge where the line from the middle to the target leaves it, with a
// smaller one on its outer side pointing the way.
void FirstLoopGuide::AddEdgeMarker(render::DrawList& list) const {
  if (targets_.empty()) return;
  const glm::vec2 screen(list.camera.viewport);
  const float unit = std::min(screen.x, screen.y) / 720.0f;
  const float margin = 34.0f * unit;
  const glm::vec4 clip = list.camera.ViewProjection() * glm::vec4(targets_.front(), 1.0f);
  glm::vec2 ndc = glm::vec2(clip) / std::abs(clip.w);
  if (clip.w > 0.0f && std::abs(ndc.x) < 1.0f && std::abs(ndc.y) < 1.0f) return;  // in sight
  if (clip.w <= 0.0f) ndc = -ndc;  // behind the camera the picture is mirrored
  const glm::vec2 half = 0.5f * screen - glm::vec2(margin);
  glm::vec2 way(ndc.x * 0.5f * screen.x, -ndc.y * 0.5f * screen.y);
  if (glm::length(way) < 1e-3f) way = {0.0f, 1.0f};
  const float reach =
      std::min(half.x / std::max(std::abs(way.x), 1e-3f), half.y / std::max(std::abs(way.y), 1e-3f));
  const glm::vec2 at = 0.5f * screen + way * reach;
  const glm::vec2 pointing = glm::normalize(way);
  AddDot(list, at, 30.0f * unit, {0.1f, 0.1f, 0.1f, 0.55f});
  AddDot(list, at, 22.0f * unit, kGuideColour);
  AddDot(list, at + pointing * 19.0f * unit, 11.0f * unit, kGuideColour);
}

}  // namespace app::effects
