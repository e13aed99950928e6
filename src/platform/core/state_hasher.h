// Folds values into one 64-bit hash of a run's state, in the order they are given. It is also a
// field visitor: a component's Fields declaration hands it every declared field, so whatever a
// class declares counts, but for fields flagged Presentation, and a field type it cannot hash fails
// to compile instead of being skipped.
//
// Floating-point values count by their exact bits (every NaN alike). Handles count by the
// ordinal of the object they name in the walk that made `ordinals` (see scene_hash.h), never by
// address or slot, so two processes that play the same game agree.
#pragma once

#include <cstdint>
#include <limits>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "platform/core/field_flags.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"

namespace platform {

class StateHasher {
 public:
  using Ordinals = std::unordered_map<const Object*, std::uint64_t>;

  explicit StateHasher(const Ordinals& ordinals) : ordinals_(ordinals) {}

  std::uint64_t value() const { return hash_; }

  template <class T, class... Flags>
  void operator()(const char*, T& field, Flags... flags) {
    if (!(false || ... || (flags == FieldFlag::Presentation))) Add(field);
  }

  void Add(std::uint64_t word) { hash_ = Mix(hash_ ^ Mix(word + kGolden)); }
  void Add(bool flag) { Add(std::uint64_t{flag ? 1u : 0u}); }
  void Add(float number);
  void Add(double number);
  void Add(std::string_view text);
  void Add(const Vec2& v) { AddFloats(&v.x, 2); }
  void Add(const Vec3& v) { AddFloats(&v.x, 3); }
  void Add(const Vec4& v) { AddFloats(&v.x, 4); }
  void Add(const Quat& q) { AddFloats(&q.x, 4); }
  // The object an object, component or transform is in the walk; `kNone` for none.
  void AddObject(const Object* object);

  template <class I>
  requires(std::is_integral_v<I> && !std::is_same_v<I, bool>) void Add(I number) {
    Add(static_cast<std::uint64_t>(static_cast<std::int64_t>(number)));
  }
  template <class E>
  requires std::is_enum_v<E>
  void Add(E value) { Add(static_cast<std::underlying_type_t<E>>(value)); }
  // Handles: Ref<T> and TemplateRef.
  template <class H>
  requires requires(const H& h) { static_cast<const Object*>(h.Get()); }
  void Add(const H& handle) { AddObject(handle.Get()); }
  // A record (a struct that declares Fields) counts field by field.
  template <class R>
  requires(!std::is_base_of_v<Object, R> &&
           requires(R & r, StateHasher& h) { r.Fields(h); }) void Add(R& record) {
    record.Fields(*this);
  }
  template <class U>
  void Add(std::vector<U>& list) {
    Add(list.size());
    if constexpr (std::is_same_v<U, bool>) {  // vector<bool> hands out proxies, not bool&
      for (const bool item : list) Add(item);
    } else {
      for (U& item : list) Add(item);
    }
  }

  static constexpr std::uint64_t kNone = 0;
  // A live object outside the walk: a template, or an object of another scene.
  static constexpr std::uint64_t kOutside = std::numeric_limits<std::uint64_t>::max();

 private:
  static constexpr std::uint64_t kGolden = 0x9e3779b97f4a7c15ull;
  // The finaliser of splitmix64: every input bit reaches every output bit.
  static constexpr std::uint64_t Mix(std::uint64_t x) {
    x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ull;
    x = (x ^ (x >> 27)) * 0x94d049bb133111ebull;
    return x ^ (x >> 31);
  }
  void AddFloats(const float* first, int count) {
    for (int i = 0; i < count; ++i) Add(first[i]);
  }

  const Ordinals& ordinals_;
  std::uint64_t hash_ = kGolden;
};

}  // namespace platform
