// Knocks gravel loose: a gravel piece that enters this object's trigger volume (the drill bit's)
// gets a rigid body and is thrown up and forward, once; physics has it from then on.
#pragma once

#include <string_view>

#include "platform/collider.h"
#include "platform/component.h"
#include "platform/math.h"
#include "platform/ref.h"
#include "platform/rigidbody.h"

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
