// Knocks gravel loose: a gravel piece that enters this object's trigger volume (the drill bit's)
// gets a rigid body and is thrown up and forward, once; physics has it from then on.
#pragma once

#include <string_view>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"

namespace game {

class GravelHit : public platform::Behaviour<GravelHit> {
 public:
  static constexpr std::string_view kTypeName = "GravelHit";
  static constexpr float kKnock = 5.0f;

  void Start() override;
  void OnTriggerEnter(platform::Collider& other) override;

 private:
  platform::Ref<platform::Rigidbody> rb;
};

}  // namespace game
