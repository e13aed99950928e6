// Exact shape tests. Spheres and capsules are both handled as a core segment with a radius
// ("rounded" shapes; a sphere's segment has no length), so every pair reduces to one of three
// cases: rounded against rounded, rounded against box, box against box.
#include "platform/physics/collision_shapes.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <initializer_list>
#include <limits>
#include <type_traits>

#include <glm/geometric.hpp>
#include <glm/matrix.hpp>

#include "platform/core/finite.h"

namespace platform {
namespace {

constexpr float kInfinity = std::numeric_limits<float>::infinity();
// Below this squared length a direction is too short to normalise.
constexpr float kTinySq = 1e-12f;
// Cross products of nearly parallel box edges say nothing about separation.
constexpr float kParallelEdgesSq = 1e-6f;
// Edge axes must beat face axes by this factor, so resting boxes keep a steady face normal.
constexpr float kFaceAxisBias = 1.05f;

// NaN fails the comparison, so this rejects it along with zero and negative sizes.
bool IsPositiveSize(float v) {
  return v > 0.0f && std::isfinite(v);
}

float LengthSq(const glm::vec3& v) {
  return glm::dot(v, v);
}

glm::vec3 TransformPoint(const glm::mat4& world, const glm::vec3& p) {
  return glm::vec3(world * glm::vec4(p, 1.0f));
}

// The world matrix's axes with their lengths (the object's scale); empty when an axis collapses.
struct Frame {
  std::array<glm::vec3, 3> axis{};
  glm::vec3 scale{0.0f};
};

std::optional<Frame> FrameOf(const glm::mat4& world) {
  if (!IsFinite(world)) return std::nullopt;
  Frame frame;
  for (int i = 0; i < 3; ++i) {
    const glm::vec3 column(world[i]);
    frame.scale[i] = glm::length(column);
    if (!IsPositiveSize(frame.scale[i])) return std::nullopt;
    frame.axis[i] = column / frame.scale[i];
  }
  return frame;
}

// Sheared frames (a rotated child of a non-uniformly scaled parent) are squared up so a box stays
// a box; a mirrored frame gives the same box, which is symmetric.
std::optional<glm::mat3> Orthonormalised(const Frame& frame) {
  const glm::vec3 x = frame.axis[0];
  glm::vec3 y = frame.axis[1] - glm::dot(frame.axis[1], x) * x;
  if (LengthSq(y) < kTinySq) return std::nullopt;
  y = glm::normalize(y);
  return glm::mat3(x, y, glm::cross(x, y));
}

struct Rounded {
  glm::vec3 p0;
  glm::vec3 p1;
  float radius;
};

Rounded AsRounded(const Sphere& s) {
  return {s.center, s.center, s.radius};
}
Rounded AsRounded(const Capsule& c) {
  return {c.p0, c.p1, c.radius};
}

float ClosestParameterOnSegment(const glm::vec3& p, const glm::vec3& a, const glm::vec3& b) {
  const glm::vec3 ab = b - a;
  const float lengthSq = LengthSq(ab);
  if (lengthSq <= kTinySq) return 0.0f;
  return std::clamp(glm::dot(p - a, ab) / lengthSq, 0.0f, 1.0f);
}

// Closest points of segments p0..p1 and q0..q1, as parameters s (on p) and t (on q).
std::pair<float, float> ClosestParametersOfSegments(const Rounded& p, const Rounded& q) {
  const glm::vec3 dp = p.p1 - p.p0;
  const glm::vec3 dq = q.p1 - q.p0;
  const glm::vec3 r = p.p0 - q.p0;
  const float a = LengthSq(dp);
  const float e = LengthSq(dq);
  const float f = glm::dot(dq, r);
  if (a <= kTinySq && e <= kTinySq) return {0.0f, 0.0f};
  if (a <= kTinySq) return {0.0f, std::clamp(f / e, 0.0f, 1.0f)};
  const float c = glm::dot(dp, r);
  if (e <= kTinySq) return {std::clamp(-c / a, 0.0f, 1.0f), 0.0f};
  const float b = glm::dot(dp, dq);
  const float denominator = a * e - b * b;
  // Parallel segments: any point of the overlap will do, start from p's first end.
  float s = denominator > 0.0f ? std::clamp((b * f - c * e) / denominator, 0.0f, 1.0f) : 0.0f;
  float t = (b * s + f) / e;
  if (t < 0.0f) {
    t = 0.0f;
    s = std::clamp(-c / a, 0.0f, 1.0f);
  } else if (t > 1.0f) {
    t = 1.0f;
    s = std::clamp((b - c) / a, 0.0f, 1.0f);
  }
  return {s, t};
}

glm::vec3 ToLocal(const Box& box, const glm::vec3& p) {
  return glm::transpose(box.rotation) * (p - box.center);
}

float PointBoxDistanceSq(const glm::vec3& local, const glm::vec3& half) {
  const glm::vec3 outside = glm::max(glm::abs(local) - half, glm::vec3(0.0f));
  return LengthSq(outside);
}

struct SegmentBoxClosest {
  float t;
  float distanceSq;
};

// The squared distance from a point moving along a..b (box-local) to the box is convex and, between
// the parameters where the point crosses a face plane, a plain quadratic: minimise each piece.
SegmentBoxClosest ClosestSegmentToBox(const glm::vec3& a, const glm::vec3& b, const glm::vec3& half) {
  const glm::vec3 d = b - a;
  std::array<float, 8> cuts{};
  std::size_t count = 0;
  cuts[count++] = 0.0f;
  for (int i = 0; i < 3; ++i) {
    if (d[i] == 0.0f) continue;
    for (const float side : {-1.0f, 1.0f}) {
      const float t = (side * half[i] - a[i]) / d[i];
      if (t > 0.0f && t < 1.0f) cuts[count++] = t;
    }
  }
  cuts[count++] = 1.0f;
  std::sort(cuts.begin(), cuts.begin() + static_cast<std::ptrdiff_t>(count));

  SegmentBoxClosest best{0.0f, kInfinity};
  for (std::size_t k = 0; k + 1 < count; ++k) {
    const float t0 = cuts[k];
    const float t1 = cuts[k + 1];
    if (t1 <= t0) continue;
    const glm::vec3 middle = a + (0.5f * (t0 + t1)) * d;
    float slope = 0.0f;
    float curvature = 0.0f;
    for (int i = 0; i < 3; ++i) {
      const float side = middle[i] > half[i] ? 1.0f : (middle[i] < -half[i] ? -1.0f : 0.0f);
      if (side == 0.0f) continue;
      slope += d[i] * (a[i] - side * half[i]);
      curvature += d[i] * d[i];
    }
    const float t = curvature > 0.0f ? std::clamp(-slope / curvature, t0, t1) : t0;
    const float distanceSq = PointBoxDistanceSq(a + t * d, half);
    if (distanceSq < best.distanceSq) best = {t, distanceSq};
  }
  return best;
}

// ---- overlap ----

bool RoundedOverlap(const Rounded& p, const Rounded& q) {
  const auto [s, t] = ClosestParametersOfSegments(p, q);
  const glm::vec3 delta = (p.p0 + s * (p.p1 - p.p0)) - (q.p0 + t * (q.p1 - q.p0));
  const float reach = p.radius + q.radius;
  return LengthSq(delta) < reach * reach;
}

bool RoundedBoxOverlap(const Rounded& r, const Box& box) {
  const SegmentBoxClosest closest =
      ClosestSegmentToBox(ToLocal(box, r.p0), ToLocal(box, r.p1), box.halfExtents);
  return closest.distanceSq < r.radius * r.radius;
}

// Separating axes of two boxes: three faces of each and nine edge pairs. The contact is the axis of
// least overlap, pointing from `fixed` to `moving`.
std::optional<Contact> BoxBoxPenetration(const Box& moving, const Box& fixed) {
  const glm::vec3 between = moving.center - fixed.center;
  std::optional<Contact> best;
  const auto tryAxis = [&](const glm::vec3& axis, float bias) {
    float reach = 0.0f;
    for (int k = 0; k < 3; ++k) {
      reach += moving.halfExtents[k] * std::abs(glm::dot(moving.rotation[k], axis));
      reach += fixed.halfExtents[k] * std::abs(glm::dot(fixed.rotation[k], axis));
    }
    const float along = glm::dot(between, axis);
    const float overlap = reach - std::abs(along);
    if (overlap <= 0.0f) return false;
    if (!best || overlap * bias < best->depth) best = Contact{along < 0.0f ? -axis : axis, overlap};
    return true;
  };
  for (int k = 0; k < 3; ++k) {
    if (!tryAxis(fixed.rotation[k], 1.0f) || !tryAxis(moving.rotation[k], 1.0f)) return std::nullopt;
  }
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) {
      const glm::vec3 edge = glm::cross(moving.rotation[i], fixed.rotation[j]);
      const float lengthSq = LengthSq(edge);
      if (lengthSq < kParallelEdgesSq) continue;
      if (!tryAxis(edge / std::sqrt(lengthSq), kFaceAxisBias)) return std::nullopt;
    }
  }
  return best;
}

