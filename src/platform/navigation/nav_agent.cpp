// Plans an agent's path on its surface's grid and walks it, one frame at a time.
#include "platform/navigation/nav_agent.h"
#include "platform/core/portable_math.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>
#include <glm/geometric.hpp>

#include "platform/core/finite.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/navigation/nav_surface.h"
#include "platform/scene/scene.h"

namespace platform {
namespace {

// A new destination closer than this to the old one is the same destination.
constexpr float kSameDestination = 1e-3f;
// Something else moving the object by more than this (or the agent's radius, if larger) makes the
// agent plan again; less is rounding, or a nudge it walks off.
constexpr float kMovedAway = 0.1f;

bool IsSize(float value) {
  return std::isfinite(value) && value >= 0.0f;
}

}  // namespace

void NavAgent::SetDestination(const Vec3& destination) {
  if (!IsFinite(destination)) {
    log().WriteOnce(
        fmt::format("NavAgent on {}: destination ({}, {}, {}) is not a finite position; kept the old one",
                    gameObject().name, destination.x, destination.y, destination.z));
    return;
  }
  if (hasDestination_ && hasPath() && glm::distance(destination, destination_) < kSameDestination) return;
  destination_ = destination;
  hasDestination_ = true;
  Plan();
}

void NavAgent::ResetPath() {
  path_.clear();
  next_ = 0;
  currentSpeed_ = 0.0f;
  status_ = NavPathStatus::kNoPath;
}

Vec2 NavAgent::GroundPosition() const {
  const Vec3 position = transform().position();
  return {position.x, position.z};
}

void NavAgent::Plan() {
  const Vec2 from = GroundPosition();
  const Vec2 to{destination_.x, destination_.z};
  placed_ = from;
  next_ = 1;
  if (!IsSize(radius)) {
    log().WriteOnce(
        fmt::format("NavAgent on {}: radius {} is not a size; planning with 0", gameObject().name, radius));
  }
  if (!surface_) surface_ = NavSurface::Find(scene());
  NavGrid* grid = surface_ ? &surface_->GridFor(IsSize(radius) ? radius : 0.0f) : nullptr;
  if (!grid || !grid->Valid()) {
    log().WriteOnce(fmt::format("NavAgent on {}: no usable NavSurface in the scene; walking straight",
                                gameObject().name));
    path_.assign({from, to});
    status_ = NavPathStatus::kComplete;
    return;
  }
  status_ = grid->FindPath(from, to, path_);
  if (status_ == NavPathStatus::kNoPath) {
    log().WriteOnce(
        fmt::format("NavAgent on {}: no free ground to walk on; standing still", gameObject().name));
  }
}

float NavAgent::remainingDistance() const {
  if (next_ >= path_.size()) return 0.0f;
  float remaining = glm::distance(GroundPosition(), path_[next_]);
  for (std::size_t i = next_ + 1; i < path_.size(); ++i) remaining += glm::distance(path_[i - 1], path_[i]);
  return remaining;
}

void NavAgent::Update() {
  if (!hasPath()) return;
  if (glm::distance(GroundPosition(), placed_) > std::max(IsSize(radius) ? radius : 0.0f, kMovedAway)) Plan();
  const float dt = time().deltaTime;
  const float left = remainingDistance() - (IsSize(stoppingDistance) ? stoppingDistance : 0.0f);
  const float top = IsSize(speed) ? speed : 0.0f;
  if (!(left > 0.0f) || !(top > 0.0f)) {
    currentSpeed_ = 0.0f;
    return;
  }
  if (std::isfinite(acceleration) && acceleration > 0.0f) {
    // Brake in time to stop where the walk ends, never faster than the top speed.
    currentSpeed_ = std::min({currentSpeed_ + acceleration * dt, top, std::sqrt(2.0f * acceleration * left)});
  } else {
    currentSpeed_ = top;
  }
  Walk(std::min(currentSpeed_ * dt, left));
}

void NavAgent::Walk(float distance) {
  Vec2 position = GroundPosition();
  Vec2 heading{0.0f};
  while (distance > 0.0f && next_ < path_.size()) {
    const Vec2 toCorner = path_[next_] - position;
    const float gap = glm::length(toCorner);
    if (gap > 0.0f) heading = toCorner / gap;
    if (gap > distance) {
      position += heading * distance;
      break;
    }
    position = path_[next_];
    distance -= gap;
    if (next_ + 1 == path_.size()) break;  // the end of the path
    ++next_;
  }
  const float height = transform().position().y;
  transform().SetPosition({position.x, height, position.y});
  placed_ = position;
  if (heading != Vec2(0.0f)) TurnTowards(heading, time().deltaTime);
}

void NavAgent::TurnTowards(const Vec2& heading, float dt) {
  if (!(angularSpeed > 0.0f)) return;
  const Quat from = transform().rotation();
  const Quat to = LookRotation({heading.x, 0.0f, heading.y});
  const float angle = glm::degrees(2.0f * portable::Acos(std::min(std::abs(glm::dot(from, to)), 1.0f)));
  transform().SetRotation(angle > 0.0f ? SlerpClamped(from, to, angularSpeed * dt / angle) : to);
}

}  // namespace platform
