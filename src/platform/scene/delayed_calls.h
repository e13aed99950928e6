// Calls of a component's named operation after a delay (`Invoke("LoadNormalCan", 2.0f)`).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/ref.h"

namespace platform {

class Component;
class Scene;

class DelayedCalls {
 public:
  explicit DelayedCalls(Scene& scene) : scene_(scene) {}

  void Schedule(Component& owner, std::string name, float seconds);
  // Frame step 4: the calls that are due, in order of due time; skipped when the owner is
  // gone or inactive.
  void RunDue();
  std::size_t pendingCount() const { return calls_.size(); }

 private:
  struct Call {
    double due;
    std::uint64_t order;
    Ref<Component> owner;
    std::string name;
  };
  Scene& scene_;
  std::vector<Call> calls_;
  std::uint64_t order_ = 0;
};

}  // namespace platform
