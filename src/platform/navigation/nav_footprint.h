// What a collider's world shape covers of the ground, as the navigation grid takes obstacles: only
// shapes reaching into the band an agent walks through count, so the ground itself, a low kerb that
// can be stepped over, or a sign above the agents' heads stays out.
#pragma once

#include <optional>

#include "platform/navigation/nav_grid.h"
#include "platform/physics/collision_shapes.h"

namespace platform {

struct NavBand {
  float bottom = 0.1f;  // steps up to this height are walked over
  float top = 2.0f;     // the agents' height
};

// A box stood upright gives its exact rectangle; a tilted box gives the rectangle round its
// corners, lined up with its most level axis. Spheres give discs, capsules their ground segment.
std::optional<NavFootprint> FootprintOf(const Shape& shape, const NavBand& band = {});

}  // namespace platform
