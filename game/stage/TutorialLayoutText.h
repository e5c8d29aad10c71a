#pragma once
// Reads a tutorial layout text: rows split at "\n", cells at "\t", one decimal integer per
// cell (sign and surrounding white space allowed, so "\r\n" line ends are fine).

#include <string_view>
#include <vector>

namespace Scripts::LevelSystem {

// Appends the numbers in reading order to `out`. At a piece that is not an integer
// (an empty cell included) throws TutorialLayoutError naming its line and cell, with the
// numbers before it already appended.
void AppendTutorialLayout(std::string_view text, std::vector<int>& out);

}  // namespace Scripts::LevelSystem
