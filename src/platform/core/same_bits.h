// Equality to the bit, for values of plain floats (vectors, matrices, quaternions, shapes): a
// signed zero or a NaN compares as what it is, so a value kept because it is "the same" is exactly
// the one working it out again would give.
#pragma once

#include <cstring>
#include <type_traits>

namespace platform {

template <class T>
bool SameBits(const T& a, const T& b) {
  static_assert(std::is_trivially_copyable_v<T> && sizeof(T) % sizeof(float) == 0,
                "made of plain floats or ints, with no padding");
  return std::memcmp(&a, &b, sizeof(T)) == 0;
}

}  // namespace platform