template <typename Kind>
constexpr bool kIsEmpty = std::is_same_v<Kind, EmptyShape>;
template <typename Kind>
constexpr bool kIsBox = std::is_same_v<Kind, Box>;

template <typename A, typename B>
bool OverlapOf(const A& a, const B& b) {
  if constexpr (kIsEmpty<A> || kIsEmpty<B>) {
    return false;
  } else if constexpr (kIsBox<A> && kIsBox<B>) {
    return BoxBoxPenetration(a, b).has_value();
  } else if constexpr (kIsBox<A>) {
    return RoundedBoxOverlap(AsRounded(b), a);
  } else if constexpr (kIsBox<B>) {
    return RoundedBoxOverlap(AsRounded(a), b);
  } else {
    return RoundedOverlap(AsRounded(a), AsRounded(b));
  }
}

// ---- penetration ----

// A unit direction square to both cores: pushing along it by the sum of the radii separates cores
// that meet. Two points (spheres sharing a centre) go up.
glm::vec3 CrossingNormal(const glm::vec3& a, const glm::vec3& b) {
  const glm::vec3 across = glm::cross(a, b);
  const float acrossSq = LengthSq(across);
  if (acrossSq > kTinySq && acrossSq > kParallelEdgesSq * LengthSq(a) * LengthSq(b))
    return across / std::sqrt(acrossSq);
  const glm::vec3 core = LengthSq(a) > LengthSq(b) ? a : b;
  if (LengthSq(core) <= kTinySq) return {0.0f, 1.0f, 0.0f};
  // Parallel cores: the world axis least along them, squared off against them.
  const glm::vec3 u = glm::normalize(core);
  const glm::vec3 absolute = glm::abs(u);
  const int axis =
      absolute.x <= absolute.y ? (absolute.x <= absolute.z ? 0 : 2) : (absolute.y <= absolute.z ? 1 : 2);
  glm::vec3 pick(0.0f);
  pick[axis] = 1.0f;
  return glm::normalize(pick - glm::dot(pick, u) * u);
}

