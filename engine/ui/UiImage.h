#pragma once
// A UI picture: a sprite asset by name stretched over the element's rectangle, or a plain
// rectangle of colour when no sprite is set. Filled images (gauges) show only a part of
// the rectangle and of the sprite, from one side.

#include <string>

#include "engine/ui/Graphic.h"

namespace engine {

enum class ImageFillMethod { None, Horizontal, Vertical };
// Which side a filled image grows from: left or bottom (Start), right or top (End).
enum class ImageFillOrigin { Start, End };

// Named apart from the render module's Image (a picture in memory): both are linked into
// the game, and one name would make their members collide.
class UiImage final : public Graphic {
  public:
    const std::string& Sprite() const { return sprite_; }
    void SetSprite(std::string sprite) { sprite_ = std::move(sprite); }

    ImageFillMethod FillMethod() const { return fillMethod_; }
    void SetFillMethod(ImageFillMethod method) { fillMethod_ = method; }
    ImageFillOrigin FillOrigin() const { return fillOrigin_; }
    void SetFillOrigin(ImageFillOrigin origin) { fillOrigin_ = origin; }
    // Clamped to [0, 1]; only used with a fill method.
    float FillAmount() const { return fillAmount_; }
    void SetFillAmount(float amount);

    void AppendDrawItems(const UiDrawContext& context, UiDrawWriter& out) const override;

  private:
    std::string sprite_;
    ImageFillMethod fillMethod_ = ImageFillMethod::None;
    ImageFillOrigin fillOrigin_ = ImageFillOrigin::Start;
    float fillAmount_ = 1;
};

}  // namespace engine
