#pragma once
// Cuts everything below its element to the element's rectangle on screen: what lies
// outside is neither drawn nor hit. Scroll areas put one on their viewport. Masks nest
// (the cut is the overlap); a turned element cuts to its rectangle's bounds on screen.

#include "engine/scene/Component.h"

namespace engine {

class RectMask final : public Component {};

}  // namespace engine
