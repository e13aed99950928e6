// What the sound saw last of each thing of one kind, in the order of the last refind: a refind
// walks the scene for the live ones, keeps what was seen of those seen before and starts afresh
// with new ones. It fills a list kept from the refind before, so that once the lists have been as
// long a refind allocates nothing.
#pragma once

#include <algorithm>
#include <utility>
#include <vector>

#include "platform/core/ref.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_query.h"

namespace app {

// `Seen` has a `known` flag, false until its first look, and a handle to what it saw.
template <class Seen>
class SeenList {
 public:
  auto begin() { return seen_.begin(); }
  auto end() { return seen_.end(); }
  std::vector<Seen>& seen() { return seen_; }

  // Adds the live components of type T to the refind, in hierarchy order.
  template <class T>
  void Refind(const platform::Scene& scene, platform::Ref<T> Seen::*handle) {
    platform::ForEachLiveComponent<T>(scene, [&](T& component) {
      const auto known = std::find_if(seen_.begin(), seen_.end(),
                                      [&](const Seen& seen) { return seen.*handle == &component; });
      if (known != seen_.end()) {
        found_.push_back(std::exchange(*known, Seen{}));  // left behind as never seen
      } else {
        found_.emplace_back().*handle = component;
      }
    });
  }
  // Ends the refind: with `keepLost`, the known ones that were not found again follow the found.
  void Done(bool keepLost) {
    if (keepLost)
      for (Seen& lost : seen_)
        if (lost.known) found_.push_back(std::move(lost));
    std::swap(seen_, found_);
    found_.clear();
  }

 private:
  std::vector<Seen> seen_;
  std::vector<Seen> found_;
};

}  // namespace app
