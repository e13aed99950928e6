// Builds a follower's path from its points and moves the object along it each frame.
#include "platform/navigation/path_follower.h"

#include <cmath>

#include <fmt/format.h>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/same_bits.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"

namespace platform {

std::vector<Vec3> PathFollower::PointPositions() const {
  if (points.empty()) return positions;
  std::vector<Vec3> where;
  for (const Ref<Transform>& point : points)
    if (const Transform* found = point.Get()) where.push_back(found->position());
  return where;
}

std::vector<std::string> PathFollower::LoadProblems() const {
  std::string problem = SplinePath::LimitProblem(PointPositions(), closed);
  if (problem.empty()) return {};
  return {std::move(problem)};
}

void PathFollower::Rebuild() {
  for (std::size_t i = 0; i < points.size(); ++i) {
    if (!points[i])
      log().WriteOnce(fmt::format("PathFollower on {}: point {} is missing; left out", gameObject().name, i));
  }
  path_ = SplinePath(PointPositions(), closed);
  cursor_ = {};
  placedStamp_ = 0;
  if (!path_.Valid()) {
    log().WriteOnce(fmt::format("PathFollower on {}: {}; standing still", gameObject().name, path_.Error()));
    return;
  }
  distance_ = path_.NearestDistance(transform().position());
  Place();
}

void PathFollower::SetDistance(float distance) {
  distance_ = distance;
  if (path_.Valid()) Place();
}

void PathFollower::Update() {
  if (!path_.Valid() || !std::isfinite(speed)) return;
  distance_ += speed * time().deltaTime;
  Place();
}

void PathFollower::Place() {
  const float length = path_.Length();
  if ((closed || !stopAtEnd) && !(distance_ >= 0.0f && distance_ < length)) {
    // Round the loop, or over again from the start; kept within one length so it never loses
    // precision however long the game runs.
    distance_ = std::fmod(distance_, length);
    if (distance_ < 0.0f) distance_ += length;
  }
  distance_ = path_.Wrap(distance_);
  Transform& placed = transform();
  if (distance_ == placedAt_ && rotationOffset == offsetFrom_ && placed.poseStamp() == placedStamp_) return;
  // Rotations are made again only when what they are made from changes.
  if (rotationOffset != offsetFrom_) {
    offsetFrom_ = rotationOffset;
    offset_ = EulerToQuat(rotationOffset);
    facingFrom_ = Vec3(std::numeric_limits<float>::quiet_NaN());
  }
  const SplinePath::Pose pose = path_.PoseAt(distance_, cursor_);
  if (pose.tangent != facingFrom_) {
    facingFrom_ = pose.tangent;
    facing_ = LookRotation(pose.tangent) * offset_;
    turned_ = false;
  }
  placed.SetPosition(pose.position);
  // A root's rotation is the facing alone: along a straight stretch it is already what setting
  // the facing again would give, unless something else has turned the object meanwhile.
  if (!turned_ || placed.parent() || !SameBits(placed.localRotation(), turnedTo_)) {
    placed.SetRotation(facing_);
    turnedTo_ = placed.localRotation();
    turned_ = !placed.parent();
  }
  placedAt_ = distance_;
  placedStamp_ = placed.poseStamp();
}

}  // namespace platform
