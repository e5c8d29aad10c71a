/*
 * Builds the flow's canvas, with its dimming board, three full-screen panels and level text, and
 * stores pointers to them in the SceneProgressManager. Nothing here shows or hides a panel or
 * connects a button's click: that is left to the flow. Captions are looked up by key in the text
 * table, except the level text, which starts without one.
 */
#include "game/scenes/FlowPanels.h"

#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiElements.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"
#include "game/game_flow/SceneProgressManager.h"
#include "game/localisation/LocalizationDatabase.h"
#include "game/localisation/LocalizationKeys.h"

namespace Scenes {

namespace {

// Above the touch surface and the counters, below the scene changer's cover.
constexpr int kFlowSortingOrder = 20;

// With the anchors on opposite corners, a zero size delta means exactly the parent's size, so the
// element follows the canvas on any screen shape.
engine::RectTransform& FullScreen(const char* name, engine::RectTransform& parent) {
    engine::RectTransform& rect = engine::CreateUiElement(name, parent);
    rect.SetAnchors({0, 0}, {1, 1});
    rect.SetSizeDelta({0, 0});
    return rect;
}

namespace Keys = Scripts::Localization::Keys;

// `key`: the text's key in the text table; empty for a label the flow fills.
engine::UiText& Label(const char* name, engine::RectTransform& parent, std::string_view key,
                      float y, float size) {
    // Stretches across the parent's width, with `y` measured from its middle. The box is twice the
    // text size high: size 56 gives 112 units, leaving room above and below the line.
    engine::RectTransform& rect = engine::CreateUiElement(name, parent);
    rect.SetAnchors({0, 0.5f}, {1, 0.5f});
    rect.SetSizeDelta({0, size * 2});
    rect.SetAnchoredPosition({0, y});
    engine::UiText& label = rect.gameObject().AddComponent<engine::UiText>();
    engine::TextStyle style;
    style.size = size;
    style.bold = true;
    label.SetStyle(style);
    // With an empty key the text table is not asked and the label stays as created until someone
    // sets its text.
    if (!key.empty())
        Scripts::Localization::SetLanguageText(key, label);
    return label;
}

// Sets no anchors of its own, so the position is relative to whatever CreateUiElement gives by
// default. The caption is a child stretched over the button's width; its box of 96 units fits the
// height of 130.
engine::Button& PanelButton(const char* name, engine::RectTransform& panel, std::string_view key) {
    engine::RectTransform& rect = engine::CreateUiElement(name, panel);
    rect.SetSizeDelta({360, 130});
    rect.SetAnchoredPosition({0, -220});
    rect.gameObject().AddComponent<engine::UiImage>().SetColor({0.98f, 0.75f, 0.2f, 1});
    Label("Text", rect, key, 0, 48).SetColor({0.15f, 0.1f, 0.05f, 1});
    return rect.gameObject().AddComponent<engine::Button>();
}

}  // namespace

void BuildFlowPanels(Main::Scripts::System::SceneProgressManager& flow) {
    engine::RectTransform& canvas = engine::CreateCanvas("FlowCanvas");
    canvas.gameObject().GetComponent<engine::Canvas>()->SetSortingOrder(kFlowSortingOrder);

    // Created ahead of the panels, which are meant to show over its dimming.
    engine::RectTransform& board = FullScreen("BlackBoard", canvas);
    board.gameObject().AddComponent<engine::UiImage>().SetColor({0, 0, 0, 0.6f});

    engine::RectTransform& ready = FullScreen("GameStartPanel", canvas);
    Label("TapToStart", ready, Keys::kTapToStart, -300, 56);

    engine::RectTransform& complete = FullScreen("GameCompletePanel", canvas);
    Label("Title", complete, Keys::kLevelComplete, 160, 72);
    engine::Button& next = PanelButton("NextButton", complete, Keys::kNext);

    engine::RectTransform& over = FullScreen("GameOverPanel", canvas);
    Label("Title", over, Keys::kGameOver, 160, 72);
    engine::Button& retry = PanelButton("RetryButton", over, Keys::kRetry);

    engine::RectTransform& top = engine::CreateUiElement("LevelTextHolder", canvas);
    top.SetAnchors({0, 1}, {1, 1});
    // The pivot on the top edge makes the 100-unit strip hang down from the top of the canvas
    // instead of being centred on it.
    top.SetPivot({0.5f, 1});
    top.SetSizeDelta({0, 100});
    // Small enough to sit between the counters at the top corners.
    engine::UiText& level = Label("LevelText", top, {}, 0, 34);

    // The flow keeps plain pointers, so it must not use them once this canvas has been destroyed.
    flow.gameStartPanel = &ready.gameObject();
    flow.gameCompletePanel = &complete.gameObject();
    flow.gameOverPanel = &over.gameObject();
    flow.blackBoard = &board.gameObject();
    flow.nextButton = &next;
    flow.retryButton = &retry;
    flow.levelText = &level;
    // Appended, so entries already in the list stay. The holder is listed, not the label, so the
    // whole strip is switched together.
    flow.disableUIs.push_back(&top.gameObject());
}

}  // namespace Scenes
