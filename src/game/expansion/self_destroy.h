// Removes its object a set time after the object is first shown: for effects that must not
// stay, such as the dust a rig raises as it goes up.
#pragma once

#include <string_view>

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/scene/scene.h"

namespace game {

class SelfDestroy : public platform::Behaviour<SelfDestroy> {
 public:
  static constexpr std::string_view kTypeName = "SelfDestroy";

  float timer = 0.0f;  // seconds

  template <class V>
  void Fields(V& v) {
    v("timer", timer);
  }

  void Start() override { scene().Destroy(gameObject(), timer); }
};

}  // namespace game
