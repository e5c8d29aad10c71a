#include "game/scenes/FlowPanels.h"

#include <string>
#include <string_view>

#include "engine/animation/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiElements.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"
#include "game/audio/GameClips.h"
#include "game/game_flow/SceneProgressManager.h"
#include "game/localisation/LocalizationDatabase.h"
#include "game/localisation/LocalizationKeys.h"
#include "game/scenes/CounterUi.h"
#include "game/scenes/ScreenOrder.h"
#include "game/ui/ButtonInteractableAnimatorSync.h"
#include "game/ui/ResultScreen.h"
#include "game/ui/Rotate.h"
#include "game/ui/UiKit.h"

namespace Scenes {

namespace {

namespace UI = Scripts::UI;
namespace Palette = Scripts::UI::Palette;
namespace Keys = Scripts::Localization::Keys;
using engine::Vec2;
using Scripts::Localization::SetLanguageText;

constexpr Vec2 kWindowSize{580, 640};
constexpr Vec2 kButtonSize{340, 110};
constexpr float kButtonY = -kWindowSize.y / 2 + 90;

// A result line: an icon and the amount beside it.
engine::UiText& EarnedLine(engine::RectTransform& window, const std::string& name, const char* icon,
                           float y) {
    engine::RectTransform& line = UI::CreateBox(window, name, {0, y}, {400, 64});
    UI::AddTransition(line.gameObject(), UI::ItemTransition());
    UI::CreateIcon(line, "Icon", icon, {-150, 0}, {56, 56});
    return UI::CreateLabel(line, "Amount", "", {40, 0}, {300, 60}, 44, Palette::kText,
                           engine::TextAlignment::Left, engine::TextOverflow::ShrinkLine);
}

// The result screens' buttons wait until the panel has popped in: a tap meant for the
// field as the level ends does not skip the screen. They look faded meanwhile.
engine::AnimatorController InteractableController() {
    auto pose = [](const char* name, float alpha) {
        return engine::AnimationClip{name,
                                     0.15f,
                                     false,
                                     {{"",
                                       engine::AnimatedProperty::Alpha,
                                       engine::CurveInterpolation::Linear,
                                       {{0, alpha}}}}};
    };
    engine::AnimatorController controller;
    controller.name = "ResultButton";
    controller.parameters = {{"IsInteractable", engine::AnimatorParameterType::Bool, 1}};
    controller.states = {{"Ready", "ButtonReady"}, {"Waiting", "ButtonWaiting"}};
    engine::AnimatorTransition wait{
        "Ready", "Waiting", {{"IsInteractable", engine::AnimatorConditionMode::IfNot}}};
    engine::AnimatorTransition ready{
        "Waiting", "Ready", {{"IsInteractable", engine::AnimatorConditionMode::If}}};
    ready.duration = wait.duration = 0.15f;
    controller.transitions = {wait, ready};
    controller.clips = {pose("ButtonReady", 1), pose("ButtonWaiting", 0.45f)};
    return controller;
}

engine::Button& ResultButton(engine::RectTransform& window, const char* name, std::string_view key,
                             UI::ResultScreen& screen) {
    engine::Button& button = UI::CreateButton(window, name, "", {0, kButtonY}, kButtonSize);
    SetLanguageText(key, *UI::ButtonLabel(button));
    auto& animator = button.gameObject().AddComponent<engine::Animator>();
    animator.SetController(InteractableController());
    animator.SetUpdateMode(engine::AnimatorUpdateMode::UnscaledTime);
    button.gameObject().AddComponent<UI::ButtonInteractableAnimatorSync>().animator = &animator;
    screen.button = &button;
    return button;
}

engine::RectTransform& BuildCompletePanel(engine::RectTransform& canvas,
                                          Main::Scripts::System::SceneProgressManager& flow,
                                          FlowScreens& out) {
    engine::RectTransform& panel = UI::CreateFill(canvas, "GameCompletePanel");
    auto& screen = panel.gameObject().AddComponent<UI::ResultScreen>();
    screen.outcome = UI::LevelOutcomeKind::Complete;
    screen.coinCounter = flow.coinSweeper;
    screen.gemCounter = flow.gemSweeper;
    screen.jingle = engine::AudioClips::Load(Scripts::Services::GameClips::LevelCompleteJingle);
    engine::RectTransform& window = UI::CreatePanel(panel, "Window", kWindowSize, {0, 20});
    // The screen writes its words as it opens (ResultScreen::Fill).
    screen.title = &UI::CreateLabel(window, "Title", "", {0, 250}, {520, 84}, 52, Palette::kAccent);
    // The star turns slowly, as it does before the camera.
    engine::RectTransform& star = UI::CreateBox(window, "Star", {-150, 140}, {96, 96});
    auto& starImage = star.gameObject().AddComponent<engine::UiImage>();
    starImage.SetSprite("star");
    starImage.SetRaycastTarget(false);
    auto& turn = star.gameObject().AddComponent<UI::Rotate>();
    turn.axis = {0, 0, 1};
    turn.speed = 25;
    turn.sinWave = 40;
    screen.starText =
        &UI::CreateLabel(window, "StarAmount", "", {40, 140}, {300, 70}, 52, Palette::kText,
                         engine::TextAlignment::Left, engine::TextOverflow::ShrinkLine);
    screen.coinText = &EarnedLine(window, "Coins", "coin", 40);
    screen.gemText = &EarnedLine(window, "Gems", "gem", -40);
    screen.timeText =
        &UI::CreateLabel(window, "Time", "", {0, -118}, {480, 56}, 38, Palette::kSoftText);
    out.next = &ResultButton(window, "NextButton", Keys::kNext, screen);
    out.complete = &screen;
    return panel;
}

engine::RectTransform& BuildGameOverPanel(engine::RectTransform& canvas,
                                          Main::Scripts::System::SceneProgressManager& flow,
                                          FlowScreens& out) {
    engine::RectTransform& panel = UI::CreateFill(canvas, "GameOverPanel");
    auto& screen = panel.gameObject().AddComponent<UI::ResultScreen>();
    screen.outcome = UI::LevelOutcomeKind::GameOver;
    screen.coinCounter = flow.coinSweeper;
    screen.gemCounter = flow.gemSweeper;
    screen.jingle = engine::AudioClips::Load(Scripts::Services::GameClips::GameOverJingle);
    UI::CreateDim(panel, "Dim");
    engine::RectTransform& window = UI::CreatePanel(panel, "Window", {kWindowSize.x, 560});
    const float top = 560.0f / 2;
    screen.title =
        &UI::CreateLabel(window, "Title", "", {0, top - 70}, {520, 84}, 58, Palette::kDanger);
    screen.reasonText = &UI::CreateLabel(window, "Reason", "", {0, top - 170}, {500, 110}, 42);
    screen.keptText =
        &UI::CreateLabel(window, "Kept", "", {0, top - 290}, {500, 100}, 34, Palette::kSoftText);
    engine::Button& retry =
        UI::CreateButton(window, "RetryButton", "", {0, -560.0f / 2 + 90}, kButtonSize);
    SetLanguageText(Keys::kRetry, *UI::ButtonLabel(retry));
    auto& animator = retry.gameObject().AddComponent<engine::Animator>();
    animator.SetController(InteractableController());
    animator.SetUpdateMode(engine::AnimatorUpdateMode::UnscaledTime);
    retry.gameObject().AddComponent<UI::ButtonInteractableAnimatorSync>().animator = &animator;
    screen.button = &retry;
    out.retry = &retry;
    out.gameOver = &screen;
    return panel;
}

}  // namespace

FlowScreens BuildFlowPanels(Main::Scripts::System::SceneProgressManager& flow) {
    FlowScreens out;
    engine::RectTransform& canvas = UI::CreateScreenCanvas("FlowCanvas", ScreenOrder::kFlow);

    engine::RectTransform& board = UI::CreateFill(canvas, "BlackBoard");
    board.gameObject().AddComponent<engine::UiImage>().SetColor(Palette::kDim);
    UI::AddTransition(board.gameObject(), UI::DimTransition());

    // The ready screen: its call to play on a backing that reads over any block.
    engine::RectTransform& ready = UI::CreateFill(canvas, "GameStartPanel");
    engine::RectTransform& backing = UI::CreateBacking(ready, "Backing", {0, -300}, {460, 110});
    UI::AddTransition(backing.gameObject(), UI::ItemTransition());
    SetLanguageText(Keys::kTapToStart,
                    UI::CreateLabel(backing, "TapToStart", "", {}, {400, 90}, 56));

    engine::RectTransform& complete = BuildCompletePanel(canvas, flow, out);
    engine::RectTransform& over = BuildGameOverPanel(canvas, flow, out);

    // The level, on the HUD's layout: right of the star counter.
    engine::RectTransform& safe = UI::CreateSafeArea(canvas);
    engine::RectTransform& top = engine::CreateUiElement("LevelTextHolder", safe);
    top.SetAnchors({0, 1}, {1, 1});
    top.SetPivot({0.5f, 1});
    top.SetOffsetMin({HudLayout::kLevelLeft, HudLayout::kStarAt.y - HudLayout::kRowHeight});
    top.SetOffsetMax({-HudLayout::kMargin, HudLayout::kStarAt.y});
    engine::RectTransform& levelRect = UI::CreateFill(top, "LevelText");
    engine::UiText& level =
        UI::AddText(levelRect, "", 40, Palette::kText, engine::TextAlignment::Center,
                    engine::TextOverflow::ShrinkLine);

    flow.gameStartPanel = &ready.gameObject();
    flow.gameCompletePanel = &complete.gameObject();
    flow.gameOverPanel = &over.gameObject();
    flow.blackBoard = &board.gameObject();
    flow.nextButton = out.next;
    flow.retryButton = out.retry;
    flow.levelText = &level;
    flow.disableUIs.push_back(&top.gameObject());
    // Shown by the flow when their time comes.
    complete.gameObject().SetActive(false);
    over.gameObject().SetActive(false);
    board.gameObject().SetActive(false);
    return out;
}

}  // namespace Scenes
