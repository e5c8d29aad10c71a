#include "engine/ui/UiText.h"

namespace engine {

void UiText::SetStyle(TextStyle style) {
    SetColor(style.color);
    style_ = std::move(style);
}

void UiText::AppendDrawItems(const UiDrawContext& context, UiDrawWriter& out) const {
    const Color color = FinalColor(context.groupAlpha);
    if (color.a <= 0 || text_.empty() || context.localRect.width <= 0 ||
        context.localRect.height <= 0)
        return;
    UiDrawItem& item = out.Next(context.toScreen, context.localRect, context.clip);
    item.kind = UiDrawItem::Kind::Text;
    item.color = color;
    item.text = text_;
    // Assigned member by member: the font string keeps the capacity of last frame's item.
    item.style.font = style_.font;
    item.style.color = color;
    item.style.alignment = style_.alignment;
    item.style.overflow = style_.overflow;
    item.style.bold = style_.bold;
    // Sizes follow the element's vertical scale on screen (canvas scale included).
    const float pixelsPerUnit = context.toScreen.Vector({0, 1}).Magnitude();
    item.style.size = style_.size * pixelsPerUnit;
    item.style.minSize = style_.minSize * pixelsPerUnit;
}

}  // namespace engine
