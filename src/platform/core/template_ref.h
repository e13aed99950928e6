// A component's handle to a template, set in scene files by the template's name. It is a type of
// its own because copying a template points plain handles into the copy; this one must keep
// naming the template, so a copy that spawns more copies spawns from the original.
#pragma once

#include "platform/core/game_object.h"
#include "platform/core/ref.h"

namespace platform {

class TemplateRef {
 public:
  TemplateRef() = default;
  explicit TemplateRef(GameObject& original) : object_(original) {}

  GameObject* Get() const { return object_.Get(); }
  explicit operator bool() const { return object_.IsAlive(); }
  // Throws MissingReference when unset or gone, like any handle.
  GameObject& operator*() const { return *object_; }
  GameObject* operator->() const { return object_.operator->(); }

  bool operator==(const TemplateRef&) const = default;

 private:
  Ref<GameObject> object_;
};

}  // namespace platform
