#include "engine/ui/Graphic.h"

namespace engine {

Color Graphic::FinalColor(float groupAlpha) const {
    return {color_.r * tint_.r, color_.g * tint_.g, color_.b * tint_.b,
            color_.a * tint_.a * groupAlpha};
}

}  // namespace engine
