#pragma once
// The level's ball: a dynamic bullet body with a round collider, its picture on a child
// (the effect point), and the ball's rules, made the manager's current ball. It stays on
// the default layer, which meets blocks, the ceiling and the items.

#include "engine/core/Math.h"

namespace Scripts::Player {
class Ball;
}

namespace Scenes {

inline constexpr float kBallRadius = 0.3f;

Scripts::Player::Ball& BuildBall(engine::Vec3 at);

}  // namespace Scenes