std::optional<Contact> RoundedPenetration(const Rounded& moving, const Rounded& fixed) {
  const auto [s, t] = ClosestParametersOfSegments(moving, fixed);
  const glm::vec3 delta = (moving.p0 + s * (moving.p1 - moving.p0)) - (fixed.p0 + t * (fixed.p1 - fixed.p0));
  const float reach = moving.radius + fixed.radius;
  const float distanceSq = LengthSq(delta);
  if (distanceSq >= reach * reach) return std::nullopt;
  if (distanceSq > kTinySq) {
    const float distance = std::sqrt(distanceSq);
    return Contact{delta / distance, reach - distance};
  }
  // The cores meet: push across both of them, towards the moving one's middle.
  const glm::vec3 normal = CrossingNormal(moving.p1 - moving.p0, fixed.p1 - fixed.p0);
  const glm::vec3 middles = 0.5f * (moving.p0 + moving.p1 - fixed.p0 - fixed.p1);
  return Contact{glm::dot(normal, middles) < 0.0f ? -normal : normal, reach};
}

std::optional<Contact> RoundedBoxPenetration(const Rounded& moving, const Box& fixed) {
  const glm::vec3 a = ToLocal(fixed, moving.p0);
  const glm::vec3 b = ToLocal(fixed, moving.p1);
  const glm::vec3& half = fixed.halfExtents;
  const SegmentBoxClosest closest = ClosestSegmentToBox(a, b, half);
  if (closest.distanceSq >= moving.radius * moving.radius) return std::nullopt;
  if (closest.distanceSq > kTinySq) {
    const glm::vec3 onSegment = a + closest.t * (b - a);
    const glm::vec3 onBox = glm::clamp(onSegment, -half, half);
    const float distance = std::sqrt(closest.distanceSq);
    return Contact{fixed.rotation * ((onSegment - onBox) / distance), moving.radius - distance};
  }
  // The core is inside the box: leave through the face that needs the shortest push for the whole
  // core to clear it by the radius.
  Contact best{glm::vec3(0.0f), kInfinity};
  for (int i = 0; i < 3; ++i) {
    for (const float side : {1.0f, -1.0f}) {
      const float depth = half[i] + moving.radius - std::min(side * a[i], side * b[i]);
      if (depth < best.depth) best = Contact{side * fixed.rotation[i], depth};
    }
  }
  return best;
}

