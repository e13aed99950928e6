// The programmers' example of docs/scene-format.md: a component class that declares its scene fields,
// and its registration. The page shows parts of this file; a test registers the class and loads a
// scene that sets every field.
#pragma once

#include <array>
#include <string_view>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/enum_names.h"
#include "platform/core/field_flags.h"
#include "platform/core/ref.h"
#include "platform/core/template_ref.h"
#include "platform/core/transform.h"
#include "platform/scene_file/component_registry.h"
#include "platform/ui/ui_graphics.h"

namespace docs_example {

class Conveyor : public platform::Behaviour<Conveyor> {
 public:
  static constexpr std::string_view kTypeName = "Conveyor";
  enum class Mode { Idle, Running };
  friend constexpr std::array<platform::EnumName<Mode>, 2> EnumNames(Mode) {
    return {{{"Idle", Mode::Idle}, {"Running", Mode::Running}}};
  }

  std::vector<platform::Ref<platform::Transform>> slots;
  float speed = 1.0f;
  Mode mode = Mode::Idle;
  platform::TemplateRef canTemplate;
  platform::Ref<platform::Text> label;

  template <class V>
  void Fields(V& v) {
    v("slots", slots);
    v("speed", speed);
    v("mode", mode);
    v("canTemplate", canTemplate);
    v("label", label, platform::FieldFlag::Required);
  }
};

// The game registers its classes in one function, once.
inline void RegisterExampleComponents(platform::ComponentRegistry& registry) {
  registry.Add<Conveyor>();
}

}  // namespace docs_example
