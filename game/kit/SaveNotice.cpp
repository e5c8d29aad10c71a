/*
 * Polls the store's last save failure each frame and drives the banner, the log and the retries
 * from it. An empty reason means saving works. The told flag is shared by the process, while the
 * timer and banner state belong to each component.
 */
#include "game/kit/SaveNotice.h"

#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"

namespace VelmoraKit::Common {

namespace {
// Whether the log has been told of the failures now running (process-wide: the boot's
// notice and the game scene's share it).
bool g_told = false;
}  // namespace

std::string SaveNotice::TextFor(const std::string& why) {
    return "Progress cannot be saved (" + why + "). It is kept while the game runs.";
}

void SaveNotice::Awake() {
    Hide();
}

void SaveNotice::Update() {
    std::string why = engine::PlayerPrefs::LastSaveFailure();
    if (why.empty()) {
        if (g_told) {
            g_told = false;
            engine::Log::Message("Progress is saved again.");
        }
        Hide();
        return;
    }
    if (!g_told) {
        g_told = true;
        engine::Log::Warning("Progress cannot be saved: " + why +
                             "; it is kept in memory and saved as soon as the store takes it.");
    }
    Show(why);
    // Unscaled time keeps the retries coming while the game is paused.
    _sinceRetry += engine::Time::UnscaledDeltaTime();
    if (_sinceRetry >= kRetrySeconds) {
        _sinceRetry = 0;
        // The outcome is not read here; the next Update sees it through LastSaveFailure.
        engine::PlayerPrefs::TrySave();
    }
}

void SaveNotice::Show(const std::string& why) {
    // A changed reason passes this test and rewrites the label, though the log stays quiet.
    if (_visible && why == _shown)
        return;
    _shown = why;
    _visible = true;
    if (engine::UiText* text = label.Get())
        text->SetText(TextFor(why));
    if (engine::GameObject* shown = banner.Get())
        shown->SetActive(true);
}

void SaveNotice::Hide() {
    if (!_visible)
        return;
    _visible = false;
    _sinceRetry = 0;
    if (engine::GameObject* shown = banner.Get())
        shown->SetActive(false);
}

}  // namespace VelmoraKit::Common
