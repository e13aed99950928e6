#include "game/expansion/gravel_hit.h"

#include "game/core/tags.h"
#include "platform/core/game_object.h"
#include "platform/physics/collider.h"

namespace game {

void GravelHit::Start() {
  rb = gameObject().GetComponent<platform::Rigidbody>();
}

// A piece with a body of its own is already loose, or is not gravel this bit can move.
void GravelHit::OnTriggerEnter(platform::Collider& other) {
  platform::GameObject& piece = other.gameObject();
  if (piece.tag != tags::kGravel || piece.GetComponent<platform::Rigidbody>()) return;
  auto& body = piece.AddComponent<platform::Rigidbody>();
  body.AddForce(platform::kUp * kKnock, platform::ForceMode::Impulse);
  body.AddForce(platform::kForward * kKnock, platform::ForceMode::Impulse);
}

}  // namespace game
