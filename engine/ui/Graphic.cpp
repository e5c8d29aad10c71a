/*
 * Works out a graphic's drawn colour, applying group alpha only after the material has shaded it.
 */
#include "engine/ui/Graphic.h"

namespace engine {

Color Graphic::FinalColor(float groupAlpha) const {
    Color c{color_.r * tint_.r, color_.g * tint_.g, color_.b * tint_.b, color_.a * tint_.a};
    if (material_)
        c = material_->Shade(c);
    c.a *= groupAlpha;
    return c;
}

}  // namespace engine
