/*
 * Turns local rectangles into draw items for the renderer, reusing the list's slots from frame to
 * frame.
 */
#include "engine/ui/UiDrawWriter.h"

#include <cmath>

namespace engine {

UiDrawItem& UiDrawWriter::Next(const UiAffine& toScreen, const Rect& localRect, const Rect* clip) {
    // The list grows only when every old slot is used. Growing may move the items, so a reference
    // returned earlier must not be kept past this call.
    if (count_ == list_.size())
        list_.emplace_back();
    UiDrawItem& item = list_[count_++];
    item.kind = UiDrawItem::Kind::Image;
    PlaceOnScreen(toScreen, localRect, item.rect, item.rotationDegrees);
    item.color = Color::White();
    item.sprite = {};
    item.uv = {0, 0, 1, 1};
    item.text = {};
    item.clipped = clip != nullptr;
    item.clip = clip ? *clip : Rect{};
    return item;
}

void PlaceOnScreen(const UiAffine& toScreen, const Rect& localRect, Rect& screenRect,
                   float& rotationDegrees) {
    const Vec2 center = toScreen.Point(localRect.Center());
    const Vec2 across = toScreen.Vector({localRect.width, 0});
    const Vec2 up = toScreen.Vector({0, localRect.height});
    const float width = across.Magnitude();
    const float height = up.Magnitude();
    screenRect = {center.x - width * 0.5f, center.y - height * 0.5f, width, height};
    // A mirrored map cannot be drawn mirrored; keep it upright rather than upside down.
    const bool mirrored = toScreen.a * toScreen.d - toScreen.b * toScreen.c < 0;
    // A mirrored map takes its angle from the up edge less a quarter turn: with scale (-1, 1)
    // across points to 180 degrees, but up stays at 90, giving 0.
    const float radians =
        mirrored ? std::atan2(up.y, up.x) - 0.5f * 3.14159265f : std::atan2(across.y, across.x);
    float degrees = radians * kRad2Deg;
    // Rounding noise from the trigonometry is snapped to exactly no turn.
    if (std::fabs(degrees) < 1e-3f)
        degrees = 0;
    rotationDegrees = degrees;
}

}  // namespace engine
