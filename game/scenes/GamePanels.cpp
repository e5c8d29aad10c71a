/*
 * Assembles the game's screens under the HUD from a few small helpers and returns pointers to the
 * parts the caller has to drive. The ready and result screens start inactive, so the caller must
 * activate them, connect the buttons and fill in the level text. Both result screens come from the
 * same function and differ only in name, title and button caption.
 */
#include "game/scenes/GamePanels.h"

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiElements.h"
#include "engine/ui/UiText.h"

namespace Scenes {

namespace {

using engine::Color;
using engine::RectTransform;
using engine::Vec2;

const Color kDim{0.02f, 0.02f, 0.05f, 0.55f};
const Color kPanel{1, 1, 1, 1};
const Color kInk{0.16f, 0.17f, 0.27f, 1};

// Anchored to a single point, the parent's centre, so `size` is the real size and `at` is the
// offset from the middle, with positive y upwards.
RectTransform& Element(const char* name, RectTransform& parent, Vec2 size, Vec2 at = {}) {
    RectTransform& rect = engine::CreateUiElement(name, parent);
    rect.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    rect.SetSizeDelta(size);
    rect.SetAnchoredPosition(at);
    return rect;
}

// `size` is the largest the text gets: when it doesn't fit `box` it shrinks instead of spilling
// out, so a longer caption needs no new layout.
engine::UiText& Label(RectTransform& parent, const char* name, const char* text, float size,
                      Color color, Vec2 box, Vec2 at = {}) {
    RectTransform& rect = Element(name, parent, box, at);
    auto& label = rect.gameObject().AddComponent<engine::UiText>();
    engine::TextStyle style;
    style.size = size;
    style.bold = true;
    style.color = color;
    style.overflow = engine::TextOverflow::Shrink;
    label.SetStyle(style);
    label.SetText(text);
    return label;
}

// A whole-screen layer, dimmed when asked, hidden until the game shows it.
RectTransform& Screen(const char* name, RectTransform& hud, bool dim) {
    RectTransform& rect = engine::CreateUiElement(name, hud);
    rect.SetAnchors({0, 0}, {1, 1});
    rect.SetSizeDelta({0, 0});
    // Without dimming the layer gets no image at all and is just a container for its children.
    if (dim)
        rect.gameObject().AddComponent<engine::Image>().SetColor(kDim);
    // Inactive from the start, so the children added afterwards don't show either until the layer
    // is activated.
    rect.gameObject().SetActive(false);
    return rect;
}

RectTransform& Card(RectTransform& screen, Vec2 size) {
    RectTransform& card = Element("Card", screen, size);
    auto& image = card.gameObject().AddComponent<engine::Image>();
    image.SetSprite("ui_panel");
    image.SetColor(kPanel);
    return card;
}

engine::Button& ButtonWithLabel(RectTransform& parent, const char* name, const char* text,
                                Vec2 at) {
    RectTransform& rect = Element(name, parent, {300, 96}, at);
    auto& image = rect.gameObject().AddComponent<engine::Image>();
    image.SetSprite("ui_button");
    auto& button = rect.gameObject().AddComponent<engine::Button>();
    // The caption's box of 280 x 80 leaves 10 units free at each side of the button and 8 above
    // and below.
    Label(rect, "Label", text, 40, Color::White(), {280, 80});
    return button;
}

// Left undimmed, with both lines below the middle, so the field stays visible behind them.
engine::GameObject& BuildReady(RectTransform& hud) {
    RectTransform& screen = Screen("GameStartPanel", hud, false);
    Label(screen, "Title", "TAP TO DROP", 64, Color::White(), {640, 90}, {0, -260});
    Label(screen, "Hint", "Drag blocks of one colour together under the ball", 28,
          Color{0.9f, 0.92f, 1, 1}, {620, 80}, {0, -340});
    return screen.gameObject();
}

// Returns the screen and hands back its button through `button`, a reference to the caller's
// pointer. The card is 360 high, so it reaches 180 each way from its centre: the title's box
// covers 35 to 125 and the button -128 to -32, which leaves 67 units between them.
engine::GameObject& BuildResult(RectTransform& hud, const char* name, const char* title,
                                const char* buttonText, engine::Button*& button) {
    RectTransform& screen = Screen(name, hud, true);
    RectTransform& card = Card(screen, {560, 360});
    Label(card, "Title", title, 56, kInk, {500, 90}, {0, 80});
    button = &ButtonWithLabel(card, "Button", buttonText, {0, -80});
    return screen.gameObject();
}

}  // namespace

GamePanels BuildGamePanels(engine::RectTransform& hud) {
    GamePanels panels;
    panels.ready = &BuildReady(hud);
    panels.complete = &BuildResult(hud, "GameCompletePanel", "LEVEL COMPLETE", "NEXT", panels.next);
    panels.gameOver = &BuildResult(hud, "GameOverPanel", "GAME OVER", "RETRY", panels.retry);
    RectTransform& level = engine::CreateUiElement("LevelText", hud);
    // Anchored to the middle of the top edge, so the text keeps its distance from the top on
    // taller screens.
    level.SetAnchors({0.5f, 1}, {0.5f, 1});
    level.SetSizeDelta({300, 60});
    level.SetAnchoredPosition({0, -150});
    panels.levelText = &Label(level, "Text", "", 34, Color::White(), {300, 60});
    return panels;
}

}  // namespace Scenes
