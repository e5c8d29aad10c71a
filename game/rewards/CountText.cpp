#include "game/rewards/CountText.h"

#include "game/localisation/BigIntegerUtility.h"

namespace Scripts::Player {

std::string CountText(long long count) {
    return Scripts::Localization::BigIntegerUtility::Format(engine::BigInteger(count));
}

}  // namespace Scripts::Player
