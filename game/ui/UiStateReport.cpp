/*
 * Publishes the state of the game's interface as one JSON field of the engine's state report.
 * Awake registers a callback under "ui" and OnDestroy removes it; in between, a call of the
 * callback runs Fields, which reads the option manager, the audio manager and the component's
 * references afresh. RectOf turns buttons into picture rectangles, and LevelsFields adds the
 * list's scroll state and its pressable cells. Absent objects become null, default values or
 * left-out keys.
 */
#include "game/ui/UiStateReport.h"

#include <algorithm>

#include "engine/audio/AudioMixer.h"
#include "engine/camera/Screen.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "game/audio/AudioManager.h"
#include "game/ui/LevelSelectScreen.h"
#include "game/ui/OptionManager.h"

namespace Scripts::UI {

namespace {

// Where a shown control is, in picture pixels from the top-left; null when hidden.
nlohmann::json RectOf(const engine::Button* button) {
    if (!button || !button->gameObject().ActiveInHierarchy())
        return nullptr;
    const auto* rect = button->gameObject().GetComponent<engine::RectTransform>();
    if (!rect)
        return nullptr;
    const engine::Rect r = rect->ScreenRect();
    // Screen rectangles are measured upwards from the bottom, so the top edge is the height less
    // YMax: in a 1280-pixel picture a button from y 100 to 196 is reported at y 1084.
    const float top = static_cast<float>(engine::Screen::Height()) - r.YMax();
    return {{"x", r.x}, {"y", top}, {"w", r.width}, {"h", r.height}};
}

nlohmann::json LevelsFields(const LevelSelectScreen* levels) {
    if (!levels)
        return nullptr;
    nlohmann::json out = {{"open", levels->IsOpen()},
                          {"first", levels->FirstListedLevel()},
                          {"count", levels->ListedCount()},
                          {"current", levels->CurrentLevel()}};
    const engine::ScrollRect* scroll = levels->scroll.Get();
    const ScrollGridViewController* snapper = levels->snapper.Get();
    // Wrapping the value in json gives both branches one type, so a missing scroll view reads as
    // null; a missing snapper gives index -1 and 0 ticks below.
    out["scroll"] = scroll ? nlohmann::json(scroll->VerticalNormalizedPosition()) : nullptr;
    out["dragging"] = scroll && scroll->IsDragging();
    out["index"] = snapper ? snapper->PositionIndex() : -1;
    out["snapping"] = snapper && snapper->IsSnapping();
    out["ticks"] = snapper ? snapper->TickCount() : 0;
    // How many rows down the list the view stands: whole when it has snapped.
    const engine::GridLayoutGroup* grid = levels->grid.Get();
    const engine::RectTransform* content = scroll ? scroll->Content() : nullptr;
    const engine::RectTransform* port = scroll ? scroll->Viewport() : nullptr;
    if (grid && content && port) {
        // Content shorter than the viewport has nowhere to scroll; without the clamp the row count
        // could turn negative.
        const float scrollable = std::max(content->Size().y - port->Size().y, 0.0f);
        const float pitch = grid->CellSize().y + grid->Spacing().y;
        // Position 1 is the top of the list, hence the inversion: with 1000 units to scroll, a
        // pitch of 200 and position 0.6, the view stands 0.4 * 1000 / 200 = 2 rows down.
        out["rows"] =
            pitch > 0 ? (1 - scroll->VerticalNormalizedPosition()) * scrollable / pitch : 0.0f;
    }
    // The cells wholly inside the viewport, which a finger can press.
    nlohmann::json cells = nlohmann::json::array();
    const engine::RectTransform* viewport = scroll ? scroll->Viewport() : nullptr;
    if (viewport && levels->IsOpen()) {
        const engine::Rect view = viewport->ScreenRect();
        for (int i = 0; i < levels->ListedCount(); ++i) {
            const int level = levels->FirstListedLevel() + i;
            const engine::Button* cell = levels->CellOf(level);
            const auto* rect =
                cell ? cell->gameObject().GetComponent<engine::RectTransform>() : nullptr;
            if (!rect)
                continue;
            const engine::Rect r = rect->ScreenRect();
            // A cell flush with the viewport's edge still counts; one cut off above or below is
            // left out.
            if (r.y >= view.y && r.YMax() <= view.YMax()) {
                nlohmann::json cellJson = RectOf(cell);
                cellJson["level"] = level;
                cells.push_back(std::move(cellJson));
            }
        }
    }
    out["cells"] = std::move(cells);
    return out;
}

}  // namespace

void UiStateReport::Awake() {
    engine::Ref<UiStateReport> self = this;
    _field = engine::StateReport::Add("ui", [self]() -> nlohmann::json {
        // Going through the Ref, not a captured this, lets the callback answer null once the
        // component is gone.
        const UiStateReport* report = self.Get();
        return report ? report->Fields() : nlohmann::json();
    });
    _added = true;
}

void UiStateReport::OnDestroy() {
    // The flag keeps a component destroyed before its Awake from removing a field it never added.
    if (_added)
        engine::StateReport::Remove(_field);
    _added = false;
}

nlohmann::json UiStateReport::Fields() const {
    nlohmann::json out;
    const OptionManager* options = OptionManager::IfRegistered();
    out["optionsOpen"] = options && options->IsOpen();
    out["pausedShown"] = options && options->IsPausedShown();
    out["timeScale"] = engine::Time::TimeScale();
    out["gameTime"] = engine::Time::TimeSinceStart();
    const auto* audio = Services::AudioManager::IfRegistered();
    // Without an audio manager these three keys are left out; with one, masterDb is still null
    // when the mixer or its parameter is missing.
    if (audio) {
        out["soundOn"] = audio->IsSoundActive();
        out["hapticOn"] = audio->IsHapticActive();
        const Services::AudioMixerManager* master = audio->master.Get();
        const auto* mixer = master && master->Mixer() ? master->Mixer().get() : nullptr;
        const auto db =
            mixer ? mixer->GetFloat(Services::AudioManager::kMasterVolume) : std::optional<float>();
        out["masterDb"] = db ? nlohmann::json(*db) : nullptr;
    }
    out["levels"] = LevelsFields(levels.Get());
    // The eight keys are there in every report, with null for a button that is unset or hidden.
    out["buttons"] = {
        {"settings", RectOf(settingsButton.Get())}, {"sound", RectOf(soundSwitch.Get())},
        {"haptic", RectOf(hapticSwitch.Get())},     {"levels", RectOf(levelsButton.Get())},
        {"resume", RectOf(resumeButton.Get())},     {"next", RectOf(nextButton.Get())},
        {"retry", RectOf(retryButton.Get())},       {"consent", RectOf(consentButton.Get())}};
    return out;
}

}  // namespace Scripts::UI
