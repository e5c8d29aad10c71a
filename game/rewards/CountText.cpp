/*
 * Hands a counter's number to BigIntegerUtility::Format as a 64-bit integer and returns the text.
 */
#include "game/rewards/CountText.h"

#include <cstdint>

#include "game/localisation/BigIntegerUtility.h"

namespace Scripts::Player {

std::string CountText(long long count) {
    return Scripts::Localization::BigIntegerUtility::Format(static_cast<std::int64_t>(count));
}

}  // namespace Scripts::Player
