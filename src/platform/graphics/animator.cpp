// Parameters and the walk cycle.
#include "platform/graphics/animator.h"

#include <algorithm>
#include <cmath>

#include "platform/core/time.h"

namespace platform {

bool Animator::GetBool(std::string_view name) const {
  const auto found = parameters_.find(name);
  return found != parameters_.end() && found->second;
}

void Animator::SetBool(std::string_view name, bool value) {
  if (const auto found = parameters_.find(name); found != parameters_.end()) {
    found->second = value;
  } else {
    parameters_.emplace(name, value);
  }
}

void Animator::Update() {
  const float dt = time().deltaTime;
  const bool running = GetBool(kRunParameter);
  const float blendStep = blendSeconds > 0.0f ? dt / blendSeconds : 1.0f;
  walkWeight_ = std::clamp(walkWeight_ + (running ? blendStep : -blendStep), 0.0f, 1.0f);
  // The stride goes on while the walk fades out, so the legs come to rest instead of freezing.
  if (walkWeight_ > 0.0f && strideSeconds > 0.0f) {
    walkPhase_ = std::fmod(walkPhase_ + dt / strideSeconds, 1.0f);
  }
}

}  // namespace platform
