#include "game/ui/OptionManager.h"

#include "engine/animation/Animator.h"
#include "engine/tasks/Coroutines.h"
#include "engine/ui/Button.h"
#include "game/audio/AudioManager.h"
#include "game/rewards/ItemSweeper.h"
#include "game/time/TimeScaleManager.h"

namespace Scripts::UI {

using Services::AudioManager;

namespace {
constexpr float kSampleRepeatLimit = 0.025f;
}

void OptionManager::Init(std::vector<Player::ItemSweeper*> linkItems) {
    for (Player::ItemSweeper* item : linkItems)
        _linkItems.emplace_back(item);
    ShowPanel(false);
    PanelLoopAsync().Forget();
}

void OptionManager::ShowPanel(bool show) {
    for (engine::GameObject* go : {mainPanel.Get(), backGround.Get()})
        if (go)
            go->SetActive(show);
    if (engine::Button* close = btnClose.Get())
        close->gameObject().SetActive(show);
}

engine::Task<> OptionManager::PanelLoopAsync() {
    if (!btnOpen)
        co_return;  // a scene without the panel
    const engine::CancellationToken token = GetCancellationTokenOnDestroy();
    while (true) {
        co_await engine::FirstValue(btnOpen->OnClickAsObservable(), token);
        Open();
        for (Choice choice = co_await NextChoiceAsync(); choice != Choice::Close;
             choice = co_await NextChoiceAsync()) {
            if (choice == Choice::Sound)
                ToggleSound();
            else if (choice == Choice::Haptic)
                ToggleHaptic();
        }
        Close();
    }
}

// The first click among the four buttons; open and close both mean close.
engine::Task<OptionManager::Choice> OptionManager::NextChoiceAsync() {
    Choice choice = Choice::None;
    std::vector<engine::Disposable> subscriptions;
    auto listen = [&](const engine::Ref<engine::Button>& button, Choice meaning) {
        if (engine::Button* b = button.Get())
            subscriptions.push_back(
                b->OnClickAsObservable().Subscribe([&choice, meaning](const engine::Unit&) {
                    if (choice == Choice::None)
                        choice = meaning;
                }));
    };
    listen(btnOpen, Choice::Close);
    listen(btnClose, Choice::Close);
    listen(btnSound, Choice::Sound);
    listen(btnHaptic, Choice::Haptic);
    co_await engine::WaitUntil([&choice] { return choice != Choice::None; },
                               GetCancellationTokenOnDestroy());
    co_return choice;
}

void OptionManager::Open() {
    _isOpen = true;
    ShowPanel(true);
    if (const AudioManager* audio = AudioManager::Instance()) {
        if (engine::Animator* a = animatorSound.Get())
            a->SetBool(kIsActiveParameter, audio->IsSoundActive());
        if (engine::Animator* a = animatorHaptic.Get())
            a->SetBool(kIsActiveParameter, audio->IsHapticActive());
    }
    for (const auto& item : _linkItems)
        if (Player::ItemSweeper* sweeper = item.Get())
            sweeper->StartForceActive(kForceActiveKey);
    if (auto* time = Player::TimeScaleManager::Instance())
        time->SetTimeScaleRate(0);
}

void OptionManager::Close() {
    _isOpen = false;
    if (auto* time = Player::TimeScaleManager::Instance())
        time->SetTimeScaleRate(1);
    ShowPanel(false);
    for (const auto& item : _linkItems)
        if (Player::ItemSweeper* sweeper = item.Get())
            sweeper->EndForceActive(kForceActiveKey);
}

void OptionManager::ToggleSound() {
    AudioManager* audio = AudioManager::Instance();
    if (!audio)
        return;
    const bool on = !audio->IsSoundActive();
    audio->SetIsSoundActive(on);
    audio->UpdateMute(0);
    if (on)
        audio->Play(audioSampleSEClip, kSampleRepeatLimit, 1, 1, Services::HapticType::None);
    if (engine::Animator* a = animatorSound.Get())
        a->SetBool(kIsActiveParameter, on);
}

void OptionManager::ToggleHaptic() {
    AudioManager* audio = AudioManager::Instance();
    if (!audio)
        return;
    const bool on = !audio->IsHapticActive();
    audio->SetIsHapticActive(on);
    if (on)
        audio->SingleHaptic(1);
    if (engine::Animator* a = animatorHaptic.Get())
        a->SetBool(kIsActiveParameter, on);
}

}  // namespace Scripts::UI
