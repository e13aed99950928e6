// A scene's state as one 64-bit value, for telling whether two runs played the same game. It
// covers, in this order:
//   - the game time and the number of frames begun;
//   - the stored settings (key and value, in key order), but for the presentation keys;
//   - every object of the scene, roots in creation order, each followed by its children depth
//     first, active or not: its name, tag, active flag, world position and rotation and local
//     scale (exact float bits), and its number of children;
//   - every component of each object, in its object's order: its class name, its enabled flag,
//     every field its class declares in Fields (counters, flags, gauges, lists, in their order;
//     handles by the walk ordinal of what they name), and what engine components keep between
//     frames outside their fields: a rigid body's velocity, the joystick's drag (whether held,
//     base, knob) and direction;
//   - then whatever the caller adds (the game adds its balance).
// Presentation that lives outside the scene (the renderer, sound, pop-ups drawn from the scene)
// cannot change it.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/core/state_hasher.h"
#include "platform/scene/scene.h"

namespace platform {

std::uint64_t HashScene(const Scene& scene, const std::function<void(StateHasher&)>& more = {});

// "hash T XXXXXXXXXXXXXXXX": game time in seconds, three decimals, and the hash in 16 hex digits.
std::string HashLine(double time, std::uint64_t hash);

// When a run that hashes every `seconds` of game time is due: at the first frame that reaches
// each multiple of `seconds`.
class HashSchedule {
 public:
  explicit HashSchedule(double seconds) : every_(seconds), next_(seconds) {}
  bool Due(double time);

 private:
  double every_;
  double next_;
};

}  // namespace platform
