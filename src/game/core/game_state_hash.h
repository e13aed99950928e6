// The state hash of a game: everything the engine's scene hash covers (see
// platform/scene/scene_hash.h), then the balance, which the screen manager keeps outside its
// fields; a scene without a screen manager hashes a marker instead.
#pragma once

#include <cstdint>

#include "platform/scene/scene.h"

namespace game {

std::uint64_t GameStateHash(const platform::Scene& scene);

}  // namespace game
