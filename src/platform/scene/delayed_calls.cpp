#include "platform/scene/delayed_calls.h"

#include <algorithm>

#include "platform/core/component.h"
#include "platform/scene/scene.h"

namespace platform {

void DelayedCalls::Schedule(Component& owner, std::string name, float seconds) {
  calls_.push_back({scene_.time().time + seconds, order_++, Ref<Component>(owner), std::move(name)});
}

void DelayedCalls::RunDue() {
  const double now = scene_.time().time + 1e-9;
  std::vector<Call> due;
  std::erase_if(calls_, [&](Call& call) {
    if (call.due > now) return false;
    due.push_back(std::move(call));
    return true;
  });
  std::sort(due.begin(), due.end(),
            [](const Call& a, const Call& b) { return a.due != b.due ? a.due < b.due : a.order < b.order; });
  for (const Call& call : due) {
    Component* owner = call.owner.Get();
    if (!owner || !owner->isActiveAndEnabled()) continue;
    scene_.Guarded(*owner, call.name, [&] { owner->CallOperation(call.name); });
  }
}

}  // namespace platform
