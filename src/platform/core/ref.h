// Generational handles: the only way scene objects and components refer to each other.
// A handle names a slot and the generation the slot had when the handle was made; once the
// object is destroyed (or its scene unloaded) the slot's generation moves on and every old
// handle tests as absent instead of dangling.
#pragma once

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>

#include "platform/core/type_name.h"

namespace platform {

class Scene;

// Thrown when code dereferences a handle whose object is gone, or asks for a component that must
// be there and is not. The host's guard catches it, ends the call that made it and logs it.
class MissingReference : public std::runtime_error {
 public:
  // A fault in words of its own ("no Rigidbody on Site/Car").
  explicit MissingReference(const std::string& what) : std::runtime_error(what) {}
  // A handle for a `typeName` that named nothing. `handle` is where the handle is stored: the
  // guard compares it with the fields of the failing component to say which field it was.
  MissingReference(const std::string& typeName, const void* handle);

  const void* handle() const { return handle_; }
  // The same fault, naming the field that holds the handle.
  std::string InField(std::string_view field) const;

 private:
  std::string typeName_;
  const void* handle_ = nullptr;
};

// Base of everything a handle can name: scene objects and components.
class Object {
 public:
  Object();
  Object(const Object&);  // a copy is a new object with a handle of its own
  Object& operator=(const Object&) { return *this; }
  virtual ~Object();

  std::uint32_t HandleIndex() const { return index_; }
  std::uint32_t HandleGeneration() const { return generation_; }

 private:
  // A scene keeps destroyed copies of a template to make later copies from (see Scene::Instantiate):
  // a kept copy gives up its handle when it is destroyed, so old handles test as absent at once,
  // and takes a new one when it is used again.
  friend class Scene;
  void ReleaseHandle();
  void TakeNewHandle();

  std::uint32_t index_;
  std::uint32_t generation_;  // 0 while the object has given up its handle
};

// The process-wide slot table behind every handle. Generations never repeat for a slot, so a
// handle from an earlier scene can never see an object of a later one.
namespace handle_table {

struct Slot {
  Object* object = nullptr;
  std::uint32_t generation = 0;
};

// The slots as lookups read them, kept in step by the table's owner (ref.cpp) whenever its storage
// grows. Plain and constant-initialised, so that a lookup inlines to a bounds check and a compare:
// every frame follows thousands of handles.
struct SlotView {
  const Slot* slots = nullptr;
  std::size_t size = 0;
};
inline constinit SlotView view;

inline Object* Find(std::uint32_t index, std::uint32_t generation) {
  if (generation == 0 || index >= view.size) return nullptr;
  const Slot& slot = view.slots[index];
  return slot.generation == generation ? slot.object : nullptr;
}

std::size_t LiveCount();

}  // namespace handle_table

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* object) {  // NOLINT: handles are made from objects implicitly, as pointers would be
    if (object) {
      index_ = object->HandleIndex();
      generation_ = object->HandleGeneration();
    }
  }
  Ref(T& object) : Ref(&object) {}
  template <class U>
  requires std::is_base_of_v<T, U> Ref(const Ref<U>& other) : Ref(other.Get()) {}

  // The object, or nullptr when it is gone.
  T* Get() const { return static_cast<T*>(handle_table::Find(index_, generation_)); }
  bool IsAlive() const { return Get() != nullptr; }
  explicit operator bool() const { return IsAlive(); }

  T& operator*() const { return Checked(); }
  T* operator->() const { return &Checked(); }

  bool operator==(const Ref& other) const {
    return index_ == other.index_ && generation_ == other.generation_;
  }
  // An absent handle equals nullptr, whatever it once named.
  bool operator==(std::nullptr_t) const { return !IsAlive(); }

  void Reset() { *this = Ref(); }

 private:
  T& Checked() const {
    T* object = Get();
    if (!object) [[unlikely]]
      throw MissingReference(ReadableTypeName<T>(), this);
    return *object;
  }

  std::uint32_t index_ = 0;
  std::uint32_t generation_ = 0;  // generation 0 is never handed out: a default handle is absent
};

// A handle to a base type narrowed to a derived one: absent when the object is not a U.
template <class U, class T>
Ref<U> RefCast(const Ref<T>& ref) {
  return Ref<U>(dynamic_cast<U*>(ref.Get()));
}

}  // namespace platform
