// Every engine component a scene file can name. Each engine service that brings a component adds
// one line here, so the list of what a scene may use stays in one place.
#include "platform/component_registry.h"

namespace platform {

void RegisterEngineComponents(ComponentRegistry& /*registry*/) {}

}  // namespace platform
