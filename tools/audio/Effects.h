#pragma once
// The sound effects, synthesised by name. Names the tool has no recipe for (a break
// clip a designer adds to the block settings) get a break sound of their own, varied by
// the name, so that every clip the tables name exists.

#include <string_view>

#include "tools/audio/Synth.h"

namespace tools::sound {

bool HasEffectRecipe(std::string_view name);
// A mono effect at kRate, not yet normalised.
Mono RenderEffect(std::string_view name);

}  // namespace tools::sound
