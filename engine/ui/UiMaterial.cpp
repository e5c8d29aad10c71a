/*
 * Works out the colour a material gives a graphic. Shade multiplies by the tint first and, for the
 * HSV shader, goes through ToHsv, adjusts the three parts and returns through FromHsv. Unset
 * properties read as 0 or white, which decides what a partly filled material does.
 */
#include "engine/ui/UiMaterial.h"

#include <algorithm>
#include <cmath>

namespace engine {

float UiMaterial::GetFloat(std::string_view name) const {
    const auto found = floats_.find(name);
    return found == floats_.end() ? 0.0f : found->second;
}

Color UiMaterial::GetColor(std::string_view name) const {
    const auto found = colors_.find(name);
    return found == colors_.end() ? Color::White() : found->second;
}

bool UiMaterial::HasProperty(std::string_view name) const {
    return floats_.find(name) != floats_.end() || colors_.find(name) != colors_.end();
}

Color UiMaterial::Shade(Color color) const {
    const Color tint = GetColor("_Color");
    color = {color.r * tint.r, color.g * tint.g, color.b * tint.b, color.a * tint.a};
    if (shader_ != kHsvUiShader)
        return color;
    Hsv hsv = ToHsv(color);
    const float hue = GetFloat("_Hue");
    // A hue that is not finite is skipped. The second fmod brings negative sums into range: 30 -
    // 90 = -60 becomes 300.
    if (std::isfinite(hue))
        hsv.h = std::fmod(std::fmod(hsv.h + hue, 360.0f) + 360.0f, 360.0f);
    const float sat = GetFloat("_Sat");
    if (std::isfinite(sat))
        hsv.s = Clamp01(hsv.s * (1 + sat / 100));
    const float val = GetFloat("_Val");
    // Negative values count as 0. An unset "_Val" also reads as 0 and gives black, whereas unset
    // "_Hue" and "_Sat" change nothing.
    if (std::isfinite(val))
        hsv.v = Clamp01(hsv.v * std::max(val, 0.0f));
    return FromHsv(hsv);
}

Hsv ToHsv(Color c) {
    const float r = Clamp01(c.r), g = Clamp01(c.g), b = Clamp01(c.b);
    const float max = std::max({r, g, b});
    const float min = std::min({r, g, b});
    const float range = max - min;
    Hsv out;
    out.v = max;
    out.s = max > 0 ? range / max : 0;
    out.a = c.a;
    // Greys have no hue; returning here leaves it at 0 and avoids dividing by a zero range.
    if (range <= 0)
        return out;
    float h;
    if (max == r)
        h = (g - b) / range;
    else if (max == g)
        h = 2 + (b - r) / range;
    else
        h = 4 + (r - g) / range;
    // Adding 360 lifts the negative hues of reds leaning to blue: (1, 0, 0.5) gives -30, so 330.
    out.h = std::fmod(h * 60 + 360, 360.0f);
    return out;
}

Color FromHsv(Hsv hsv) {
    const float h = std::fmod(std::fmod(hsv.h, 360.0f) + 360.0f, 360.0f) / 60;
    const float s = Clamp01(hsv.s), v = Clamp01(hsv.v);
    const int sector = static_cast<int>(h) % 6;
    const float f = h - std::floor(h);
    // Within a sector p is the lowest channel, q falls and t rises. Hue 90 at full s and v is
    // sector 1 with f 0.5, giving (0.5, 1, 0).
    const float p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
    switch (sector) {
        case 0:
            return {v, t, p, hsv.a};
        case 1:
            return {q, v, p, hsv.a};
        case 2:
            return {p, v, t, hsv.a};
        case 3:
            return {p, q, v, hsv.a};
        case 4:
            return {t, p, v, hsv.a};
        default:
            return {v, p, q, hsv.a};
    }
}

}  // namespace engine
