// Walks the handle fields of a component (through its Fields declaration) and points those
// that name an object of a copied subtree at that object's copy.
#pragma once

#include <type_traits>
#include <unordered_map>
#include <vector>

#include "platform/core/ref.h"

namespace platform {

class ReferenceVisitor {
 public:
  explicit ReferenceVisitor(const std::unordered_map<const Object*, Object*>& copies) : copies_(copies) {}

  template <class T, class... Flags>
  void operator()(const char*, T& field, Flags...) {
    Remap(field);
  }

 private:
  template <class T>
  void Remap(T&) {}

  template <class U>
  void Remap(Ref<U>& ref) {
    if (auto found = copies_.find(ref.Get()); found != copies_.end())
      ref = Ref<U>(static_cast<U*>(found->second));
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

  const std::unordered_map<const Object*, Object*>& copies_;
};

}  // namespace platform
