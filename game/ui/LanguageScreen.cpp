/*
 * Lets the player pick a language on an arc and stores it for the next start. _choice is a row
 * index into L::Languages(), and the arc's items must stand in the same order, since OnSettled
 * takes an item's place as its row. Awake loads the stored choice, Open turns the arc to it, and
 * an item that comes to rest goes through OnSettled, which saves first and only then updates
 * _choice and the labels.
 */
#include "game/ui/LanguageScreen.h"

#include <exception>
#include <string>

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "game/localisation/LocalizationDatabase.h"
#include "game/localisation/LocalizationKeys.h"
#include "game/localisation/UserLanguageService.h"
#include "game/ui/UiKit.h"

namespace Scripts::UI {

namespace {

namespace L = Scripts::Localization;

std::size_t RowIndexOf(L::LanguageColumn column) {
    const auto languages = L::Languages();
    for (std::size_t i = 0; i < languages.size(); ++i)
        if (languages[i].column == column)
            return i;
    // A column without a row falls back to the first language, so the result can be used as an
    // index while the table has rows.
    return 0;
}

}  // namespace

void LanguageScreen::ShowName(engine::UiText& label, const L::LanguageRow& language) {
    // The name is written in its own language, so the label takes that language's font; the rest
    // of its style is kept.
    engine::TextStyle style = label.Style();
    style.font = L::StartedDatabase().FontOf(language.font);
    label.SetStyle(style);
    label.SetText(std::string(language.nativeName));
}

const L::LanguageRow& LanguageScreen::StoredChoice() {
    return L::Languages()[RowIndexOf(L::ColumnFor(L::UserLanguageService::LoadLanguageEnum()))];
}

void LanguageScreen::Awake() {
    _choice = static_cast<int>(RowIndexOf(StoredChoice().column));
    ShowChoice();
}

void LanguageScreen::Start() {
    if (engine::Button* close = closeButton.Get())
        close->OnClickAsObservable()
            .Subscribe([this](const engine::Unit&) { Close(); })
            .AddTo(*this);
    if (CircularScrollView* view = arc.Get())
        view->OnSelectionChanged()
            .Subscribe([this](engine::RectTransform* item) {
                // A drag's first notices can arrive while HasSnapped is still true from the last
                // rest, as the arc clears it only in its Update; the IsDragging check keeps those
                // out.
                const CircularScrollView* v = arc.Get();
                // Only where the arc comes to rest: the languages it passes are not chosen.
                if (v && v->HasSnapped() && !v->IsDragging())
                    OnSettled(item);
            })
            .AddTo(*this);
}

bool LanguageScreen::IsOpen() const {
    return gameObject().ActiveSelf();
}

void LanguageScreen::Open() {
    ShowScreen(gameObject());
    // Comes after the screen is shown: when the arc is enabled it starts a snap to the nearest
    // item, which JumpTo ends.
    if (CircularScrollView* view = arc.Get())
        view->JumpTo(_choice);
}

void LanguageScreen::Close() {
    HideScreen(gameObject());
}

const L::LanguageRow& LanguageScreen::Choice() const {
    return L::Languages()[static_cast<std::size_t>(_choice)];
}

// The language the text database is using now, which can differ from the choice until the next
// start.
L::LanguageColumn LanguageScreen::RunLanguage() const {
    return L::ColumnFor(L::StartedDatabase().CurrentLanguage());
}

int LanguageScreen::IndexOf(const engine::RectTransform* item) const {
    const CircularScrollView* view = arc.Get();
    if (!view || !item)
        return -1;
    const auto& items = view->Items();
    for (std::size_t i = 0; i < items.size(); ++i)
        if (items[i].Get() == item)
            return static_cast<int>(i);
    return -1;
}

void LanguageScreen::OnSettled(engine::RectTransform* item) {
    const int index = IndexOf(item);
    // An unknown item gives -1, and a child beyond the table has no language. The test against
    // _choice also stops the jump back after a failed save, which publishes the old item again,
    // from saving once more.
    if (index < 0 || index >= static_cast<int>(L::Languages().size()) || index == _choice)
        return;
    const L::LanguageRow& chosen = L::Languages()[static_cast<std::size_t>(index)];
    try {
        L::UserLanguageService::SaveLanguage(engine::DeviceLanguageName(chosen.language));
    } catch (const std::exception& error) {
        // The arc shows it, but the next start would not: say so, and keep the old one.
        engine::Log::Error(std::string("The language choice ") + std::string(chosen.code) +
                           " could not be stored: " + error.what());
        if (CircularScrollView* view = arc.Get())
            view->JumpTo(_choice);
        return;
    }
    // Reached only after a successful save, so the labels do not show a choice that was not
    // stored.
    _choice = index;
    ShowChoice();
}

void LanguageScreen::ShowChoice() {
    const L::LanguageRow& choice = Choice();
    if (engine::UiText* value = rowValue.Get())
        ShowName(*value, choice);
    engine::UiText* shown = note.Get();
    if (!shown)
        return;
    // Going back to the running language leaves nothing to wait for, so the note is emptied.
    if (choice.column == RunLanguage()) {
        shown->SetText("");
        return;
    }
    // In the language chosen, which the player reads; the table is not switched to it.
    const L::LocalizationDatabase& database = L::StartedDatabase();
    engine::TextStyle style = shown->Style();
    style.font = database.FontOf(choice.font);
    shown->SetStyle(style);
    if (const L::LocalizationEntry* entry = database.EntryOf(L::Keys::kAppliesAtNextStart)) {
        shown->SetText(entry->loc.Text(choice.column));
    } else {
        engine::Log::Error("The text table lacks the key \"" +
                           std::string(L::Keys::kAppliesAtNextStart) + "\"; showing the key");
        shown->SetText(std::string(L::Keys::kAppliesAtNextStart));
    }
}

}  // namespace Scripts::UI
