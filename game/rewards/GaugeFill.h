#pragma once
// The fill of a UI gauge image, reached through its Graphic, so the counters' headers
// need not include the UI image.

#include <string>

#include "engine/scene/GameObject.h"
#include "engine/ui/Graphic.h"

namespace Scripts::Player {

// Sets the fill when the graphic is a UI image; anything else is left alone.
void SetGaugeFill(engine::Graphic* gauge, float fill);
// Adds a UI image filled from the left (or, when vertical, from the bottom) to the object.
engine::Graphic& AddGaugeImage(engine::GameObject& object, const std::string& sprite = {},
                               bool vertical = false);
// The fill of a UI image; 0 for anything else.
float GaugeFillOf(const engine::Graphic* gauge);

}  // namespace Scripts::Player
