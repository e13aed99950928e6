// Shows and hides another object from a button: a menu button bound to `Toggle` opens its menu and
// closes it again.
#pragma once

#include <string_view>

#include "platform/core/component.h"
#include "platform/core/field_flags.h"
#include "platform/core/game_object.h"
#include "platform/core/ref.h"

namespace platform {

class ActiveToggle : public Behaviour<ActiveToggle> {
 public:
  static constexpr std::string_view kTypeName = "ActiveToggle";

  Ref<GameObject> target;

  template <class V>
  void Fields(V& v) {
    v("target", target, FieldFlag::Required);
  }
  template <class V>
  static void Operations(V& v) {
    v("Toggle", &ActiveToggle::Toggle);
    v("Show", &ActiveToggle::Show);
    v("Hide", &ActiveToggle::Hide);
  }

  void Toggle() { target->SetActive(!target->activeSelf()); }
  void Show() { target->SetActive(true); }
  void Hide() { target->SetActive(false); }
};

}  // namespace platform
