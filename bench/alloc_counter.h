// Counts every heap allocation of the program, so that a benchmark can report how many a start
// or a step costs in steady play. Include it in exactly one file of a benchmark program: it
// replaces the global allocation functions.
#pragma once

#include <cstddef>
#include <cstdlib>
#include <new>

namespace bench {

inline std::size_t& AllocationCount() {
  static std::size_t count = 0;
  return count;
}

}  // namespace bench

[[gnu::noinline]] void* operator new(std::size_t size) {
  ++bench::AllocationCount();
  if (void* block = std::malloc(size ? size : 1)) return block;
  throw std::bad_alloc();
}

[[gnu::noinline]] void* operator new(std::size_t size, std::align_val_t alignment) {
  ++bench::AllocationCount();
  const auto align = static_cast<std::size_t>(alignment);
  if (void* block = std::aligned_alloc(align, (size + align - 1) / align * align)) return block;
  throw std::bad_alloc();
}

[[gnu::noinline]] void operator delete(void* block) noexcept {
  std::free(block);
}
[[gnu::noinline]] void operator delete(void* block, std::size_t) noexcept {
  std::free(block);
}
[[gnu::noinline]] void operator delete(void* block, std::align_val_t) noexcept {
  std::free(block);
}
[[gnu::noinline]] void operator delete(void* block, std::size_t, std::align_val_t) noexcept {
  std::free(block);
}
