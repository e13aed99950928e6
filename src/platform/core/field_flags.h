// Flags a component can give a field in its Fields declaration:
//   v("joystick", joystick, platform::FieldFlag::Required);
#pragma once

namespace platform {

enum class FieldFlag {
  Required,  // the scene file must set it; a reference must also name something
  // Only the drawing side reads it (how a picture is framed, say): it is no part of a run's state,
  // so tuning it leaves a recording's state hashes as they were.
  Presentation,
};

}  // namespace platform