std::optional<Contact> Flipped(std::optional<Contact> contact) {
  if (contact) contact->normal = -contact->normal;
  return contact;
}

template <typename Moving, typename Fixed>
std::optional<Contact> PenetrationOf(const Moving& moving, const Fixed& fixed) {
  if constexpr (kIsEmpty<Moving> || kIsEmpty<Fixed>) {
    return std::nullopt;
  } else if constexpr (kIsBox<Moving> && kIsBox<Fixed>) {
    return BoxBoxPenetration(moving, fixed);
  } else if constexpr (kIsBox<Moving>) {
    return Flipped(RoundedBoxPenetration(AsRounded(fixed), moving));
  } else if constexpr (kIsBox<Fixed>) {
    return RoundedBoxPenetration(AsRounded(moving), fixed);
  } else {
    return RoundedPenetration(AsRounded(moving), AsRounded(fixed));
  }
}

// ---- ray casts ----

std::optional<RayHit> HitAt(const Ray& ray, float distance, const glm::vec3& normal) {
  if (distance > ray.maxDistance) return std::nullopt;
  return RayHit{distance, ray.origin + distance * ray.direction, normal};
}

std::optional<RayHit> RayCastSphere(const Ray& ray, const glm::vec3& center, float radius) {
  const glm::vec3 m = ray.origin - center;
  const float b = glm::dot(m, ray.direction);
  const float c = LengthSq(m) - radius * radius;
  // Inside, or on the surface or outside and heading away.
  if (c < 0.0f || b > 0.0f) return std::nullopt;
  const float discriminant = b * b - c;
  if (discriminant < 0.0f) return std::nullopt;
  const float distance = -b - std::sqrt(discriminant);
  return HitAt(ray, distance, (ray.origin + distance * ray.direction - center) / radius);
}

// The side of the capsule between its caps, as a cylinder around the core.
std::optional<RayHit> RayCastCylinderSide(const Ray& ray, const Rounded& capsule) {
  const glm::vec3 core = capsule.p1 - capsule.p0;
  const float length = glm::length(core);
  if (length * length <= kTinySq) return std::nullopt;
  const glm::vec3 axis = core / length;
  const glm::vec3 m = ray.origin - capsule.p0;
  const glm::vec3 mAcross = m - glm::dot(m, axis) * axis;
  const glm::vec3 dAcross = ray.direction - glm::dot(ray.direction, axis) * axis;
  const float a = LengthSq(dAcross);
  if (a <= kTinySq) return std::nullopt;  // along the core: only the caps can be hit
  const float b = glm::dot(mAcross, dAcross);
  const float c = LengthSq(mAcross) - capsule.radius * capsule.radius;
  const float discriminant = b * b - a * c;
  if (discriminant < 0.0f) return std::nullopt;
  const float distance = (-b - std::sqrt(discriminant)) / a;
  if (distance < 0.0f) return std::nullopt;
  const float along = glm::dot(m + distance * ray.direction, axis);
  if (along < 0.0f || along > length) return std::nullopt;
  return HitAt(ray, distance, (mAcross + distance * dAcross) / capsule.radius);
}

