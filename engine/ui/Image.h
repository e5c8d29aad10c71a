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

// The render module's engine::Image (a picture in memory) has the same name. Both are
// linked into the game, so their implicit members would collide (one vtable calling the
// other's destructor); the inline namespace gives this one distinct symbols while code
// still writes engine::Image. No file may include both headers.
inline namespace ui {

class Image final : public Graphic {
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

}  // namespace ui

}  // namespace engine
