// Moves its object along a smooth path through scene points at a speed that can change at any
// time (a car's driver sets it every frame), facing along the path. The path is built at start
// from the points' world positions (or from `positions` when no points are set); the object starts
// at the path's point nearest to where it stands, so objects set out along a road keep their
// places. A closed path wraps round; an open one starts over from its first point, or stops at its
// end with `stopAtEnd`.
//
// `rotationOffset` (Euler degrees) turns the model within its facing, for models that look along
// another axis than +Z: a model that looks along +X needs (0, -90, 0).
#pragma once

#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"
#include "platform/navigation/spline_path.h"

namespace platform {

class Transform;

class PathFollower : public Behaviour<PathFollower> {
 public:
  static constexpr std::string_view kTypeName = "PathFollower";
  template <class V>
  void Fields(V& v) {
    v("points", points);
    v("positions", positions);
    v("closed", closed);
    v("speed", speed);
    v("rotationOffset", rotationOffset);
    v("stopAtEnd", stopAtEnd);
  }

  std::vector<Ref<Transform>> points;
  std::vector<Vec3> positions;
  bool closed = true;
  float speed = 5.0f;  // metres along the path per second; negative drives it backwards
  Vec3 rotationOffset{0.0f};
  bool stopAtEnd = false;

  // Builds the path from the points as they stand now and puts the object on it. Start does this;
  // call it again after moving the points. Missing points are left out and a path that cannot be
  // built is logged once; the object then stays where it is.
  void Rebuild();

  const SplinePath& path() const { return path_; }
  // How far along the path the object is.
  float distance() const { return distance_; }
  void SetDistance(float distance);

  // Points beyond the path's limits, where the scene puts them.
  std::vector<std::string> LoadProblems() const override;
  void Start() override { Rebuild(); }
  void Update() override;

 private:
  void Place();
  // The world positions of the points that are there, or `positions` when no points are set.
  std::vector<Vec3> PointPositions() const;

  SplinePath path_;
  SplinePath::Cursor cursor_;
  float distance_ = 0.0f;
  // The rotationOffset that offset_ was made from; none at first.
  Vec3 offsetFrom_{std::numeric_limits<float>::quiet_NaN()};
  Quat offset_ = kIdentity;
  // The heading that facing_ was made from: along a straight stretch it stays the same.
  Vec3 facingFrom_{std::numeric_limits<float>::quiet_NaN()};
  Quat facing_ = kIdentity;
  // Whether the object was last turned to facing_ as a root, and the rotation that gave it.
  bool turned_ = false;
  Quat turnedTo_ = kIdentity;
  // Where the object was last put, and its pose stamp then: an object that stands (a car in a
  // queue) and that nothing else has moved is not put there again.
  float placedAt_ = std::numeric_limits<float>::quiet_NaN();
  std::uint64_t placedStamp_ = 0;
};

}  // namespace platform
