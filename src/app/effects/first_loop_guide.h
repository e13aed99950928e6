// Where to go next. A new player (no balance stored when the game began) is led round the first
// loop by an arrow on the ground: oil pump, refiner, bench, petrol pump, cash pile, then the first
// buy pad and the manager's desk. Each step's arrow goes when the worker has done it; the first
// purchase ends the guide, and the settings keep that it was seen. From then on a marker at the
// screen's edge points at the next thing the player can afford, whenever that is off screen. It
// reads the scene and writes only its own presentation key.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "app/effects/site_index.h"
#include "platform/core/ref.h"
#include "platform/scene/scene.h"
#include "platform/services/settings.h"
#include "render/draw_list.h"

namespace app::effects {

class FirstLoopGuide {
 public:
  static constexpr std::string_view kDoneKey = "Shown.GuideDone";
  enum class Step { OilPump, Refiner, Bench, PetrolPump, CashPile, FirstBuy, Done };

  // `newPlayer`: the game began with no balance stored.
  FirstLoopGuide(bool newPlayer, const platform::Settings* settings);

  void AfterFrame(const platform::Scene& scene, const SiteIndex& site, platform::Settings* settings);
  void AddTo(render::DrawList& list) const;

  Step step() const { return step_; }
  // What the arrows point at this frame, or the edge marker once the guide is over.
  const std::vector<glm::vec3>& targets() const { return targets_; }

 private:
  bool StepDone() const;
  bool Purchased(const SiteIndex& site) const;
  void FindTargets(const SiteIndex& site);
  void AddGuide(render::DrawList& list) const;
  void AddEdgeMarker(render::DrawList& list) const;

  Step step_;
  std::int32_t balance_ = 0;
  std::int32_t stepBalance_ = 0;  // the balance as the step began
  bool first_ = true;
  double time_ = 0.0;
  glm::vec3 worker_{0.0f};
  std::vector<glm::vec3> targets_;
  std::vector<glm::vec3> pads_;  // scratch, kept so a frame allocates nothing
};

}  // namespace app::effects
