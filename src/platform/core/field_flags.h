// Flags a component can give a field in its Fields declaration:
//   v("joystick", joystick, platform::FieldFlag::Required);
#pragma once

namespace platform {

enum class FieldFlag {
  Required,  // the scene file must set it; a reference must also name something
};

}  // namespace platform
