#pragma once
// Something a UI element draws: the base of UiImage and UiText. It owns its colour (whose
// alpha an animation may drive), a tint that a control (Button) multiplies in without
// touching the colour, and whether the pointer can hit it. Only graphics are hit by the
// pointer: an element without one lets touches through.
//
// A graphic draws in its object's RectTransform; without one it draws nothing. A material
// (UiMaterial.h), when set, shades the final colour.

#include "engine/animation/AlphaTarget.h"
#include "engine/core/Geometry.h"
#include "engine/scene/Component.h"
#include "engine/ui/UiAffine.h"
#include "engine/ui/UiDrawWriter.h"
#include "engine/ui/UiMaterial.h"

namespace engine {

class RectTransform;

// Where and how strongly one graphic is drawn this frame.
struct UiDrawContext {
    UiAffine toScreen;           // the element's space to screen pixels
    Rect localRect;              // the element's rectangle in its own space
    float groupAlpha = 1;        // every canvas group above, combined
    const Rect* clip = nullptr;  // screen rectangle to cut to, or none
};

class Graphic : public Component, public AlphaTarget {
  public:
    Color GetColor() const { return color_; }
    void SetColor(Color color) { color_ = color; }
    float Alpha() const override { return color_.a; }
    void SetAlpha(float alpha) override { color_.a = alpha; }
    Color Tint() const { return tint_; }
    void SetTint(Color tint) { tint_ = tint; }
    bool RaycastTarget() const { return raycastTarget_; }
    void SetRaycastTarget(bool target) { raycastTarget_ = target; }
    const UiMaterialPtr& Material() const { return material_; }
    void SetMaterial(UiMaterialPtr material) { material_ = std::move(material); }

    // The colour it is drawn with: colour times tint, shaded by the material, alpha times
    // the groups' alpha.
    Color FinalColor(float groupAlpha) const;
    // Adds this graphic's items; nothing when it is fully transparent or has no area.
    virtual void AppendDrawItems(const UiDrawContext& context, UiDrawWriter& out) const = 0;

  private:
    Color color_ = Color::White();
    Color tint_ = Color::White();
    bool raycastTarget_ = true;
    UiMaterialPtr material_;
};

}  // namespace engine
