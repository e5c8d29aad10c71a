#pragma once
// The in-game options panel: the open button (the HUD's settings button) shows a panel
// with a sound switch, a haptics switch and whatever other rows the scene adds, pauses
// the game while it is open (time-scale rate 0) and keeps the linked item counters on
// screen. Both switches are stored the moment they flip; switching sound on plays the
// sample sound, switching haptics on sends one full pulse.
//
// Opening and closing: the open button (pressed again it closes), the close buttons, and
// on the desktop Esc or P. Esc first closes a screen opened over the panel (AddSubScreen:
// the levels screen, a language picker). When the window loses focus a "Paused" overlay
// shows (drawn while the game stands still); when it comes back the overlay goes and the
// panel opens, so play goes on only when the player says so.
//
// Adding a row is one call, for any screen of the game that wants a setting here:
//
//   OptionRow row = options.AddRow("Language", "English");   // label, button text
//   row.button->OnClickAsObservable().Subscribe(...).AddTo(*row.button);
//   OptionRow sound = options.AddSwitchRow("Sound");          // an on/off switch
//
// Rows stack from the top in the order they are added and the window grows to hold
// them. Call AddRow while the scene is built (or inside a BuildScope).
//
// A per-scene manager; main thread only. Destroying it (a scene change) ends the loop: a
// panel open at that moment does not restore the rate nor end the counters' forced
// display.

#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/rx/Subject.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Object.h"
#include "engine/tasks/Task.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiText.h"
#include "game/kit/MonoSingleton.h"

namespace engine {
class Animator;
class Button;
}  // namespace engine
namespace Scripts::Player {
class ItemSweeper;
}

namespace Scripts::UI {

// What AddRow made: the row, its label and its control (a button; a switch is a button
// with an animator whose bool "IsActive" shows its state).
struct OptionRow {
    engine::RectTransform* row = nullptr;
    engine::UiText* label = nullptr;
    engine::Button* button = nullptr;
    engine::UiText* value = nullptr;       // the button's text; none on a switch
    engine::Animator* animator = nullptr;  // a switch's
};

class OptionManager : public VelmoraKit::Common::MonoSingleton<OptionManager> {
  public:
    static constexpr const char* kForceActiveKey = "Option";
    static constexpr const char* kIsActiveParameter = "IsActive";
    // The rows' layout, canvas units.
    static constexpr float kRowWidth = 500;
    static constexpr float kRowHeight = 84;
    static constexpr float kRowGap = 14;
    // The window beyond its rows: the title above, the resume button below.
    static constexpr float kWindowChrome = 330;

    // --- scene settings ---
    engine::AudioClipPtr audioSampleSEClip;
    engine::Ref<engine::GameObject> mainPanel;
    engine::Ref<engine::GameObject> backGround;
    engine::Ref<engine::Button> btnOpen;
    engine::Ref<engine::Button> btnClose;
    engine::Ref<engine::Button> btnSound;
    engine::Ref<engine::Button> btnHaptic;
    engine::Ref<engine::Animator> animatorSound;
    engine::Ref<engine::Animator> animatorHaptic;
    // Further buttons that close the panel (its "Resume").
    std::vector<engine::Ref<engine::Button>> closeButtons;
    // The window (it grows with the rows) and the one-column grid the rows go in.
    engine::Ref<engine::RectTransform> panelWindow;
    engine::Ref<engine::RectTransform> rows;
    // Shown while the window is in the background.
    engine::Ref<engine::GameObject> pausedOverlay;

    // Adds the counters to keep visible, hides the panel and starts its loop.
    void Init(std::vector<Player::ItemSweeper*> linkItems);

    // --- building the panel ---
    OptionRow AddRow(const std::string& label, const std::string& value);
    OptionRow AddSwitchRow(const std::string& label);
    // A screen opened over the panel: Esc closes it before the panel, and closing the
    // panel closes it.
    void AddSubScreen(engine::GameObject& screen);

    // --- asking from code (keys, the window's focus, other screens) ---
    // What the open button does: opens a closed panel, closes an open one.
    void RequestToggle();
    // Closes an open panel now (before a scene change, so that the rate is 1 again).
    void CloseNow();

    bool IsOpen() const { return _isOpen; }
    // The settings button, or a control of the panel or of a screen opened over it:
    // players of the level's own screens (the play tool) leave these alone.
    bool IsOptionsControl(const engine::Button& button) const;
    bool IsPausedShown() const;
    int RowCount() const { return _rowCount; }

  protected:
    void Update() override;
    void OnApplicationPause(bool paused) override;

  private:
    enum class Choice { None, Close, Sound, Haptic };

    engine::Task<> PanelLoopAsync();
    engine::Task<Choice> NextChoiceAsync();
    void Open();
    void Close();
    void ShowPanel(bool show, bool animated);
    void ToggleSound();
    void ToggleHaptic();
    bool CloseTopSubScreen();
    engine::RectTransform* AddRowFrame(const std::string& label, OptionRow& out);

    std::vector<engine::Ref<Player::ItemSweeper>> _linkItems;
    std::vector<engine::Ref<engine::GameObject>> _subScreens;
    engine::Subject<engine::Unit> _toggleRequests;
    bool _isOpen = false;
    bool _closeRequested = false;
    int _rowCount = 0;
};

}  // namespace Scripts::UI
