// Walks the handle fields of a component (through its Fields declaration) and points those
// that name an object of a copied subtree at that object's copy.
#pragma once

#include <algorithm>
#include <functional>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/core/ref.h"

namespace platform {

class ReferenceVisitor {
 public:
  // Each original with its copy, sorted by the original's address.
  using Copies = std::vector<std::pair<const Object*, Object*>>;
  explicit ReferenceVisitor(const Copies& copies) : copies_(copies) {}

  template <class T, class... Flags>
  void operator()(const char*, T& field, Flags...) {
    Remap(field);
  }

 private:
  template <class T>
  void Remap(T&) {}

  template <class U>
  void Remap(Ref<U>& ref) {
    const Object* original = ref.Get();
    const auto found = std::lower_bound(
        copies_.begin(), copies_.end(), original,
        [](const auto& entry, const Object* key) { return std::less<>{}(entry.first, key); });
    if (found != copies_.end() && found->first == original) ref = Ref<U>(static_cast<U*>(found->second));
  }

  // A record (a struct that declares Fields) holds handles of its own.
  template <class R>
  requires(!std::is_base_of_v<Object, R> &&
           requires(R & r, ReferenceVisitor& v) { r.Fields(v); }) void Remap(R& record) {
    record.Fields(*this);
  }

  template <class U>
  void Remap(std::vector<U>& list) {
    // vector<bool> hands out proxies, and holds no handles anyway.
    if constexpr (!std::is_same_v<U, bool>)
      for (U& item : list) Remap(item);
  }

  const Copies& copies_;
};

}  // namespace platform
