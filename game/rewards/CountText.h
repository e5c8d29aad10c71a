#pragma once
// How the item counters write their counts: in full up to 999, then in short form with
// one decimal and a unit (1.5K, 12.0M; BigIntegerUtility).

#include <string>

namespace Scripts::Player {

std::string CountText(long long count);

}  // namespace Scripts::Player
