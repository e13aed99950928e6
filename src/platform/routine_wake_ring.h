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
    if (tail_ - head_ == slots_.size()) Grow();
    slots_[tail_ & mask_] = wake;
    return tail_++;
  }
  Wake Pop() { return slots_[head_++ & mask_]; }
  void Clear() { head_ = tail_; }

 private:
  void Grow() {
    std::vector<Wake> grown(slots_.empty() ? 16 : slots_.size() * 2);
    const std::uint32_t grownMask = static_cast<std::uint32_t>(grown.size() - 1);
    for (std::uint32_t position = head_; position != tail_; ++position)
      grown[position & grownMask] = slots_[position & mask_];
    slots_.swap(grown);
    mask_ = grownMask;
  }

  std::vector<Wake> slots_;  // a power of two long
  std::uint32_t mask_ = 0;
  std::uint32_t head_ = 0;
  std::uint32_t tail_ = 0;
};

}  // namespace platform
