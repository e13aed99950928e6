// Builds the curve's segments and its arc-length table, and maps distances to points on it.
#include "platform/navigation/spline_path.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>
#include <glm/geometric.hpp>

#include "platform/core/finite.h"

namespace platform {
namespace {

// Points closer than this are one point: a zero-length span has no direction to give the curve.
constexpr float kSamePoint = 1e-4f;
// Table entries lie about this far apart along a segment's chord, and at least kMinSamples to a
// segment: close enough that the curve's speed hardly changes between two. A path too long for
// kMaxSamples at this spacing gets a wider one.
constexpr float kSampleSpacing = 0.1f;
constexpr int kMinSamples = 8;

bool WithinLimits(const glm::vec3& v) {
  const auto within = [](float c) { return std::abs(c) <= SplinePath::kMaxCoordinate; };
  return within(v.x) && within(v.y) && within(v.z);
}

}  // namespace

std::string SplinePath::LimitProblem(std::span<const glm::vec3> points, bool closed) {
  double length = 0.0;
  for (std::size_t i = 0; i < points.size(); ++i) {
    if (!IsFinite(points[i])) return fmt::format("path point {} is not a finite position", i);
    if (!WithinLimits(points[i])) {
      return fmt::format("path point {} at ({}, {}, {}) is farther than {} from the origin on an axis", i,
                         points[i].x, points[i].y, points[i].z, kMaxCoordinate);
    }
    if (i > 0) length += glm::distance(points[i - 1], points[i]);
  }
  if (closed && points.size() >= 2) length += glm::distance(points.back(), points.front());
  if (length > kMaxLength)
    return fmt::format("the path through its points is {:.0f} long, more than {}", length, kMaxLength);
  return {};
}

SplinePath::SplinePath(std::span<const glm::vec3> points, bool closed) : closed_(closed) {
  if (std::string problem = LimitProblem(points, closed); !problem.empty()) {
    error_ = std::move(problem);
    return;
  }
  std::vector<glm::vec3> p;
  p.reserve(points.size());
  for (std::size_t i = 0; i < points.size(); ++i) {
    if (!IsFinite(points[i])) {
      error_ = fmt::format("path point {} is not a finite position", i);
      return;
    }
    if (p.empty() || glm::distance(points[i], p.back()) > kSamePoint) p.push_back(points[i]);
  }
  if (closed && p.size() > 2 && glm::distance(p.front(), p.back()) <= kSamePoint) p.pop_back();
  if (!p.empty()) fallback_ = p.front();
  if (p.size() < 2) {
    error_ = fmt::format("a path needs at least two distinct points, it has {}", p.size());
    return;
  }
  error_.clear();

  // An open path's ends get mirrored neighbours, so the curve leaves its first point heading at the
  // second and arrives at its last from the one before.
  const int n = static_cast<int>(p.size());
  const auto at = [&](int i) -> glm::vec3 {
    if (closed) return p[(i % n + n) % n];
    if (i < 0) return 2.0f * p[0] - p[1];
    if (i >= n) return 2.0f * p[n - 1] - p[n - 2];
    return p[i];
  };
  // Centripetal knots (square root of the chord) keep the curve from looping or cusping where the
  // points bunch up.
  const auto span = [](const glm::vec3& a, const glm::vec3& b) { return std::sqrt(glm::distance(a, b)); };
  const int count = closed ? n : n - 1;
  segments_.reserve(count);
  for (int s = 0; s < count; ++s) {
    const glm::vec3 p0 = at(s - 1), p1 = at(s), p2 = at(s + 1), p3 = at(s + 2);
    const float t01 = span(p0, p1), t12 = span(p1, p2), t23 = span(p2, p3);
    const glm::vec3 m1 = ((p1 - p0) / t01 - (p2 - p0) / (t01 + t12) + (p2 - p1) / t12) * t12;
    const glm::vec3 m2 = ((p2 - p1) / t12 - (p3 - p1) / (t12 + t23) + (p3 - p2) / t23) * t12;
    segments_.push_back({p1, m1, -3.0f * p1 + 3.0f * p2 - 2.0f * m1 - m2, 2.0f * p1 - 2.0f * p2 + m1 + m2});
  }

  float chords = 0.0f;
  for (const Segment& segment : segments_) chords += glm::distance(segment.Point(1.0f), segment.a);
  const float spacing = std::max(kSampleSpacing, chords / static_cast<float>(kMaxSamples));

  distances_.push_back(0.0f);
  parameters_.push_back(0.0f);
  glm::vec3 previous = segments_.front().a;
  for (std::size_t s = 0; s < segments_.size(); ++s) {
    const Segment& segment = segments_[s];
    const float chord = glm::distance(segment.Point(1.0f), segment.a);
    const int samples = std::max(kMinSamples, static_cast<int>(std::ceil(chord / spacing)));
    for (int i = 1; i <= samples; ++i) {
      const float u = static_cast<float>(i) / static_cast<float>(samples);
      const glm::vec3 point = segment.Point(u);
      distances_.push_back(distances_.back() + glm::distance(previous, point));
      parameters_.push_back(static_cast<float>(s) + u);
      previous = point;
    }
  }
}

float SplinePath::Wrap(float distance) const {
  const float length = Length();
  if (!std::isfinite(distance) || !(length > 0.0f)) return 0.0f;
  if (!closed_) return std::clamp(distance, 0.0f, length);
  // Within the loop already (a follower's every step): the remainder would be the distance itself.
  if (distance >= 0.0f && distance < length) return distance;
  float wrapped = std::fmod(distance, length);
  if (wrapped < 0.0f) wrapped += length;
  return wrapped < length ? wrapped : 0.0f;  // a tiny negative distance can round up to the length
}

std::size_t SplinePath::EntryAt(float d, Cursor& cursor) const {
  const std::size_t last = distances_.size() - 2;
  // Where it was, or a sample or two on: what the search below would find, found sooner.
  constexpr std::size_t kLookAhead = 2;
  for (std::size_t i = cursor.entry; i <= std::min(cursor.entry + kLookAhead, last); ++i) {
    if (distances_[i] <= d && (i == last || d < distances_[i + 1])) return cursor.entry = i;
  }
  const auto upper = std::upper_bound(distances_.begin(), distances_.end(), d);
  const std::ptrdiff_t found = upper - distances_.begin() - 1;
  return cursor.entry = static_cast<std::size_t>(
             std::clamp<std::ptrdiff_t>(found, 0, static_cast<std::ptrdiff_t>(last)));
}

SplinePath::Place SplinePath::Locate(float distance, Cursor& cursor) const {
  const float d = Wrap(distance);
  const std::size_t i = EntryAt(d, cursor);
  const float step = distances_[i + 1] - distances_[i];
  const float within = step > 0.0f ? std::clamp((d - distances_[i]) / step, 0.0f, 1.0f) : 0.0f;
  // Entry i starts a sample, so the sample's segment is the whole part of its parameter.
  const float whole = std::floor(parameters_[i]);
  const Segment& segment = segments_[std::min(static_cast<std::size_t>(whole), segments_.size() - 1)];
  const float u0 = parameters_[i] - whole;
  const float u1 = u0 + (parameters_[i + 1] - parameters_[i]);
  // The curve's speed changes across a sample; one Newton step on the distance from the sample's
  // start takes out most of what interpolating the parameter gets wrong.
  const float u = u0 + within * (u1 - u0);
  const float speed = glm::length(segment.Velocity(u));
  if (!(speed > 1e-6f)) return {&segment, u};
  const float covered = glm::distance(segment.Point(u0), segment.Point(u));
  return {&segment, std::clamp(u + (d - distances_[i] - covered) / speed, u0, u1)};
}

glm::vec3 SplinePath::PositionAt(float distance) const {
  if (!Valid()) return fallback_;
  Cursor cursor;
  const auto [segment, u] = Locate(distance, cursor);
  return segment->Point(u);
}

glm::vec3 SplinePath::TangentAt(float distance) const {
  if (!Valid()) return {0.0f, 0.0f, 1.0f};
  Cursor cursor;
  return TangentOf(Locate(distance, cursor));
}

SplinePath::Pose SplinePath::PoseAt(float distance) const {
  Cursor cursor;
  return PoseAt(distance, cursor);
}

SplinePath::Pose SplinePath::PoseAt(float distance, Cursor& cursor) const {
  if (!Valid()) return {fallback_, {0.0f, 0.0f, 1.0f}};
  const Place place = Locate(distance, cursor);
  return {place.segment->Point(place.u), TangentOf(place)};
}

glm::vec3 SplinePath::TangentOf(Place place) {
  const glm::vec3 velocity = place.segment->Velocity(place.u);
  // The curve stands still only at the ends of a there-and-back path; the chord gives the heading.
  const float speed = glm::length(velocity);
  return speed > 1e-6f ? velocity / speed : glm::normalize(place.segment->Point(1.0f) - place.segment->a);
}

float SplinePath::NearestDistance(const glm::vec3& point) const {
  if (!Valid()) return 0.0f;
  // The nearest table entry, then a narrowing search between its neighbours: within that stretch
  // the distance to the point has a single dip.
  const auto gap = [&](float d) { return glm::distance(PositionAt(d), point); };
  std::size_t nearest = 0;
  for (std::size_t i = 1; i < distances_.size(); ++i) {
    if (gap(distances_[i]) < gap(distances_[nearest])) nearest = i;
  }
  float lo = distances_[nearest > 0 ? nearest - 1 : 0];
  float hi = distances_[std::min(nearest + 1, distances_.size() - 1)];
  for (int i = 0; i < 32; ++i) {
    const float a = lo + (hi - lo) / 3.0f, b = hi - (hi - lo) / 3.0f;
    if (gap(a) < gap(b)) {
      hi = b;
    } else {
      lo = a;
    }
  }
  return Wrap(0.5f * (lo + hi));
}

}  // namespace platform
