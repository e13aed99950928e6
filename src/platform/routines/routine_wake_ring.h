// A first-in first-out ring of routine wakes, the queue type of the routine scheduler. Each wake
// keeps its position for as long as it is queued, so a stopped routine can find its own wake and
// blank it; positions count up without end and wrap around, and growing keeps them.
#pragma once

#include <cstdint>
#include <vector>

namespace platform {

template <class Wake>
class RoutineWakeRing {
 public:
  bool empty() const { return head_ == tail_; }
  std::uint32_t frontPosition() const { return head_; }
  std::uint32_t endPosition() const { return tail_; }
  const Wake& front() const { return slots_[head_ & mask_]; }
  Wake& At(std::uint32_t position) { return slots_[position & mask_]; }

  // Returns the wake's position.
  std::uint32_t Push(const Wake& wake) {
    if (tail_ - head_ == capacity_) [[unlikely]]
      Grow();
    slots_[tail_ & mask_] = wake;
    return tail_++;
  }
  Wake Pop() { return slots_[head_++ & mask_]; }
  void Clear() { head_ = tail_; }

 private:
  [[gnu::cold, gnu::noinline]] void Grow() {
    const std::uint32_t grownCapacity = capacity_ == 0 ? 16 : capacity_ * 2;
    std::vector<Wake> grown(grownCapacity);
    for (std::uint32_t position = head_; position != tail_; ++position)
      grown[position & (grownCapacity - 1)] = slots_[position & mask_];
    slots_.swap(grown);
    capacity_ = grownCapacity;
    mask_ = grownCapacity - 1;
  }

  std::vector<Wake> slots_;
  std::uint32_t capacity_ = 0;  // a power of two, the length of slots_
  std::uint32_t mask_ = 0;
  std::uint32_t head_ = 0;
  std::uint32_t tail_ = 0;
};

}  // namespace platform
