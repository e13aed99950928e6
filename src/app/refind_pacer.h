// Paces what the sound and the effects find again in the scene: a look once every few frames,
// starting with the first, and at a look a walk over the scene only when its structure stamp says
// that something came, went or switched on or off since the last walk. Stamps are unique across
// scenes, so a new scene is always walked.
#pragma once

#include <cstdint>

#include "platform/scene/scene.h"

namespace app {

class RefindPacer {
 public:
  explicit constexpr RefindPacer(int frames) : frames_(frames) {}

  // Counts a frame: true on the first and on every `frames`th after it.
  bool Look() {
    if (--framesToLook_ > 0) return false;
    framesToLook_ = frames_;
    return true;
  }
  // Whether the scene's make-up changed since the last walk; a true answer counts as the walk.
  // Ask it at a look only: asked between looks, it would take a change that the next look must see.
  bool Changed(const platform::Scene& scene) {
    if (walkedAt_ == scene.structureStamp()) return false;
    walkedAt_ = scene.structureStamp();
    return true;
  }

 private:
  int frames_;
  int framesToLook_ = 0;
  std::uint64_t walkedAt_ = 0;  // no scene has stamp 0
};

}  // namespace app