std::optional<RayHit> RayCastRounded(const Ray& ray, const Rounded& rounded) {
  const float t = ClosestParameterOnSegment(ray.origin, rounded.p0, rounded.p1);
  const glm::vec3 nearest = rounded.p0 + t * (rounded.p1 - rounded.p0);
  if (LengthSq(ray.origin - nearest) < rounded.radius * rounded.radius) return std::nullopt;
  // From outside, the first entry into the union of side and caps is the first entry into any of them.
  std::optional<RayHit> best = RayCastCylinderSide(ray, rounded);
  for (const glm::vec3& end : {rounded.p0, rounded.p1}) {
    const std::optional<RayHit> hit = RayCastSphere(ray, end, rounded.radius);
    if (hit && (!best || hit->distance < best->distance)) best = hit;
  }
  return best;
}

std::optional<RayHit> RayCastBox(const Ray& ray, const Box& box) {
  const glm::mat3 toLocal = glm::transpose(box.rotation);
  const glm::vec3 origin = toLocal * (ray.origin - box.center);
  const glm::vec3 direction = toLocal * ray.direction;
  // From inside, every slab is entered behind the origin: no hit, without the divisions.
  if (std::abs(origin.x) < box.halfExtents.x && std::abs(origin.y) < box.halfExtents.y &&
      std::abs(origin.z) < box.halfExtents.z)
    return std::nullopt;
  float enter = -kInfinity;
  float exit = kInfinity;
  int enterAxis = -1;
  for (int i = 0; i < 3; ++i) {
    const float h = box.halfExtents[i];
    if (direction[i] == 0.0f) {
      if (std::abs(origin[i]) > h) return std::nullopt;
      continue;
    }
    float near = (-h - origin[i]) / direction[i];
    float far = (h - origin[i]) / direction[i];
    if (near > far) std::swap(near, far);
    if (near > enter) {
      enter = near;
      enterAxis = i;
    }
    exit = std::min(exit, far);
  }
  // enter < 0: the origin is inside, or the box lies behind.
  if (enterAxis < 0 || enter > exit || enter < 0.0f) return std::nullopt;
  const float side = direction[enterAxis] > 0.0f ? -1.0f : 1.0f;
  return HitAt(ray, enter, side * box.rotation[enterAxis]);
}

struct RayCastVisitor {
  const Ray& ray;
  std::optional<RayHit> operator()(const EmptyShape&) const { return std::nullopt; }
  std::optional<RayHit> operator()(const Sphere& s) const { return RayCastSphere(ray, s.center, s.radius); }
  std::optional<RayHit> operator()(const Capsule& c) const { return RayCastRounded(ray, AsRounded(c)); }
  std::optional<RayHit> operator()(const Box& b) const { return RayCastBox(ray, b); }
};

struct BoundsVisitor {
  Aabb operator()(const EmptyShape&) const { return EmptyAabb(); }
  Aabb operator()(const Sphere& s) const { return {s.center - s.radius, s.center + s.radius}; }
  Aabb operator()(const Capsule& c) const {
    return {glm::min(c.p0, c.p1) - c.radius, glm::max(c.p0, c.p1) + c.radius};
  }
  Aabb operator()(const Box& b) const {
    const glm::mat3 absolute(glm::abs(b.rotation[0]), glm::abs(b.rotation[1]), glm::abs(b.rotation[2]));
    const glm::vec3 reach = absolute * b.halfExtents;
    return {b.center - reach, b.center + reach};
  }
};

