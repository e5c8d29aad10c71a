#pragma once
// The rotation that points an object's forward axis (+z) along a direction, keeping its
// up axis as close to `up` as it can.

#include "engine/core/Math.h"

namespace Scripts::Player {

// A zero direction gives the identity; a direction parallel to `up` picks another up.
engine::Quaternion LookRotation(engine::Vec3 forward, engine::Vec3 up = engine::Vec3::Up());

}  // namespace Scripts::Player
