#pragma once
// How the ball drives the camera's follow target.

#include <cstdint>

namespace Scripts::Player {

enum class CameraUpdateMode : std::int32_t {
    Disable = 0,    // the ball leaves the camera target alone
    Collision = 1,  // the target follows the ball's contact points
    Always = 2,     // the target follows the ball's position every frame
};

}  // namespace Scripts::Player
