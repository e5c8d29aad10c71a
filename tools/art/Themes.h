#pragma once
// The look of each map: the colours its sky, cave, walls and ceiling are painted in.
// Maps are known by the slug of their material names ("meadow_caves"); a map the tool
// does not know yet gets the first theme, recoloured by its name, so that every
// material name still resolves.

#include <string>

#include "tools/art/Canvas.h"

namespace art {

enum class Decor { Roots, Crystals, Mushrooms, Magma };

struct Theme {
    Color skyTop, skyBottom, hills, grass;
    Color caveTop, caveBottom, caveDetail, glow;
    Color stone, mortar;
    Color rock, metal;
    Decor decor;
};

Theme ThemeFor(const std::string& slug);

}  // namespace art
