#include "game/rewards/CountText.h"

namespace Scripts::Player {

std::string CountText(long long count) {
    return std::to_string(count);
}

}  // namespace Scripts::Player
