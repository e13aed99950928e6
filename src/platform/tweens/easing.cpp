#include "platform/tweens/easing.h"

namespace platform {

float Evaluate(Ease ease, float t) {
  return EaseValue(ease, t);
}

}  // namespace platform
