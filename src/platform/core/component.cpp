#include "platform/core/component.h"

#include <fmt/format.h>

#include "platform/core/game_object.h"
#include "platform/scene/scene.h"

namespace platform {

Component::~Component() = default;

Transform& Component::transform() const {
  return owner_->transform();
}
Scene& Component::scene() const {
  return owner_->scene();
}
const Time& Component::time() const {
  return scene().time();
}
Log& Component::log() const {
  return scene().log();
}
const Input& Component::input() const {
  return scene().input();
}

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  scene().Enliven(gameObject());
}

bool Component::isActiveAndEnabled() const {
  return live_;
}

void Component::StartRoutine(Routine routine) {
  if (!live_) {
    log().Write(fmt::format("error: {} on {}: a routine cannot start on an inactive object", TypeName(),
                            gameObject().Path()));
    return;
  }
  scene().routines().Start(*this, std::move(routine));
}

void Component::StopAllRoutines() {
  scene().routines().StopAll(*this);
}

void Component::Invoke(std::string_view name, float seconds) {
  if (!HasOperation(name)) {
    log().Write(fmt::format("error: {} on {}: no operation named \"{}\" to invoke", TypeName(),
                            gameObject().Path(), name));
    return;
  }
  scene().delayedCalls().Schedule(*this, std::string(name), seconds);
}

}  // namespace platform