struct TranslateVisitor {
  const glm::vec3& offset;
  Shape operator()(const EmptyShape& e) const { return e; }
  Shape operator()(const Sphere& s) const { return Sphere{s.center + offset, s.radius}; }
  Shape operator()(const Capsule& c) const { return Capsule{c.p0 + offset, c.p1 + offset, c.radius}; }
  Shape operator()(const Box& b) const { return Box{b.center + offset, b.rotation, b.halfExtents}; }
};

}  // namespace

Shape MakeWorldShape(const LocalBox& local, const glm::mat4& world) {
  const glm::vec3& size = local.size;
  if (!IsPositiveSize(size.x) || !IsPositiveSize(size.y) || !IsPositiveSize(size.z) ||
      !IsFinite(local.center)) {
    return EmptyShape{};
  }
  const std::optional<Frame> frame = FrameOf(world);
  if (!frame) return EmptyShape{};
  const std::optional<glm::mat3> rotation = Orthonormalised(*frame);
  if (!rotation) return EmptyShape{};
  return Box{TransformPoint(world, local.center), *rotation, 0.5f * size * frame->scale};
}

Shape MakeWorldShape(const LocalSphere& local, const glm::mat4& world) {
  if (!IsPositiveSize(local.radius) || !IsFinite(local.center)) return EmptyShape{};
  const std::optional<Frame> frame = FrameOf(world);
  if (!frame) return EmptyShape{};
  const float scale = std::max({frame->scale.x, frame->scale.y, frame->scale.z});
  return Sphere{TransformPoint(world, local.center), local.radius * scale};
}

Shape MakeWorldShape(const LocalCapsule& local, const glm::mat4& world) {
  if (!IsPositiveSize(local.radius) || !IsPositiveSize(local.height) || !IsFinite(local.center)) {
    return EmptyShape{};
  }
  const std::optional<Frame> frame = FrameOf(world);
  if (!frame) return EmptyShape{};
  const int along = static_cast<int>(local.direction);
  const float acrossScale = std::max(frame->scale[(along + 1) % 3], frame->scale[(along + 2) % 3]);
  const float radius = local.radius * acrossScale;
  const float coreHalf = std::max(0.5f * local.height * frame->scale[along] - radius, 0.0f);
  const glm::vec3 center = TransformPoint(world, local.center);
  const glm::vec3 offset = coreHalf * frame->axis[along];
  return Capsule{center - offset, center + offset, radius};
}

std::optional<Shape> MovedWorldShape(const Shape& placed, const glm::vec3& localCenter,
                                     const glm::mat4& world) {
  if (!IsFinite(world)) return std::nullopt;
  if (const auto* box = std::get_if<Box>(&placed))
    return Box{TransformPoint(world, localCenter), box->rotation, box->halfExtents};
  if (const auto* sphere = std::get_if<Sphere>(&placed))
    return Sphere{TransformPoint(world, localCenter), sphere->radius};
  return std::nullopt;
}

bool IsEmpty(const Shape& shape) {
  return std::holds_alternative<EmptyShape>(shape);
}

Aabb BoundsOf(const Shape& shape) {
  return std::visit(BoundsVisitor{}, shape);
}

Shape Translated(const Shape& shape, const glm::vec3& offset) {
  if (!IsFinite(offset)) return EmptyShape{};
  return std::visit(TranslateVisitor{offset}, shape);
}

bool Overlaps(const Shape& a, const Shape& b) {
  return std::visit([](const auto& x, const auto& y) { return OverlapOf(x, y); }, a, b);
}

std::optional<Contact> Penetration(const Shape& moving, const Shape& fixed) {
  return std::visit([](const auto& m, const auto& f) { return PenetrationOf(m, f); }, moving, fixed);
}

std::optional<RayHit> RayCast(const Ray& ray, const Shape& shape) {
  if (!IsFinite(ray.origin) || !IsFinite(ray.direction) || !(ray.maxDistance >= 0.0f)) return std::nullopt;
  return std::visit(RayCastVisitor{ray}, shape);
}

}  // namespace platform
