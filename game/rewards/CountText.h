#pragma once
// How the item counters write their counts. Plain decimal for now; the short form with
// unit suffixes (1.5K) comes with the large-number formatting.

#include <string>

namespace Scripts::Player {

std::string CountText(long long count);

}  // namespace Scripts::Player
