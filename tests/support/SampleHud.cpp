/*
 * Builds one UI tree from the canvas down, creating each parent before its children because the
 * reference it returns is what they are attached to. Most elements go through Box, which places
 * them by offset from the parent's centre; the scrolled content sets its own anchors instead, so
 * that it can follow its view's width and grow with its rows.
 */
#include "tests/support/SampleHud.h"

#include <string>

#include "engine/core/TextStyle.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UiElements.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"

namespace engine::testing {

namespace {

// An element pinned by its centre to its parent's centre, offset by `at`.
RectTransform& Box(RectTransform& parent, const std::string& name, Vec2 at, Vec2 size) {
    // Neither anchors nor pivot are set here, so the pinning by the centre rests on what
    // CreateUiElement gives a new element.
    RectTransform& rect = CreateUiElement(name, parent);
    rect.SetSizeDelta(size);
    rect.SetAnchoredPosition(at);
    return rect;
}

}  // namespace

RectTransform& BuildSampleHud() {
    RectTransform& canvas = CreateCanvas("Hud");
    for (int i = 0; i < 6; ++i)
        Box(canvas, "Icon" + std::to_string(i), {-300.0f + 100 * i, 560}, {80, 80})
            .gameObject()
            .AddComponent<UiImage>()
            .SetSprite("counter_icon_with_a_long_sprite_name");
    for (int i = 0; i < 6; ++i) {
        // Labels share the icons' x positions, -300 to 200 in steps of 100; at 90 wide they leave
        // 10 between neighbours.
        auto& text = Box(canvas, "Label" + std::to_string(i), {-300.0f + 100 * i, 480}, {90, 40})
                         .gameObject()
                         .AddComponent<UiText>();
        TextStyle style;
        style.font = "DejaVuSansCondensed-BoldOblique";
        text.SetStyle(style);
        text.SetText("12345 coins collected so far");
    }
    RectTransform& panel = Box(canvas, "Panel", {0, 0}, {600, 600});
    panel.gameObject().AddComponent<CanvasGroup>().SetAlpha(0.8f);
    panel.gameObject().AddComponent<UiImage>();
    RectTransform& view = Box(panel, "Scroll", {0, 0}, {500, 500});
    view.gameObject().AddComponent<RectMask>();
    RectTransform& content = CreateUiElement("Content", view);
    // Both anchors lie on the view's top edge, from left to right, and the pivot is at the top, so
    // added height extends downwards while the top row stays put.
    content.SetAnchors({0, 1}, {1, 1});
    content.SetPivot({0.5f, 1});
    content.gameObject().AddComponent<GridLayoutGroup>().SetFitContentSize(false, true);
    view.gameObject().AddComponent<ScrollRect>().SetContent(&content);
    for (int i = 0; i < 16; ++i) {
        // The grid lays out its cells, so this offset and size are only placeholders.
        GameObject& cell = Box(content, "Cell" + std::to_string(i), {}, {1, 1}).gameObject();
        cell.AddComponent<UiImage>();
        cell.AddComponent<Button>();
    }
    return canvas;
}

}  // namespace engine::testing
