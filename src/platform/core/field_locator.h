// Finds which of a component's declared fields (through its Fields declaration) is stored at an
// address, as a scene file would name it: "target", "slots[3]", "hooks[0].target". The guard
// uses it to name the field whose handle turned out to be missing.
#pragma once

#include <string>
#include <type_traits>
#include <vector>

#include "platform/core/ref.h"

namespace platform {

class FieldLocator {
 public:
  explicit FieldLocator(const void* address) : address_(address) {}

  template <class T, class... Flags>
  void operator()(const char* name, T& field, Flags...) {
    if (found_.empty()) Visit(field, prefix_ + name);
  }

  // Empty when no field is stored there.
  const std::string& found() const { return found_; }

 private:
  template <class T>
  void Visit(T& field, const std::string& path) {
    if (static_cast<const void*>(&field) == address_) found_ = path;
  }

  // A record shares its address with its first field: only its fields can match.
  template <class R>
  requires(!std::is_base_of_v<Object, R> &&
           requires(R & r, FieldLocator& v) { r.Fields(v); }) void Visit(R& record, const std::string& path) {
    const std::string outer = prefix_;
    prefix_ = path + ".";
    record.Fields(*this);
    prefix_ = outer;
  }

  template <class U>
  void Visit(std::vector<U>& list, const std::string& path) {
    // vector<bool> hands out proxies, and holds no handles anyway.
    if constexpr (!std::is_same_v<U, bool>)
      for (std::size_t i = 0; i < list.size() && found_.empty(); ++i)
        Visit(list[i], path + "[" + std::to_string(i) + "]");
  }

  const void* address_;
  std::string prefix_;
  std::string found_;
};

}  // namespace platform
