/*
 * Assembles the tutorial's objects and connects them to the TutorialManager and HintCoordinator
 * passed in. Small helpers create sprites, lines, text and images; one builder for each object
 * uses them and returns what has to be wired up. The swipe overlay and the ceiling marker are
 * world objects drawn by renderers, while the instruction, the correct mark and the ceiling cover
 * share one canvas, and the message panel has a higher one. A single SwipeTutorial serves both the
 * tutorial and the hints. The layout texts are copied into the manager last.
 */
#include "game/scenes/TutorialObjects.h"

#include <string>

#include "engine/render/LineRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/UiElements.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"
#include "game/hints/HintCoordinator.h"
#include "game/hints/SwipeTutorial.h"
#include "game/stage/TutorialLayouts.h"
#include "game/tutorial/TutorialManager.h"
#include "game/tutorial/TutorialMessageManager.h"

namespace Scenes {

namespace {

using engine::RectTransform;
using engine::Vec2;
using Scripts::Tutorial::SwipeTutorial;
using Scripts::Tutorial::TutorialManager;

// Over the blocks and the ball, under the effects' texts.
constexpr int kOverlaySortingOrder = 40;
// The instruction and the marks: over the HUD, under the flow's screens. The message
// panel is modal: over those too, under the scene changer's cover.
constexpr int kTutorialCanvasOrder = 15;
constexpr int kMessageCanvasOrder = 30;

constexpr float kLineWidth = 0.13f;
constexpr float kLineRim = 0.07f;
constexpr float kArrowSize = 0.5f;
constexpr float kMarkerSize = 1.1f;

const engine::Color kPanelColor{0.07f, 0.05f, 0.11f, 0.88f};
const engine::Color kTitleColor{1, 1, 1, 1};
const engine::Color kNoteColor{1, 0.86f, 0.45f, 1};
const engine::Color kInk{0.15f, 0.11f, 0.18f, 0.9f};

engine::SpriteRenderer& Sprite(const char* name, engine::Transform& parent, const char* sprite,
                               float size, int order) {
    engine::GameObject& object = engine::GameObject::Create(name, &parent);
    auto& renderer = object.AddComponent<engine::SpriteRenderer>();
    renderer.SetSprite(sprite);
    // A size of 0 means the renderer's size is left untouched, which is how the hand is made; the
    // arrow gets a square of 0.5.
    if (size > 0)
        renderer.SetSize(Vec2{size, size});
    renderer.SetSortingOrder(order);
    return renderer;
}

engine::LineRenderer& Line(const char* name, engine::Transform& parent, float width,
                           engine::Color start, engine::Color end, int order) {
    engine::GameObject& object = engine::GameObject::Create(name, &parent);
    auto& renderer = object.AddComponent<engine::LineRenderer>();
    renderer.SetWidth(width);
    renderer.SetColors(start, end);
    renderer.SetSortingOrder(order);
    return renderer;
}

// A canvas that keeps the whole 720 x 1280 layout on screen whatever the screen's shape.
RectTransform& TutorialCanvas(const char* name, int order) {
    RectTransform& canvas = engine::CreateCanvas(name);
    canvas.gameObject().GetComponent<engine::Canvas>()->SetSortingOrder(order);
    if (auto* scaler = canvas.gameObject().GetComponent<engine::CanvasScaler>())
        scaler->SetMatchMode(engine::ScreenMatchMode::Expand);
    return canvas;
}

engine::UiText& Text(RectTransform& parent, const std::string& text, float size,
                     engine::Color color, bool bold) {
    engine::UiText& label = parent.gameObject().AddComponent<engine::UiText>();
    engine::TextStyle style;
    style.size = size;
    style.bold = bold;
    style.color = color;
    style.overflow = engine::TextOverflow::Shrink;
    // Long text may shrink to 60 percent of the wanted size and no further: a title of 50 stops at
    // 30.
    style.minSize = size * 0.6f;
    label.SetStyle(style);
    label.SetText(text);
    // Labels never take the pointer, so a touch on the word "OK" goes to the button image behind
    // it.
    label.SetRaycastTarget(false);
    return label;
}

// A text element filling the band [bottom, top] (fractions of the parent's height) with
// side margins.
engine::UiText& TextBand(const char* name, RectTransform& parent, float bottom, float top,
                         const std::string& text, float size, engine::Color color, bool bold) {
    RectTransform& rect = engine::CreateUiElement(name, parent);
    // The anchors carry the vertical extent, so the band follows its parent's height and the size
    // delta only has to take 48 units off the width.
    rect.SetAnchors({0, bottom}, {1, top});
    rect.SetSizeDelta({-48, 0});
    return Text(rect, text, size, color, bold);
}

engine::UiImage& Image(RectTransform& rect, const char* sprite, engine::Color color) {
    auto& image = rect.gameObject().AddComponent<engine::UiImage>();
    // A null sprite leaves the image as a plain coloured rectangle, as the ceiling warning's band
    // uses it.
    if (sprite)
        image.SetSprite(sprite);
    image.SetColor(color);
    // Images made by this helper let touches through. The elements that must catch them (the
    // ceiling cover, the message dim and the close button) therefore add their UiImage directly.
    image.SetRaycastTarget(false);
    return image;
}

SwipeTutorial& BuildSwipeOverlay() {
    engine::GameObject& root = engine::GameObject::Create("SwipeTutorial");
    // Plain colours (no texture): a dark rim under a warm line that brightens to its end.
    engine::LineRenderer& shadow = Line("SwipeLineRim", root.transform(), kLineWidth + kLineRim,
                                        kInk, kInk, kOverlaySortingOrder);
    engine::LineRenderer& renderer =
        Line("SwipeLine", root.transform(), kLineWidth, {1, 0.97f, 0.85f, 1}, {1, 0.83f, 0.25f, 1},
             kOverlaySortingOrder + 1);
    engine::SpriteRenderer& arrow = Sprite("SwipeArrow", root.transform(), "tutorial_arrow",
                                           kArrowSize, kOverlaySortingOrder + 2);
    // The hand's sprite is placed by its fingertip: the finger object is the touched point.
    engine::GameObject& finger = engine::GameObject::Create("SwipeFinger", &root.transform());
    Sprite("Hand", finger.transform(), "tutorial_hand", 0, kOverlaySortingOrder + 3);

    auto& overlay = VelmoraKit::Common::AddManager<SwipeTutorial>(root);
    overlay.line = &renderer;
    overlay.lineShadow = &shadow;
    overlay.arrowHead = &arrow.gameObject();
    overlay.finger = &finger;
    // Line, arrow and hand are children of this root, so one call hides them together, after the
    // overlay has its pointers.
    root.SetActive(false);
    return overlay;
}

// The swipe instruction: a banner under the counters.
engine::GameObject& BuildInstruction(RectTransform& canvas) {
    RectTransform& banner = engine::CreateUiElement("SwipeInstruction", canvas);
    banner.SetAnchors({0, 1}, {1, 1});
    banner.SetPivot({0.5f, 1});
    // Hung from the top edge: on a 720 x 1280 canvas the banner is 664 wide and covers the strip
    // from 200 to 370 units below the top.
    banner.SetSizeDelta({-56, 170});
    banner.SetAnchoredPosition({0, -200});
    Image(banner, "ui_panel", kPanelColor);
    TextBand("Title", banner, 0.45f, 0.95f, "Drag this block here", 50, kTitleColor, true);
    TextBand("Note", banner, 0.06f, 0.45f, "Touching blocks of one colour break together", 30,
             kNoteColor, false);
    banner.gameObject().SetActive(false);
    return banner.gameObject();
}

// The correct mark: a check and a word of praise in the middle of the screen.
engine::GameObject& BuildCorrectMark(RectTransform& canvas) {
    RectTransform& mark = engine::CreateUiElement("CorrectMark", canvas);
    mark.SetSizeDelta({440, 400});
    mark.SetAnchoredPosition({0, 120});
    Image(mark, "ui_panel", kPanelColor);
    RectTransform& check = engine::CreateUiElement("Check", mark);
    check.SetAnchors({0.5f, 1}, {0.5f, 1});
    check.SetPivot({0.5f, 1});
    // Within the panel's height of 400 the check covers 28 to 268 from the top. The praise band's
    // upper edge, at 0.3 of the height, lies 280 from the top, which leaves a gap of 12.
    check.SetSizeDelta({240, 240});
    check.SetAnchoredPosition({0, -28});
    Image(check, "tutorial_correct", engine::Color::White());
    TextBand("Praise", mark, 0.04f, 0.3f, "Well done!", 64, kTitleColor, true);
    mark.gameObject().SetActive(false);
    return mark.gameObject();
}

// The ceiling warning's cover: the lower part of the screen darkens behind the words; the
// whole screen takes the touches, so nothing is moved while the warning is up.
engine::GameObject& BuildCeilingCover(RectTransform& canvas) {
    RectTransform& cover = engine::CreateUiElement("CeilingDangerCover", canvas);
    cover.FillParent();
    // This faint tint over the whole screen is what catches the touches; the darker band and its
    // texts are set to ignore them.
    cover.gameObject().AddComponent<engine::UiImage>().SetColor({0.3f, 0, 0, 0.12f});
    RectTransform& band = engine::CreateUiElement("Band", cover);
    // The lower 42 percent of the screen, about 538 units of a 1280 high canvas. The title and
    // note bands below are fractions of this band, not of the screen.
    band.SetAnchors({0, 0}, {1, 0.42f});
    band.SetSizeDelta({0, 0});
    Image(band, nullptr, {0.08f, 0.02f, 0.04f, 0.86f});
    TextBand("Title", band, 0.62f, 0.92f, "Watch out: the ceiling!", 60, {1, 0.82f, 0.3f, 1}, true);
    TextBand("Note", band, 0.1f, 0.6f,
             "Its spikes come down from now on. Each touch costs a heart, and if they reach "
             "the ball the level is lost. Keep digging!",
             36, kTitleColor, false);
    cover.gameObject().SetActive(false);
    return cover.gameObject();
}

// Created without a parent because it belongs to the world, not to a canvas. Hiding the screen
// cover therefore does not hide the marker, and each has to be switched on its own.
engine::GameObject& BuildCeilingMarker() {
    engine::GameObject& marker = engine::GameObject::Create("CeilingDangerMarker");
    Sprite("Sign", marker.transform(), "tutorial_warning", kMarkerSize, kOverlaySortingOrder);
    marker.SetActive(false);
    return marker;
}

// Builds the dim, the panel and its button from back to front, then puts the message manager on
// the dim's object and gives it the parts it works with. The message text starts empty.
// Registration comes last, so the manager is already wired when it is registered.
void BuildMessagePanel() {
    RectTransform& canvas = TutorialCanvas("TutorialMessageCanvas", kMessageCanvasOrder);
    RectTransform& root = engine::CreateUiElement("TutorialMessage", canvas);
    root.FillParent();
    // Modal: the dim takes every touch.
    root.gameObject().AddComponent<engine::UiImage>().SetColor({0, 0, 0, 0.55f});
    RectTransform& panel = engine::CreateUiElement("Panel", root);
    panel.SetSizeDelta({600, 480});
    Image(panel, "ui_panel", kPanelColor);
    engine::UiText& message = TextBand("Message", panel, 0.36f, 0.94f, "", 40, kTitleColor, false);
    RectTransform& close = engine::CreateUiElement("CloseButton", panel);
    close.SetAnchors({0.5f, 0}, {0.5f, 0});
    close.SetPivot({0.5f, 0});
    close.SetSizeDelta({300, 120});
    close.SetAnchoredPosition({0, 36});
    close.gameObject().AddComponent<engine::UiImage>().SetSprite("ui_button");
    // Sprite and colour are set by hand here since the Image helper would switch off the raycast
    // that the button needs.
    close.gameObject().GetComponent<engine::UiImage>()->SetColor({0.98f, 0.75f, 0.2f, 1});
    engine::Button& button = close.gameObject().AddComponent<engine::Button>();
    engine::UiText& ok = TextBand("OK", close, 0, 1, "OK", 52, {0.15f, 0.1f, 0.05f, 1}, true);

    auto& manager = root.gameObject().AddComponent<Scripts::Tutorial::TutorialMessageManager>();
    manager.tmpMessage = &message;
    manager.tmpOK = &ok;
    manager.btnClose = &button;
    Scripts::Tutorial::TutorialMessageManager::Register(manager);
}

}  // namespace

void BuildTutorialObjects(TutorialManager& tutorial, HintCoordinator& hints) {
    SwipeTutorial& overlay = BuildSwipeOverlay();
    RectTransform& canvas = TutorialCanvas("TutorialCanvas", kTutorialCanvasOrder);
    // The same overlay is assigned to the hints at the end, so the two users share its line, arrow
    // and hand and a change made by one shows for the other.
    tutorial.swipeTutorial = &overlay;
    tutorial.tutorialObjectBlockSwipe = &BuildInstruction(canvas);
    tutorial.correctObject = &BuildCorrectMark(canvas);
    tutorial.tutorialObjectDangerCeilingCover = &BuildCeilingCover(canvas);
    tutorial.tutorialObjectDangerCeilingObject = &BuildCeilingMarker();
    BuildMessagePanel();

    const auto& layouts = Scripts::LevelSystem::TutorialLayouts::Instance();
    using Scripts::LevelSystem::TutorialLayouts;
    tutorial.tutorialStrings = TutorialLayouts::LayoutText(layouts.tutorialStrings);
    tutorial.tutorialStrings2 = TutorialLayouts::LayoutText(layouts.tutorialStrings2);
    tutorial.tutorialStrings3 = TutorialLayouts::LayoutText(layouts.tutorialStrings3);

    hints.swipeTutorial = &overlay;
}

}  // namespace Scenes
