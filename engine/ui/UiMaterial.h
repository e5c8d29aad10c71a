#pragma once
// The material of a UI graphic: which shader colours it and the named values that shader
// reads. A graphic without one is drawn in its plain colour. Materials are shared: every
// graphic holding the same one changes when it changes.
//
// Shaders the UI knows:
//   "" (none)       the graphic's colour times "_Color" (white when not set)
//   kHsvUiShader    the same, then turned in hue by "_Hue" degrees, its saturation
//                   scaled by 1 + "_Sat" / 100 and its value (brightness) by "_Val",
//                   each clamped to what a colour can hold
// The colour is worked out once per graphic and frame, not per pixel: a tinted white
// sprite changes as a whole.
//
// Main thread only.

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Math.h"

namespace engine {

inline constexpr const char* kHsvUiShader = "Custom/HsvUI";

class UiMaterial {
  public:
    explicit UiMaterial(std::string shader = "") : shader_(std::move(shader)) {}

    const std::string& Shader() const { return shader_; }

    void SetFloat(std::string_view name, float value) { floats_[std::string(name)] = value; }
    // 0 when the material has no float of that name.
    float GetFloat(std::string_view name) const;
    void SetColor(std::string_view name, Color value) { colors_[std::string(name)] = value; }
    // White when the material has no colour of that name.
    Color GetColor(std::string_view name) const;
    bool HasProperty(std::string_view name) const;

    // What a graphic of colour `color` is drawn with through this material.
    Color Shade(Color color) const;

  private:
    std::string shader_;
    std::map<std::string, float, std::less<>> floats_;
    std::map<std::string, Color, std::less<>> colors_;
};

using UiMaterialPtr = std::shared_ptr<UiMaterial>;

// Hue in degrees [0, 360), saturation and value in [0, 1]; alpha is carried through.
struct Hsv {
    float h = 0, s = 0, v = 0, a = 1;
};
Hsv ToHsv(Color color);
Color FromHsv(Hsv hsv);

}  // namespace engine
