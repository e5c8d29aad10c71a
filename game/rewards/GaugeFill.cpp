/*
 * Reads and writes a gauge's fill by casting its Graphic to UiImage, so callers can pass any
 * Graphic.
 */
#include "game/rewards/GaugeFill.h"

#include "engine/ui/UiImage.h"

namespace Scripts::Player {

void SetGaugeFill(engine::Graphic* gauge, float fill) {
    // A null gauge is left alone too, as dynamic_cast of a null pointer gives null.
    if (auto* image = dynamic_cast<engine::UiImage*>(gauge))
        image->SetFillAmount(fill);
}

engine::Graphic& AddGaugeImage(engine::GameObject& object, const std::string& sprite,
                               bool vertical) {
    engine::UiImage& image = object.AddComponent<engine::UiImage>();
    image.SetFillMethod(vertical ? engine::ImageFillMethod::Vertical
                                 : engine::ImageFillMethod::Horizontal);
    // An empty name leaves the new image's sprite as it is.
    if (!sprite.empty())
        image.SetSprite(sprite);
    return image;
}

float GaugeFillOf(const engine::Graphic* gauge) {
    const auto* image = dynamic_cast<const engine::UiImage*>(gauge);
    return image ? image->FillAmount() : 0.0f;
}

}  // namespace Scripts::Player
