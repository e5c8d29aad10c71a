/*
 * Keeps a graphic's material in step with the tint fields. The Change methods alter the fields
 * alone; LateUpdate first makes sure the material has the needed properties and then writes the
 * fields to it, so a change reaches the graphic at the next LateUpdate.
 */
#include "game/ui/UIHSV.h"

#include <cmath>
#include <memory>

#include "engine/scene/GameObject.h"
#include "engine/ui/UiMaterial.h"

namespace Scripts::UI {

namespace {
constexpr const char* kHue = "_Hue";
constexpr const char* kSat = "_Sat";
constexpr const char* kVal = "_Val";
constexpr const char* kColor = "_Color";
}  // namespace

void UIHSV::Awake() {
    if (!img)
        img = gameObject().GetComponent<engine::Graphic>();
}

// The sum stays within one turn: 350 + 20 gives 10.
void UIHSV::ChangeHue(float val) {
    hue = std::fmod(hue + val, 360.0f);
}
void UIHSV::ChangeSatulation(float val) {
    satulation = std::fmod(satulation + val, 100.0f);
}
void UIHSV::ChangeValue(float val) {
    value = std::fmod(value + val, 100.0f);
}
void UIHSV::ChangeAlpha(float val) {
    alpha = std::fmod(alpha + val, 100.0f);
}

// Checked every frame, so a material swapped in later is covered too. The color field only seeds a
// new material; after that LateUpdate keeps the material's own red, green and blue.
void UIHSV::EnsureMaterial(engine::Graphic& graphic) {
    const engine::UiMaterialPtr& current = graphic.Material();
    if (current && current->HasProperty(kHue) && current->HasProperty(kSat) &&
        current->HasProperty(kVal) && current->HasProperty(kColor))
        return;
    auto material = std::make_shared<engine::UiMaterial>(engine::kHsvUiShader);
    material->SetFloat(kHue, hue);
    material->SetFloat(kSat, satulation);
    material->SetFloat(kVal, value);
    material->SetColor(kColor, color);
    graphic.SetMaterial(std::move(material));
}

void UIHSV::LateUpdate() {
    engine::Graphic* graphic = img.Get();
    if (!graphic)
        return;
    EnsureMaterial(*graphic);
    engine::UiMaterial& material = *graphic->Material();
    material.SetFloat(kHue, hue);
    material.SetFloat(kSat, satulation);
    material.SetFloat(kVal, value);
    material.SetColor(kColor, material.GetColor(kColor).WithAlpha(alpha));
}

}  // namespace Scripts::UI
