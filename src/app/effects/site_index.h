// The places the effects and the guide look at, looked at again every few frames rather than every
// frame, and found again by a walk over the scene only when its structure stamp says that something
// came, went or switched on or off: the walk costs more than all the effects together. Buy zones
// are kept by handle, so their prices are read fresh each frame and a zone gone shows at once; a
// new zone is found within kRefindFrames, well inside the wait before it can take any money. Each
// frame it also tells which zones took a step of money and which were paid off and went.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "app/refind_pacer.h"
#include "platform/core/ref.h"
#include "platform/physics/collider.h"
#include "platform/scene/scene.h"

namespace game {
class Specifications;
}

namespace app::effects {

// A zone still there to be paid: not gone, not going at the end of this frame, not switched off.
bool IsLive(const game::Specifications* zone);

class SiteIndex {
 public:
  static constexpr int kRefindFrames = 15;

  SiteIndex();

  struct PaidStep {
    glm::vec3 at;
    std::int32_t amount;
  };

  void AfterFrame(const platform::Scene& scene);

  const std::vector<platform::Ref<game::Specifications>>& zones() const { return zones_; }
  // This frame's steps paid into zones, and where the zones paid off and gone stood.
  const std::vector<PaidStep>& paidSteps() const { return paidSteps_; }
  const std::vector<glm::vec3>& bought() const { return bought_; }
  // Where the live zones bearing one of the tags the guide points at stand.
  const std::vector<glm::vec3>& PlacesTagged(std::string_view tag) const;

 private:
  struct Tagged {
    std::string_view tag;
    std::vector<platform::Ref<platform::Collider>> colliders;
    std::vector<glm::vec3> places;
  };
  struct ZoneSeen {
    platform::Ref<game::Specifications> zone;
    std::int32_t price = 0;
    glm::vec3 at{0.0f};
  };
  void Refind(const platform::Scene& scene);
  void Find(const platform::Scene& scene);
  void SeeZones();

  RefindPacer pacer_{kRefindFrames};
  std::vector<platform::Ref<game::Specifications>> zones_;
  std::vector<ZoneSeen> seen_;
  std::vector<ZoneSeen> scratch_;
  std::vector<PaidStep> paidSteps_;
  std::vector<glm::vec3> bought_;
  std::vector<Tagged> tagged_;
};

}  // namespace app::effects
