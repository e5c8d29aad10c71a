#pragma once
// The in-game options panel: an open button shows a sound switch and a haptics switch,
// pauses the game while it is open, and keeps the linked item counters on screen.
// Both switches are stored the moment they flip.

#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Object.h"
#include "engine/tasks/Task.h"
#include "game/kit/MonoSingleton.h"

namespace engine {
class Animator;
class Button;
}  // namespace engine
namespace Scripts::Player {
class ItemSweeper;
}

namespace Scripts::UI {

class OptionManager : public VelmoraKit::Common::MonoSingleton<OptionManager> {
  public:
    static constexpr const char* kForceActiveKey = "Option";
    static constexpr const char* kIsActiveParameter = "IsActive";

    engine::AudioClipPtr audioSampleSEClip;
    engine::Ref<engine::GameObject> mainPanel;
    engine::Ref<engine::GameObject> backGround;
    engine::Ref<engine::Button> btnOpen;
    engine::Ref<engine::Button> btnClose;
    engine::Ref<engine::Button> btnSound;
    engine::Ref<engine::Button> btnHaptic;
    engine::Ref<engine::Animator> animatorSound;
    engine::Ref<engine::Animator> animatorHaptic;

    // Adds the counters to keep visible, hides the panel and starts its loop.
    void Init(std::vector<Player::ItemSweeper*> linkItems);

    bool IsOpen() const { return _isOpen; }

  private:
    enum class Choice { None, Close, Sound, Haptic };

    engine::Task<> PanelLoopAsync();
    engine::Task<Choice> NextChoiceAsync();
    void Open();
    void Close();
    void ShowPanel(bool show);
    void ToggleSound();
    void ToggleHaptic();

    std::vector<engine::Ref<Player::ItemSweeper>> _linkItems;
    bool _isOpen = false;
};

}  // namespace Scripts::UI
