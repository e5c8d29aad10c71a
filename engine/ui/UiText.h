#pragma once
// A UI text: a string set in the element's rectangle with a TextStyle. The renderer
// measures and lays it out (wrapping or shrinking as the style says); the UI hands it the
// rectangle in pixels and the size scaled to pixels. The graphic's colour is the text's
// colour: SetStyle takes the style's colour over, and the style's own colour is not used
// after that.

#include <string>

#include "engine/core/TextStyle.h"
#include "engine/ui/Graphic.h"

namespace engine {

class UiText final : public Graphic {
  public:
    const std::string& Text() const { return text_; }
    void SetText(std::string text) { text_ = std::move(text); }
    const TextStyle& Style() const { return style_; }
    void SetStyle(TextStyle style);
    void SetFontSize(float size) { style_.size = size; }
    // The font asset alone; the colour and the rest of the style stay.
    void SetFont(std::string font) { style_.font = std::move(font); }

    void AppendDrawItems(const UiDrawContext& context, UiDrawWriter& out) const override;

  private:
    std::string text_;
    TextStyle style_;
};

}  // namespace engine
