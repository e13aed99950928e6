// Memory for coroutine frames: blocks in size classes, cut from slabs and kept on free lists, so
// starting a routine in steady play takes a block that an ended routine gave back instead of
// asking the heap.
#pragma once

#include <cstddef>

namespace platform::frame_pool {

void* Allocate(std::size_t size);
void Release(void* block, std::size_t size);

}  // namespace platform::frame_pool
