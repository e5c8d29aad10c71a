#pragma once
// Finds the game's assets for the desktop program, also when it is installed: besides
// the places the engine looks (DEEPDROP_ASSETS, the build tree beside the program, the
// source tree), an installed program finds them under <prefix>/share/deepdrop, beside
// <prefix>/bin/deepdrop.

#include <string>
#include <vector>

namespace app {

struct AssetSearch {
    bool found = false;
    std::vector<std::string> lookedIn;  // every folder tried, in order
};

// Points the engine at the installed assets when there are some and nothing overrides
// them, then checks that the settings the game needs are there.
AssetSearch LocateDesktopAssets();

}  // namespace app
