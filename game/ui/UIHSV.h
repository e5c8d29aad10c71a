#pragma once
// Shifts a UI graphic's colour in hue, saturation and value through its material: each
// frame it writes hue, satulation and value to the material's "_Hue", "_Sat" and "_Val"
// and alpha to the alpha of its "_Color" (keeping its red, green and blue). A graphic whose
// material lacks any of the four first gets a new material of the "Custom/HsvUI" shader
// (engine/ui/UiMaterial.h says what it does to the colour). The buttons use it for their
// tints.
//
// ChangeHue adds modulo 360; the other three add modulo 100 (the remainder keeps the sign
// of the sum, so 10 - 30 gives -20).

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/ui/Graphic.h"

namespace Scripts::UI {

class UIHSV : public engine::Component {
  public:
    engine::Ref<engine::Graphic> img;  // the graphic on the same object when not set
    float hue = 0;
    float satulation = 0;
    float value = 1;
    float alpha = 1;
    engine::Color color = engine::Color::White();

    void ChangeHue(float val);
    void ChangeSatulation(float val);
    void ChangeValue(float val);
    void ChangeAlpha(float val);

  protected:
    void Awake() override;
    void LateUpdate() override;

  private:
    void EnsureMaterial(engine::Graphic& graphic);
};

}  // namespace Scripts::UI
