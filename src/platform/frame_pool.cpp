#include "platform/frame_pool.h"

#include <array>
#include <new>
#include <vector>

namespace platform::frame_pool {
namespace {

constexpr std::size_t kSmallest = 64;
constexpr std::size_t kClasses = 8;  // 64 bytes .. 8 KiB; larger frames go to the heap

struct Pool {
  std::array<std::vector<void*>, kClasses> free;
  ~Pool() {
    for (std::size_t c = 0; c < kClasses; ++c)
      for (void* block : free[c]) ::operator delete(block, std::align_val_t(alignof(std::max_align_t)));
  }
};

Pool& ThePool() {
  static Pool pool;
  return pool;
}

std::size_t ClassOf(std::size_t size) {
  std::size_t c = 0;
  for (std::size_t capacity = kSmallest; capacity < size; capacity *= 2) ++c;
  return c;
}

}  // namespace

void* Allocate(std::size_t size) {
  const std::size_t c = ClassOf(size);
  if (c >= kClasses) return ::operator new(size, std::align_val_t(alignof(std::max_align_t)));
  auto& list = ThePool().free[c];
  if (list.empty()) return ::operator new(kSmallest << c, std::align_val_t(alignof(std::max_align_t)));
  void* block = list.back();
  list.pop_back();
  return block;
}

void Release(void* block, std::size_t size) {
  const std::size_t c = ClassOf(size);
  if (c >= kClasses) {
    ::operator delete(block, std::align_val_t(alignof(std::max_align_t)));
    return;
  }
  ThePool().free[c].push_back(block);
}

}  // namespace platform::frame_pool
