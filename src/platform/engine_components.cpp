// Every engine component a scene file can name. Each engine service that brings a component adds
// one line here, so the list of what a scene may use stays in one place.
#include "platform/collider.h"
#include "platform/component_registry.h"
#include "platform/rigidbody.h"

namespace platform {

void RegisterEngineComponents(ComponentRegistry& registry) {
  registry.Add<BoxCollider>();
  registry.Add<SphereCollider>();
  registry.Add<CapsuleCollider>();
  registry.Add<Rigidbody>();
}

}  // namespace platform
