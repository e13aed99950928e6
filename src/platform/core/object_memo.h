// A value worked out from an object's make-up (its tag and components), kept by the object's
// handle so that walks of a scene that change often ask each object only once in its life. Tags
// do not change in play and components are only ever added, so a value holds while the handle is
// the same object's and the object has as many components as when it was worked out.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/core/game_object.h"

namespace platform {

template <class T>
class ObjectMemo {
 public:
  // The value for `object`, worked out by `make(object, value)` when it is not known yet.
  template <class Make>
  T& Of(const GameObject& object, Make&& make) {
    // Transforms and components share the handle table with objects, so most indices never name an
    // object: they get a small place number only, and the values stay as many as the objects asked.
    const std::uint32_t index = object.HandleIndex();
    if (index >= places_.size()) places_.resize(index + 1, kNoPlace);
    std::uint32_t& place = places_[index];
    if (place == kNoPlace) {
      place = static_cast<std::uint32_t>(entries_.size());
      entries_.emplace_back();
    }
    Entry& entry = entries_[place];
    const std::size_t components = object.components().size();
    if (!entry.known || entry.generation != object.HandleGeneration() || entry.components != components) {
      entry.value = T{};
      make(object, entry.value);
      entry.known = true;
      entry.generation = object.HandleGeneration();
      entry.components = components;
    }
    return entry.value;
  }

 private:
  static constexpr std::uint32_t kNoPlace = ~std::uint32_t{0};
  struct Entry {
    bool known = false;
    std::uint32_t generation = 0;
    std::size_t components = 0;
    T value{};
  };
  std::vector<std::uint32_t> places_;  // by handle index
  std::vector<Entry> entries_;
};

}  // namespace platform
