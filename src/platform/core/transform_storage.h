// Where transforms live: side by side in chunks of one process-wide store, rather than inside
// their scene objects. Objects are large and allocated one by one, so transforms kept inside them
// lie far apart; loops over many transforms (the tween pool's) then miss the cache on every one.
// Chunks never move, so a transform keeps its address for its whole life.
#pragma once

#include <memory>

namespace platform {

class GameObject;
class Transform;

struct ReleaseTransform {
  void operator()(Transform* transform) const;
};
using TransformPtr = std::unique_ptr<Transform, ReleaseTransform>;

TransformPtr MakeTransform(GameObject& owner);

}  // namespace platform
