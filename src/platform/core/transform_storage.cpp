// Freed cells are reused last in, first out, so a scene built after another fills the same chunks.
#include "platform/core/transform_storage.h"

#include <cstddef>
#include <vector>

#include "platform/core/transform.h"

#if defined(__SANITIZE_ADDRESS__)
#define OILSITE_POISON_CELLS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define OILSITE_POISON_CELLS 1
#endif
#endif
#if defined(OILSITE_POISON_CELLS)
#include <sanitizer/asan_interface.h>
#endif

namespace platform {
namespace {

struct Cell {
  // Left unfilled, so that a chunk's memory is touched (and counted) only as its cells are used.
  Cell() {}  // NOLINT: a defaulted constructor would zero the bytes
  alignas(Transform) std::byte bytes[sizeof(Transform)];
};

// Big enough that chunk allocations are rare, small enough that a test's scene stays in one.
constexpr std::size_t kCellsPerChunk = 1024;

// A cell that holds no transform is poisoned under AddressSanitizer, so that a pointer kept to a
// destroyed transform still fails loudly, as it would if the transform had been freed.
void Poison([[maybe_unused]] Cell* first, [[maybe_unused]] std::size_t count) {
#if defined(OILSITE_POISON_CELLS)
  ASAN_POISON_MEMORY_REGION(first, count * sizeof(Cell));
#endif
}
void Unpoison([[maybe_unused]] Cell& cell) {
#if defined(OILSITE_POISON_CELLS)
  ASAN_UNPOISON_MEMORY_REGION(&cell, sizeof(Cell));
#endif
}

struct Store {
  std::vector<std::unique_ptr<Cell[]>> chunks;
  std::size_t usedInLastChunk = kCellsPerChunk;
  std::vector<Cell*> freeCells;
};

Store& TheStore() {
  static Store store;
  return store;
}

Cell& TakeCell() {
  Store& store = TheStore();
  Cell* cell;
  if (!store.freeCells.empty()) {
    cell = store.freeCells.back();
    store.freeCells.pop_back();
  } else {
    if (store.usedInLastChunk == kCellsPerChunk) {
      store.chunks.push_back(std::make_unique<Cell[]>(kCellsPerChunk));
      store.usedInLastChunk = 0;
      Poison(store.chunks.back().get(), kCellsPerChunk);
    }
    cell = &store.chunks.back()[store.usedInLastChunk++];
  }
  Unpoison(*cell);
  return *cell;
}

}  // namespace

void ReleaseTransform::operator()(Transform* transform) const {
  std::destroy_at(transform);
  Cell* cell = reinterpret_cast<Cell*>(transform);
  Poison(cell, 1);
  TheStore().freeCells.push_back(cell);
}

TransformPtr MakeTransform(GameObject& owner) {
  Cell& cell = TakeCell();
  return TransformPtr(std::construct_at(reinterpret_cast<Transform*>(cell.bytes), owner));
}

}  // namespace platform
