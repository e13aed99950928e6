// An agent that walks its object over the ground to a destination, round the obstacles of the
// scene's navigation surface, keeping its radius clear of them. It moves in the frame step along
// the path's straight legs: it speeds up and brakes at `acceleration`, stops `stoppingDistance`
// short of the end, and turns to face its way at `angularSpeed`. Its height stays as it is.
//
// Without a surface in the scene it walks straight at its destination (and says so once). A
// destination it cannot reach, inside an obstacle or cut off, takes it to the closest point it can
// reach. Something else moving the object more than the agent's radius (a push, a teleport) makes
// it plan again from where it is.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"
#include "platform/navigation/nav_grid.h"

namespace platform {

class NavSurface;

class NavAgent : public Behaviour<NavAgent> {
 public:
  static constexpr std::string_view kTypeName = "NavAgent";
  template <class V>
  void Fields(V& v) {
    v("speed", speed);
    v("acceleration", acceleration);
    v("angularSpeed", angularSpeed);
    v("stoppingDistance", stoppingDistance);
    v("radius", radius);
  }

  float speed = 3.5f;           // top speed, metres per second
  float acceleration = 8.0f;    // metres per second squared; 0 or less gives top speed at once
  float angularSpeed = 720.0f;  // degrees per second; 0 leaves the rotation alone
  float stoppingDistance = 0.0f;
  float radius = 0.5f;  // read when a path is planned

  // Plans a path from where the object stands now. Setting the destination the agent already has
  // changes nothing, so calling this every frame costs nothing and does not interrupt the walk. A
  // destination that is not a finite position is refused and logged once.
  void SetDestination(const Vec3& destination);
  // Stops at once and forgets the path; the destination stays as it was.
  void ResetPath();

  const Vec3& destination() const { return destination_; }
  bool hasPath() const { return !path_.empty(); }
  // Whether the path ends at the closest reachable point instead of the destination.
  bool pathPartial() const { return status_ == NavPathStatus::kPartial; }
  // How far the agent still has to walk along its path; 0 without one.
  float remainingDistance() const;
  float currentSpeed() const { return currentSpeed_; }
  // The path's corners on the ground (x, z), first the point it was planned from.
  const std::vector<Vec2>& corners() const { return path_; }

  void Update() override;

 private:
  void Plan();
  Vec2 GroundPosition() const;
  void Walk(float distance);
  void TurnTowards(const Vec2& heading, float dt);

  Ref<NavSurface> surface_;
  Vec3 destination_{0.0f};
  bool hasDestination_ = false;
  std::vector<Vec2> path_;
  std::size_t next_ = 0;  // the corner being walked to
  NavPathStatus status_ = NavPathStatus::kNoPath;
  float currentSpeed_ = 0.0f;
  Vec2 placed_{0.0f};  // where the agent last put its object
};

}  // namespace platform
