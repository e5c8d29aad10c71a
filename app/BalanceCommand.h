#pragma once
// "deepdrop balance": plays a range of levels with several players and seeds, each play
// a headless "deepdrop play" of its own, and writes balance.csv, balance.png and a
// report of the level design's target bands (BalanceTable.h).

#include <string>
#include <vector>

namespace app {

int RunBalanceCommand(const std::vector<std::string>& args);

}  // namespace app
