#include "platform/tween_pool.h"

namespace platform {

void TweenPool::Advance(float) {}

}  // namespace platform
