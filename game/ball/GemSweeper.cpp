/*
 * Stores the strike power, raising values below 1 to 1.
 */
#include "game/ball/GemSweeper.h"

#include <algorithm>

namespace Scripts::Player {

void GemSweeper::SetPower(int value) {
    _currentPower = std::max(1, value);
}

}  // namespace Scripts::Player
