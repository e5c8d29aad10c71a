/*
 * Builds the options canvas in one pass and fills in the OptionManager it is given: objects are
 * created, their pointers are stored in its fields, then rows are added and click handlers
 * subscribed. Drawing follows creation order on the canvas, so the dim lies under the options
 * window, the levels and language screens lie over it, and the paused overlay comes on top. Both
 * sub-screens are registered with the manager and opened from their rows. A level chosen on the
 * levels screen closes the panel and may go on to the SceneProgressManager.
 */
#include "game/scenes/OptionsUi.h"

#include "engine/audio/AudioClip.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UiElements.h"
#include "engine/ui/UiImage.h"
#include "game/audio/GameClips.h"
#include "game/game_flow/SceneProgressManager.h"
#include "game/localisation/LocalizationDatabase.h"
#include "game/localisation/LocalizationKeys.h"
#include "game/scenes/LanguageUi.h"
#include "game/scenes/ScreenOrder.h"
#include "game/ui/LanguageScreen.h"
#include "game/ui/LevelSelectScreen.h"
#include "game/ui/OptionManager.h"
#include "game/ui/ScrollGridViewController.h"
#include "game/ui/UiKit.h"

namespace Scenes {

namespace {

namespace UI = Scripts::UI;
namespace Palette = Scripts::UI::Palette;
namespace Clips = Scripts::Services::GameClips;
namespace Keys = Scripts::Localization::Keys;
using engine::Vec2;
using Main::Scripts::System::SceneProgressManager;
using Scripts::Localization::SetLanguageText;

// A row's label and button in the player's language (AddRow names the row by `name`).
void Localise(const UI::OptionRow& row, std::string_view label, std::string_view value = {}) {
    // `label` and `value` are localisation keys, not text. An empty value leaves the button's text
    // alone, which the language row relies on: it shows a language's own name, not a translated
    // word.
    if (row.label)
        SetLanguageText(label, *row.label);
    if (row.value && !value.empty())
        SetLanguageText(value, *row.value);
}

constexpr float kWindowWidth = 580;
constexpr Vec2 kCloseSize{76, 76};
constexpr Vec2 kLevelsWindow{660, 1010};
// Four columns take 4 * 126 + 3 * 16 = 552 of the 600 width, and the grid's side padding has to
// fit in the rest. Five rows take 5 * 126 + 4 * 16 = 694 of the 760 height, so part of a sixth can
// show.
constexpr Vec2 kViewport{600, 760};
constexpr Vec2 kCell{126, 126};
constexpr float kCellGap = 16;
constexpr int kColumns = 4;

// Anchored to the window's top-right corner, 18 in from both edges. No click is wired here: the
// callers store the button as `closeButton` or `btnClose`.
engine::Button& CloseCross(engine::RectTransform& window) {
    return UI::CreateIconButton(window, "Close", "icon_close", {-18, -18}, kCloseSize, {1, 1});
}

// Assembles the levels screen without making a level cell: the screen is given the empty grid, its
// scroll and the snapper, and is returned inactive until the levels row calls Open.
UI::LevelSelectScreen& BuildLevelsScreen(engine::RectTransform& canvas) {
    engine::RectTransform& root = UI::CreateFill(canvas, "LevelsScreen");
    UI::AddTransition(root.gameObject(), UI::DimTransition());  // fades in and out as one
    UI::CreateDim(root, "Dim", {0.02f, 0.03f, 0.07f, 0.4f});
    engine::RectTransform& window = UI::CreatePanel(root, "Window", kLevelsWindow);
    engine::UiText& title =
        UI::CreateLabel(window, "Title", "", {0, -64}, {440, 80}, 54, Palette::kAccent);
    SetLanguageText(Keys::kLevels, title);
    // CreateLabel is given no anchor, so the label is tied to the window's top edge afterwards;
    // its -64 then counts down from there, like the hint's -128.
    title.gameObject().GetComponent<engine::RectTransform>()->SetAnchors({0.5f, 1}, {0.5f, 1});
    engine::RectTransform& hint = UI::CreateBox(window, "Hint", {0, -128}, {560, 46}, {0.5f, 1});
    SetLanguageText(Keys::kReplayHint, UI::AddText(hint, "", 30, Palette::kSoftText));
    auto& screen = root.gameObject().AddComponent<UI::LevelSelectScreen>();
    screen.closeButton = &CloseCross(window);

    engine::RectTransform& viewport =
        UI::CreateBox(window, "Viewport", {0, -188}, kViewport, {0.5f, 1});
    // Cuts off cells that have scrolled past the viewport's edges, so they do not draw over the
    // title and hint.
    viewport.gameObject().AddComponent<engine::RectMask>();
    // Takes the drags that start between the cells.
    viewport.gameObject().AddComponent<engine::UiImage>().SetColor(engine::Color::Clear());
    auto& scroll = viewport.gameObject().AddComponent<engine::ScrollRect>();
    // Drags move the list vertically, and Clamped stops it at its ends instead of letting it
    // spring past them.
    scroll.SetHorizontal(false);
    scroll.SetMovementType(engine::ScrollMovementType::Clamped);
    engine::RectTransform& content = engine::CreateUiElement("Content", viewport);
    // Stretched anchors with no extra size make the content as wide as the viewport. Its height
    // starts at 0 and comes from the grid's vertical fit below; with the pivot on the top edge,
    // added rows lengthen it downwards and the first row stays in place.
    content.SetAnchors({0, 1}, {1, 1});
    content.SetPivot({0.5f, 1});
    content.SetSizeDelta({0, 0});
    scroll.SetContent(&content);
    auto& grid = content.gameObject().AddComponent<engine::GridLayoutGroup>();
    grid.SetCellSize(kCell);
    grid.SetSpacing({kCellGap, kCellGap});
    grid.SetPadding({8, 8, 10, 10});
    grid.SetConstraint(engine::GridConstraint::FixedColumnCount, kColumns);
    grid.SetChildAlignment({0.5f, 1});
    grid.SetFitContentSize(false, true);
    // Works on the same scroll and grid as the screen; neighbouring rows lie 126 + 16 = 142 apart.
    auto& snapper = viewport.gameObject().AddComponent<UI::ScrollGridViewController>();
    snapper.scrollRect = &scroll;
    snapper.gridLayout = &grid;
    snapper.snapClip = engine::AudioClips::Load(Clips::ScrollTick);

    screen.scroll = &scroll;
    screen.grid = &grid;
    screen.snapper = &snapper;
    root.gameObject().SetActive(false);
    return screen;
}

// Uses a denser dim than the levels screen (alpha 0.8 against 0.4), with the two texts 60 above
// and 60 below the middle. The object is not hidden here; it goes to `options.pausedOverlay` as
// built.
engine::GameObject& BuildPausedOverlay(engine::RectTransform& canvas) {
    engine::RectTransform& overlay = UI::CreateFill(canvas, "PausedOverlay");
    overlay.gameObject().AddComponent<engine::UiImage>().SetColor({0.02f, 0.03f, 0.07f, 0.8f});
    SetLanguageText(Keys::kPaused, UI::CreateLabel(overlay, "Title", "", {0, 60}, {600, 150}, 110,
                                                   Palette::kAccent));
    SetLanguageText(Keys::kComeBackToGoOn, UI::CreateLabel(overlay, "Hint", "", {0, -60}, {620, 60},
                                                           34, Palette::kSoftText));
    return overlay.gameObject();
}

}  // namespace

// The order matters: the window and its rows box come first, then the rows, then the screens whose
// handlers and texts hang on those rows.
OptionsScreens BuildOptionsPanel(UI::OptionManager& options, engine::Button& openButton) {
    OptionsScreens out;
    engine::RectTransform& canvas = UI::CreateScreenCanvas("OptionsCanvas", ScreenOrder::kOptions);
    engine::RectTransform& dim = UI::CreateDim(canvas, "OptionsDim");

    engine::RectTransform& panel = UI::CreateFill(canvas, "OptionsPanel");
    UI::AddTransition(panel.gameObject(), UI::DimTransition());
    // Created with just the chrome's height, as there are no rows yet.
    engine::RectTransform& window =
        UI::CreatePanel(panel, "Window", {kWindowWidth, UI::OptionManager::kWindowChrome});
    engine::RectTransform& title = UI::CreateBox(window, "Title", {0, -40}, {440, 84}, {0.5f, 1});
    SetLanguageText(Keys::kOptions, UI::AddText(title, "", 56, Palette::kAccent));
    engine::RectTransform& rows =
        UI::CreateBox(window, "Rows", {0, -150}, {UI::OptionManager::kRowWidth, 0}, {0.5f, 1});
    // A single column stacks the rows in the order they are added. The box starts with height 0
    // and the vertical fit lengthens it: four rows take 4 * kRowHeight + 3 * kRowGap.
    auto& grid = rows.gameObject().AddComponent<engine::GridLayoutGroup>();
    grid.SetCellSize({UI::OptionManager::kRowWidth, UI::OptionManager::kRowHeight});
    grid.SetSpacing({0, UI::OptionManager::kRowGap});
    grid.SetConstraint(engine::GridConstraint::FixedColumnCount, 1);
    grid.SetFitContentSize(false, true);
    engine::Button& resume = UI::CreateButton(window, "Resume", "", {0, 40}, {320, 104});
    SetLanguageText(Keys::kResume, *UI::ButtonLabel(resume));
    // Anchor and pivot both move to the bottom edge, so the button stays 40 above it however tall
    // the window is.
    resume.GetComponent<engine::RectTransform>()->SetAnchors({0.5f, 0}, {0.5f, 0});
    resume.GetComponent<engine::RectTransform>()->SetPivot({0.5f, 0});

    // Set before the first row is added: AddSwitchRow and AddRow are passed names and texts but no
    // parent, so the manager has to hold `rows` by then.
    options.audioSampleSEClip = engine::AudioClips::Load(Clips::SoundOnSample);
    options.mainPanel = &panel.gameObject();
    options.backGround = &dim.gameObject();
    options.btnOpen = &openButton;
    options.btnClose = &CloseCross(window);
    options.closeButtons.emplace_back(&resume);
    options.panelWindow = &window;
    options.rows = &rows;

    // The name passed here is followed by Localise, which puts the player's language on the label.
    // The row's button and animator are then copied to the manager's fields for this switch.
    const UI::OptionRow sound = options.AddSwitchRow("Sound");
    Localise(sound, Keys::kSound);
    options.btnSound = sound.button;
    options.animatorSound = sound.animator;
    const UI::OptionRow haptic = options.AddSwitchRow("Haptics");
    Localise(haptic, Keys::kHaptics);
    options.btnHaptic = haptic.button;
    options.animatorHaptic = haptic.animator;
    const UI::OptionRow levelsRow = options.AddRow("Levels", "Open");
    Localise(levelsRow, Keys::kLevels, Keys::kOpen);
    // The language's name in its own script; the screen keeps it up to date.
    const UI::OptionRow languageRow = options.AddRow("Language", "");
    Localise(languageRow, Keys::kLanguage);

    UI::LevelSelectScreen& levels = BuildLevelsScreen(canvas);
    options.AddSubScreen(levels.gameObject());
    // The handler keeps a Ref and does nothing if Get returns null. AddTo ties the subscription to
    // the button, so it ends with it.
    engine::Ref<UI::LevelSelectScreen> levelsRef = &levels;
    levelsRow.button->OnClickAsObservable()
        .Subscribe([levelsRef](const engine::Unit&) {
            if (UI::LevelSelectScreen* screen = levelsRef.Get())
                screen->Open();
        })
        .AddTo(*levelsRow.button);
    // A finished level is played again; the level in play just goes on.
    levels.OnLevelChosen()
        .Subscribe([](int level) {
            // Closing comes first, whichever level was chosen. With level 12 in play, choosing 12
            // does no more than close the panel, while choosing 5 goes on to PlayLevel(5).
            if (auto* manager = UI::OptionManager::Instance())
                manager->CloseNow();
            auto* flow = SceneProgressManager::Instance();
            if (flow && level != flow->PlayedLevel())
                flow->PlayLevel(level);
        })
        .AddTo(levels);

    // Takes the row's value text by reference, so AddRow must have made one even for the empty
    // string passed above. The stored choice is written into it during this call.
    UI::LanguageScreen& language = BuildLanguageScreen(canvas, *languageRow.value);
    options.AddSubScreen(language.gameObject());
    engine::Ref<UI::LanguageScreen> languageRef = &language;
    languageRow.button->OnClickAsObservable()
        .Subscribe([languageRef](const engine::Unit&) {
            if (UI::LanguageScreen* screen = languageRef.Get())
                screen->Open();
        })
        .AddTo(*languageRow.button);

    // Created last, which puts it over the window and both sub-screens.
    options.pausedOverlay = &BuildPausedOverlay(canvas);

    // Plain pointers to objects that live in the scene; the caller does not own them.
    out.levels = &levels;
    out.soundSwitch = sound.button;
    out.hapticSwitch = haptic.button;
    out.levelsButton = levelsRow.button;
    out.language = &language;
    out.languageButton = languageRow.button;
    out.resumeButton = &resume;
    return out;
}

}  // namespace Scenes
