#include "game/scenes/LanguageUi.h"

#include <cmath>
#include <string>
#include <vector>

#include "engine/scene/GameObject.h"
#include "game/localisation/LanguageTable.h"
#include "game/localisation/LocalizationDatabase.h"
#include "game/localisation/LocalizationKeys.h"
#include "game/ui/LanguageScreen.h"
#include "game/ui/UiKit.h"

namespace Scenes {

namespace {

namespace UI = Scripts::UI;
namespace Palette = Scripts::UI::Palette;
namespace L = Scripts::Localization;
using engine::Vec2;

constexpr Vec2 kWindow{680, 720};
constexpr Vec2 kArc{640, 360};
constexpr Vec2 kNote{560, 90};
// The arc: a wide circle whose centre is far above the panel, so that the names ride a
// gentle curve with the chosen one lowest, in the middle, and one on either side of it.
constexpr Vec2 kItem{230, 64};
constexpr float kRadius = 800;
constexpr float kItemGap = 225;       // between the middles of neighbouring names
constexpr float kMiddleHeight = 130;  // of the middle name over the panel's bottom
constexpr float kArcBottom = -170;    // the panel's bottom, from the window's middle

}  // namespace

UI::LanguageScreen& BuildLanguageScreen(engine::RectTransform& canvas, engine::UiText& rowValue) {
    engine::RectTransform& root = UI::CreateFill(canvas, "LanguageScreen");
    UI::CreateDim(root, "Dim", {0.02f, 0.03f, 0.07f, 0.4f});
    engine::RectTransform& window = UI::CreatePanel(root, "Window", kWindow);
    engine::RectTransform& titleBox =
        UI::CreateBox(window, "Title", {0, -64}, {440, 80}, {0.5f, 1});
    L::SetLanguageText(L::Keys::kLanguage, UI::AddText(titleBox, "", 54, Palette::kAccent));
    engine::Button& close =
        UI::CreateIconButton(window, "Close", "icon_close", {-18, -18}, {76, 76}, {1, 1});

    std::vector<std::string> names;
    for (const L::LanguageRow& language : L::Languages())
        names.emplace_back(language.nativeName);
    UI::CircularScrollView& arc = UI::CreateArcPicker(window, "Languages", kArc, names);
    auto& arcRect = *arc.GetComponent<engine::RectTransform>();
    // The circle's centre is the panel's pivot (read when the arc wakes, after this); the
    // panel's bottom stays kArcBottom under the window's middle.
    arcRect.SetPivot({0.5f, (kRadius + kMiddleHeight) / kArc.y});
    arcRect.SetAnchoredPosition({0, kArcBottom + kRadius + kMiddleHeight});
    const float step = std::asin(kItemGap / kRadius) * engine::kRad2Deg;
    arc.radius = kRadius;
    arc.itemSpacingAngle = step;
    arc.minAngle = -90 - 1.5f * step;
    arc.maxAngle = -90 + 1.5f * step;
    // Each name in its own script's font, whatever the language in use.
    std::size_t i = 0;
    for (engine::Transform* item : arc.transform().Children()) {
        if (i >= L::Languages().size())
            break;
        if (auto* rect = item->gameObject().GetComponent<engine::RectTransform>())
            rect->SetSizeDelta(kItem);
        if (engine::Transform* text = item->Find("Text"))
            if (auto* label = text->gameObject().GetComponent<engine::UiText>())
                UI::LanguageScreen::ShowName(*label, L::Languages()[i]);
        ++i;
    }

    engine::RectTransform& noteBox = UI::CreateBox(window, "Note", {0, 70}, kNote, {0.5f, 0});
    engine::UiText& note = UI::AddText(noteBox, "", 34, Palette::kSoftText);

    // The row says the choice before the screen is first opened.
    UI::LanguageScreen::ShowName(rowValue, UI::LanguageScreen::StoredChoice());
    auto& screen = root.gameObject().AddComponent<UI::LanguageScreen>();
    screen.arc = &arc;
    screen.note = &note;
    screen.rowValue = &rowValue;
    screen.closeButton = &close;
    root.gameObject().SetActive(false);
    return screen;
}

}  // namespace Scenes
