#pragma once
// The language screen, opened from the options panel's language row over the paused
// game: the fourteen languages on an arc (CircularScrollView), each named in its own
// script and drawn in its own font, and a note under the arc.
//
// The language the arc settles on is the player's choice: it is stored at once
// (UserLanguageService::SaveLanguage, under its DeviceLanguage name), the row shows its
// name, and the note says, in that language and its font, that it applies at the next
// start. The texts on screen stay in the language this run began with: the table is
// read once, at start-up. Settling back on the language in use clears the note.
//
// Open turns the arc to the stored choice (or the device's language) without storing
// anything. Items are the arc panel's children in Languages() order.
//
// Main thread only.

#include "engine/rx/CompositeDisposable.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiText.h"
#include "game/localisation/LanguageTable.h"
#include "game/ui/CircularScrollView.h"

namespace Scripts::UI {

class LanguageScreen : public engine::Component {
  public:
    // --- scene settings ---
    engine::Ref<CircularScrollView> arc;
    engine::Ref<engine::UiText> note;      // "applies at the next start", in the choice's language
    engine::Ref<engine::UiText> rowValue;  // the options row's value: the choice's name
    engine::Ref<engine::Button> closeButton;

    void Open();
    void Close();
    bool IsOpen() const;

    // The language the screen shows as chosen: the stored one (or the device's) until the
    // arc settles on another.
    const Localization::LanguageRow& Choice() const;
    // The language the texts of this run are in.
    Localization::LanguageColumn RunLanguage() const;

    // The stored choice (or the device's language), as the picker opens on it.
    static const Localization::LanguageRow& StoredChoice();
    // Shows a language's name in its own font: the options row's value, an arc item.
    static void ShowName(engine::UiText& label, const Localization::LanguageRow& language);

  protected:
    void Awake() override;
    void Start() override;

  private:
    void OnSettled(engine::RectTransform* item);
    void ShowChoice();
    int IndexOf(const engine::RectTransform* item) const;

    int _choice = 0;
    engine::CompositeDisposable _subscriptions;
};

}  // namespace Scripts::UI
