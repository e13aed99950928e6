#include "platform/physics.h"

namespace platform {

void Physics::Step(float) {}
void Physics::DeliverTriggerEvents() {}

}  // namespace platform
