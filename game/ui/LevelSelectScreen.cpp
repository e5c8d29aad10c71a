/*
 * Rebuilds the level buttons at every Open and publishes the level of a clicked one through
 * _chosen. Fill removes the old cells, reads the current level, makes one cell for each level from
 * _first to _current and then scrolls. CellOf, MakeCell and ScrollTo count from _first, so Fill
 * sets it and _current before it makes a cell.
 */
#include "game/ui/LevelSelectScreen.h"

#include <algorithm>
#include <string>

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiImage.h"
#include "game/game_flow/SceneProgressManager.h"
#include "game/localisation/LocalizationDatabase.h"
#include "game/localisation/LocalizationKeys.h"
#include "game/ui/UIHSV.h"
#include "game/ui/UiKit.h"

namespace Scripts::UI {

namespace {
namespace Localization = Scripts::Localization;
using Main::Scripts::System::SceneProgressManager;
}  // namespace

// A level of 99 still lists from 0; 100 lists from 1 and 250 from 151, which keeps the range at a
// hundred cells.
int LevelSelectScreen::FirstLevelListed(int current) {
    current = std::max(current, 0);
    return current >= kMaxCells ? current - (kMaxCells - 1) : 0;
}

void LevelSelectScreen::Start() {
    if (engine::Button* close = closeButton.Get())
        close->OnClickAsObservable()
            .Subscribe([this](const engine::Unit&) { Close(); })
            .AddTo(*this);
}

bool LevelSelectScreen::IsOpen() const {
    return gameObject().ActiveSelf();
}

void LevelSelectScreen::Open() {
    ShowScreen(gameObject());
    Fill();
}

void LevelSelectScreen::Close() {
    HideScreen(gameObject());
}

// With _first at 151, level 153 is index 2; a level outside the list gives null.
engine::Button* LevelSelectScreen::CellOf(int level) const {
    const int index = level - _first;
    if (index < 0 || index >= static_cast<int>(_cells.size()))
        return nullptr;
    return _cells[static_cast<std::size_t>(index)].Get();
}

// Cells in groups of four share a hue: offset 9 gives 9 / 4 % 6 * 9 = 18, and the hues start over
// after 24 cells.
engine::Button& LevelSelectScreen::MakeCell(engine::RectTransform& content, int level) {
    const bool completed = level < _current;
    const engine::Vec2 size = grid ? grid->CellSize() : engine::Vec2{120, 120};
    // The object's name keeps the 0-based level while the label shows one more, added in long long
    // because level may be the int limit.
    engine::Button& cell = CreateButton(content, "Level_" + std::to_string(level),
                                        std::to_string(static_cast<long long>(level) + 1), {}, size,
                                        completed ? ButtonStyle::Secondary : ButtonStyle::Accent);
    engine::RectTransform& rect = *cell.gameObject().GetComponent<engine::RectTransform>();
    // A hundred cells must not wait for one another to pop in.
    if (auto* transition = cell.gameObject().GetComponent<UITransition>())
        transition->m_ShowStateOption.m_IgnoreParent = true;
    // Each row of cells a little further round the colour wheel.
    if (auto* tint = cell.gameObject().GetComponent<UIHSV>())
        tint->hue = static_cast<float>((level - _first) / 4 % 6) * 9;
    // The number sits in the upper part; below it a tick, or "Now" for the level in play.
    if (engine::UiText* number = ButtonLabel(cell)) {
        auto* box = number->gameObject().GetComponent<engine::RectTransform>();
        box->SetAnchors({0, 0.4f}, {1, 1});
        box->SetOffsetMin({10, 0});
        box->SetOffsetMax({-10, -8});
    }
    if (completed) {
        engine::RectTransform& tick = CreateBox(rect, "Tick", {0, 10}, {34, 34}, {0.5f, 0});
        auto& image = tick.gameObject().AddComponent<engine::UiImage>();
        image.SetSprite("icon_check");
        image.SetColor(Palette::kGood);
        image.SetRaycastTarget(false);
    } else {
        engine::RectTransform& now = CreateBox(rect, "Now", {0, 8}, {size.x - 16, 36}, {0.5f, 0});
        Localization::SetLanguageText(Localization::Keys::kNowPlaying,
                                      AddText(now, "", 26, Palette::kAccentText));
    }
    // The subscription is tied to the cell, not to the screen, so the handler holds a Ref and
    // checks it before publishing.
    engine::Ref<LevelSelectScreen> self = this;
    cell.OnClickAsObservable()
        .Subscribe([self, level](const engine::Unit&) {
            if (LevelSelectScreen* screen = self.Get())
                screen->_chosen.OnNext(level);
        })
        .AddTo(cell);
    return cell;
}

void LevelSelectScreen::Fill() {
    engine::ScrollRect* area = scroll.Get();
    engine::RectTransform* content = area ? area->Content() : nullptr;
    if (!content)
        return;
    for (const auto& old : _cells)
        if (engine::Button* cell = old.Get()) {
            // Switched off first, so an old cell is out of sight even if its destruction comes
            // later than the new cells.
            cell->gameObject().SetActive(false);
            engine::World::Destroy(&cell->gameObject());
        }
    _cells.clear();
    _current = std::max(SceneProgressManager::CurrentLevel(), 0);
    _first = FirstLevelListed(_current);
    {
        BuildScope scope;
        // At the int limit level <= _current would never turn false and ++level would overflow, so
        // the break below ends the loop first.
        for (int level = _first; level <= _current; ++level) {
            _cells.emplace_back(&MakeCell(*content, level));
            if (level == _current)
                break;  // the stored level may be the int limit
        }
    }
    ScrollTo(_current);
    if (ScrollGridViewController* s = snapper.Get())
        s->RefreshGrid();
}

void LevelSelectScreen::ScrollTo(int level) {
    engine::ScrollRect* area = scroll.Get();
    engine::GridLayoutGroup* layout = grid.Get();
    engine::RectTransform* viewport = area ? area->Viewport() : nullptr;
    engine::RectTransform* content = area ? area->Content() : nullptr;
    if (!area || !layout || !viewport || !content)
        return;
    // The cells were only just added; without this the sizes read below could be those from before
    // the fill.
    engine::Canvas::ForceUpdateCanvases();
    const float scrollable = content->Size().y - viewport->Size().y;
    // Also keeps a zero divisor out of the division below.
    if (scrollable <= 0) {
        area->SetVerticalNormalizedPosition(1);
        return;
    }
    const int columns = std::max(layout->ColumnCount(), 1);
    // The row above the level's own is aimed at the top: offset 99 in 4 columns is row 24, so row
    // 23.
    const int row = std::max((level - _first) / columns - 1, 0);
    const float pitch = layout->CellSize().y + layout->Spacing().y;
    area->SetVerticalNormalizedPosition(
        1 - std::clamp(pitch * static_cast<float>(row) / scrollable, 0.0f, 1.0f));
    area->StopMovement();
}

}  // namespace Scripts::UI
