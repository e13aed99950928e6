#include "platform/routines/frame_pool.h"

#include <sanitizer/asan_interface.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <memory>
#include <new>
#include <vector>

namespace platform::frame_pool {
namespace {

// Frames are cut from slabs in classes 16 bytes apart, so the frames of routines started together
// lie next to each other and no small frame takes much more room than it needs: a frame pass
// resumes thousands of routines, and the fewer cache lines their frames span the faster it goes.
// Frames above 512 bytes are rare and take classes a power of two apart.
constexpr std::size_t kGrain = 16;
constexpr std::size_t kFineClasses = 32;            // 16 .. 512 bytes
constexpr std::size_t kClasses = kFineClasses + 4;  // then 1, 2, 4 and 8 KiB; larger frames go to the heap
constexpr std::size_t kSlabBytes = 16 * 1024;

struct alignas(kGrain) Grain {
  std::byte bytes[kGrain];
};
static_assert(alignof(Grain) >= __STDCPP_DEFAULT_NEW_ALIGNMENT__);

// A released block holds the link to the next free one of its class. Under AddressSanitizer it is
// poisoned until it is handed out again, so that resuming a destroyed routine is reported where it
// happens instead of running whatever the block holds.
struct FreeBlock {
  FreeBlock* next;
};

struct SizeClass {
  FreeBlock* free = nullptr;
  Grain* unused = nullptr;  // the uncut rest of this class's newest slab
  Grain* unusedEnd = nullptr;
};

struct Pool {
  std::array<SizeClass, kClasses> classes;
  std::vector<std::unique_ptr<Grain[]>> slabs;
};

Pool& ThePool() {
  static Pool pool;
  return pool;
}

std::size_t ClassOf(std::size_t size) {
  const std::size_t grains = std::max<std::size_t>((size + kGrain - 1) / kGrain, 1);
  if (grains <= kFineClasses) return grains - 1;
  return kFineClasses + static_cast<std::size_t>(std::bit_width(grains - 1)) - 6;  // 33..64 grains: 1 KiB
}

std::size_t GrainsOfClass(std::size_t sizeClass) {
  return sizeClass < kFineClasses ? sizeClass + 1 : std::size_t{64} << (sizeClass - kFineClasses);
}

}  // namespace

void* Allocate(std::size_t size) {
  const std::size_t c = ClassOf(size);
  if (c >= kClasses) return ::operator new(size);
  Pool& pool = ThePool();
  SizeClass& sizeClass = pool.classes[c];
  const std::size_t grains = GrainsOfClass(c);
  if (FreeBlock* block = sizeClass.free) {
    ASAN_UNPOISON_MEMORY_REGION(block, grains * kGrain);
    sizeClass.free = block->next;
    return block;
  }
  if (static_cast<std::size_t>(sizeClass.unusedEnd - sizeClass.unused) < grains) {
    constexpr std::size_t kSlabGrains = kSlabBytes / kGrain;
    pool.slabs.push_back(std::make_unique<Grain[]>(kSlabGrains));
    sizeClass.unused = pool.slabs.back().get();
    sizeClass.unusedEnd = sizeClass.unused + kSlabGrains;
  }
  void* block = sizeClass.unused;
  sizeClass.unused += grains;
  return block;
}

void Release(void* block, std::size_t size) {
  const std::size_t c = ClassOf(size);
  if (c >= kClasses) {
    ::operator delete(block);
    return;
  }
  SizeClass& sizeClass = ThePool().classes[c];
  sizeClass.free = ::new (block) FreeBlock{sizeClass.free};
  ASAN_POISON_MEMORY_REGION(block, GrainsOfClass(c) * kGrain);
}

}  // namespace platform::frame_pool
