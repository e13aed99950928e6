// A smooth path through points, walked by distance: a centripetal Catmull-Rom curve through every
// point, open or closed, with a table of arc length so that equal steps of distance are equal steps
// along the curve whatever the spacing of the points.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

namespace platform {

class SplinePath {
 public:
  // Far beyond any road of a site; they keep every sum along the path finite and, with the table's
  // bound on samples, the time and memory a path takes small whatever its points.
  static constexpr float kMaxCoordinate = 100000.0f;  // on each axis, from the origin
  static constexpr float kMaxLength = 1000000.0f;     // through the points, in order
  // The arc-length table holds about this many samples at most, however long the path.
  static constexpr int kMaxSamples = 1 << 16;

  SplinePath() = default;
  // Repeated consecutive points count once, as does a last point that repeats the first of a closed
  // path. Fewer than two distinct points, or a point that is not finite or beyond the limits above,
  // make an invalid path.
  SplinePath(std::span<const glm::vec3> points, bool closed);

  // Why these points cannot make a path within the limits (empty when they can); the scene check
  // asks this of every path before anything plays.
  static std::string LimitProblem(std::span<const glm::vec3> points, bool closed);

  // An invalid path has length 0, sits at its first point (or the origin) and faces +Z.
  bool Valid() const { return !segments_.empty(); }
  const std::string& Error() const { return error_; }
  bool Closed() const { return closed_; }
  float Length() const { return distances_.empty() ? 0.0f : distances_.back(); }
  // Entries of the arc-length table: about kMaxSamples at most, plus a few for each segment.
  std::size_t SampleCount() const { return distances_.size(); }

  // A distance along the path: taken round the loop on a closed path, held to the ends on an open one.
  float Wrap(float distance) const;
  glm::vec3 PositionAt(float distance) const;
  glm::vec3 TangentAt(float distance) const;  // unit length, in the direction of increasing distance
  // Both at once, for one search of the arc-length table instead of two.
  struct Pose {
    glm::vec3 position;
    glm::vec3 tangent;
  };
  Pose PoseAt(float distance) const;
  // Where in the arc-length table the last pose was found. Something that moves along the path by
  // small steps finds its next place at or just after the last one, without a search; any
  // distance gives the same pose as without a cursor.
  struct Cursor {
    std::size_t entry = 0;
  };
  Pose PoseAt(float distance, Cursor& cursor) const;
  // The distance along the path of the curve's point nearest to `point` (0 on an invalid path).
  float NearestDistance(const glm::vec3& point) const;

 private:
  // p(u) = a + u (b + u (c + u d)) for u in [0, 1].
  struct Segment {
    glm::vec3 a, b, c, d;
    glm::vec3 Point(float u) const { return a + u * (b + u * (c + u * d)); }
    glm::vec3 Velocity(float u) const { return b + u * (2.0f * c + 3.0f * u * d); }
  };
  struct Place {
    const Segment* segment;
    float u;
  };
  Place Locate(float distance, Cursor& cursor) const;
  // The table entry that starts the sample holding `d`: the last one at or before it.
  std::size_t EntryAt(float d, Cursor& cursor) const;
  static glm::vec3 TangentOf(Place place);

  std::string error_ = "a path needs at least two distinct points, it has 0";
  bool closed_ = false;
  glm::vec3 fallback_{0.0f};
  std::vector<Segment> segments_;
  // The arc-length table: distance from the start at sample points, and each point's segment index
  // plus parameter within that segment.
  std::vector<float> distances_;
  std::vector<float> parameters_;
};

}  // namespace platform
