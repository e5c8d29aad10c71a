/*
 * Runs the options panel as one coroutine: it waits for a toggle request, opens the panel, acts on
 * choices until one means close, closes it and waits again. The open button, the keys, the return
 * of focus and other code all reach it through _toggleRequests. While the panel is open,
 * NextChoiceAsync also listens to the panel's own buttons. CloseNow is the one path that closes
 * without the loop; it leaves _closeRequested for the loop to catch up, and _isOpen makes the
 * second Close do nothing.
 */
#include "game/ui/OptionManager.h"

#include <algorithm>

#include "engine/animation/Animator.h"
#include "engine/input/Keyboard.h"
#include "engine/tasks/Coroutines.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiImage.h"
#include "game/audio/AudioManager.h"
#include "game/rewards/ItemSweeper.h"
#include "game/time/TimeScaleManager.h"
#include "game/ui/UiKit.h"

namespace Scripts::UI {

using Services::AudioManager;

namespace {

constexpr float kSampleRepeatLimit = 0.025f;
constexpr float kSwitchSeconds = 0.12f;
constexpr engine::Vec2 kSwitchSize{132, 66};
// The 56-wide knob's outer edge comes to 33 + 28 = 61, five units inside the track's half width of
// 66.
constexpr float kKnobTravel = 33;

// Off: the knob on the left over a grey track; on: on the right, the green fill shown.
engine::AnimatorController SwitchController() {
    // Each curve has a single key, so a clip is a fixed pose; the movement comes from the
    // transitions blending between the two.
    auto pose = [](const char* name, float knobX, float fill) {
        return engine::AnimationClip{name,
                                     kSwitchSeconds,
                                     false,
                                     {{"Knob",
                                       engine::AnimatedProperty::PositionX,
                                       engine::CurveInterpolation::Linear,
                                       {{0, knobX}}},
                                      {"On",
                                       engine::AnimatedProperty::Alpha,
                                       engine::CurveInterpolation::Linear,
                                       {{0, fill}}}}};
    };
    engine::AnimatorController controller;
    controller.name = "OptionSwitch";
    // Starts at 1, in line with the knob AddSwitchRow places on the right; Open sets the real
    // state.
    controller.parameters = {
        {OptionManager::kIsActiveParameter, engine::AnimatorParameterType::Bool, 1}};
    controller.states = {{"On", "SwitchOn"}, {"Off", "SwitchOff"}};
    engine::AnimatorTransition off{
        "On", "Off", {{OptionManager::kIsActiveParameter, engine::AnimatorConditionMode::IfNot}}};
    off.duration = kSwitchSeconds;
    engine::AnimatorTransition on{
        "Off", "On", {{OptionManager::kIsActiveParameter, engine::AnimatorConditionMode::If}}};
    on.duration = kSwitchSeconds;
    controller.transitions = {off, on};
    controller.clips = {pose("SwitchOn", kKnobTravel, 1), pose("SwitchOff", -kKnobTravel, 0)};
    return controller;
}

void SetShown(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (engine::GameObject* o = object.Get())
        o->SetActive(shown);
}

}  // namespace

// btnOpen must be set before this call, as PanelLoopAsync ends at once without it.
void OptionManager::Init(std::vector<Player::ItemSweeper*> linkItems) {
    for (Player::ItemSweeper* item : linkItems)
        _linkItems.emplace_back(item);
    ShowPanel(false, false);
    SetShown(pausedOverlay, false);
    if (engine::Button* open = btnOpen.Get())
        open->OnClickAsObservable()
            .Subscribe([this](const engine::Unit&) { RequestToggle(); })
            .AddTo(*this);
    PanelLoopAsync().Forget();
}

// Without a rows container it returns null, leaves out untouched and counts no row, so both
// callers hand back an empty OptionRow.
engine::RectTransform* OptionManager::AddRowFrame(const std::string& label, OptionRow& out) {
    engine::RectTransform* container = rows.Get();
    if (!container)
        return nullptr;
    engine::RectTransform& row = CreateBox(*container, "Row_" + label, {}, {kRowWidth, kRowHeight});
    AddTransition(row.gameObject(), ItemTransition());
    out.row = &row;
    // Centred at -115 and 240 wide, the label spans -235 to 5 in a row that runs from -250 to 250.
    out.label = &CreateLabel(row, "Label", label, {-kRowWidth / 4 + 10, 0},
                             {kRowWidth / 2 - 10, kRowHeight}, 38, Palette::kText,
                             engine::TextAlignment::Left);
    ++_rowCount;
    if (engine::RectTransform* window = panelWindow.Get()) {
        // There is one gap fewer than there are rows: three rows give 330 + 3 * 98 - 14 = 610.
        const float height =
            kWindowChrome + static_cast<float>(_rowCount) * (kRowHeight + kRowGap) - kRowGap;
        window->SetSizeDelta({window->SizeDelta().x, height});
    }
    return &row;
}

OptionRow OptionManager::AddRow(const std::string& label, const std::string& value) {
    OptionRow out;
    engine::RectTransform* row = AddRowFrame(label, out);
    if (!row)
        return out;
    // Spans 25 to 245, so it starts 20 units after the label ends.
    out.button = &CreateButton(*row, "Button", value, {kRowWidth / 4 + 10, 0},
                               {kRowWidth / 2 - 30, kRowHeight - 10}, ButtonStyle::Secondary);
    out.value = ButtonLabel(*out.button);
    return out;
}

// The returned button and animator are not stored here: to flip sound or haptics they have to be
// put into btnSound or btnHaptic and the matching animator field.
OptionRow OptionManager::AddSwitchRow(const std::string& label) {
    OptionRow out;
    engine::RectTransform* row = AddRowFrame(label, out);
    if (!row)
        return out;
    engine::RectTransform& track =
        CreateBox(*row, "Switch", {kRowWidth / 2 - kSwitchSize.x / 2 - 20, 0}, kSwitchSize);
    auto& trackImage = track.gameObject().AddComponent<engine::UiImage>();
    trackImage.SetSprite("ui_button");
    trackImage.SetColor({0.32f, 0.34f, 0.44f, 1});
    // The clips find their objects by the names On and Knob, so these must match those in
    // SwitchController.
    engine::RectTransform& on = CreateFill(track, "On");
    on.gameObject().AddComponent<engine::CanvasGroup>();
    auto& onImage = on.gameObject().AddComponent<engine::UiImage>();
    onImage.SetSprite("ui_button");
    onImage.SetColor(Palette::kGood);
    // The fill and the knob let the pointer through to the track, which carries the button.
    onImage.SetRaycastTarget(false);
    engine::RectTransform& knob = CreateBox(track, "Knob", {kKnobTravel, 0}, {56, 56});
    auto& knobImage = knob.gameObject().AddComponent<engine::UiImage>();
    knobImage.SetSprite("ui_circle");
    knobImage.SetRaycastTarget(false);
    auto& button = track.gameObject().AddComponent<engine::Button>();
    track.gameObject().AddComponent<ClickSound>();
    AddTransition(track.gameObject(), ButtonTransition()).m_Selectable = &button;
    auto& animator = track.gameObject().AddComponent<engine::Animator>();
    animator.SetController(SwitchController());
    // The switch moves while the game is paused.
    animator.SetUpdateMode(engine::AnimatorUpdateMode::UnscaledTime);
    out.button = &button;
    out.animator = &animator;
    return out;
}

void OptionManager::AddSubScreen(engine::GameObject& screen) {
    _subScreens.emplace_back(&screen);
}

void OptionManager::RequestToggle() {
    _toggleRequests.OnNext();
}

// Closes without waiting for the loop, then sets the flag that ends the wait in NextChoiceAsync.
// The loop's own Close then returns early because _isOpen is already false.
void OptionManager::CloseNow() {
    if (!_isOpen)
        return;
    Close();
    _closeRequested = true;
}

bool OptionManager::IsOptionsControl(const engine::Button& button) const {
    if (btnOpen.Get() == &button)
        return true;
    const engine::Transform& t = button.transform();
    // True for the root object itself as well as for what lies below it; an unset root matches
    // nothing.
    auto under = [&t](const engine::Ref<engine::GameObject>& root) {
        const engine::GameObject* r = root.Get();
        return r && (&r->transform() == &t || t.IsChildOf(r->transform()));
    };
    if (under(mainPanel) || under(backGround))
        return true;
    return std::any_of(_subScreens.begin(), _subScreens.end(), under);
}

bool OptionManager::IsPausedShown() const {
    const engine::GameObject* overlay = pausedOverlay.Get();
    return overlay && overlay->ActiveInHierarchy();
}

// Goes from the last added to the first and hides at most one screen; true tells Update that Esc
// has been used up.
bool OptionManager::CloseTopSubScreen() {
    for (auto it = _subScreens.rbegin(); it != _subScreens.rend(); ++it) {
        engine::GameObject* screen = it->Get();
        if (!screen || !screen->ActiveSelf())
            continue;
        // One already fading out counts as closed.
        const UITransition* transition = screen->GetComponent<UITransition>();
        if (transition && transition->state() == State::Hide)
            continue;
        HideScreen(*screen);
        return true;
    }
    return false;
}

void OptionManager::Update() {
    // Without the open button the loop has ended, so a request would have no listener.
    if (!btnOpen)
        return;
    if (engine::Keyboard::WasPressed(engine::Key::Escape)) {
        if (!_isOpen || !CloseTopSubScreen())
            RequestToggle();
    } else if (engine::Keyboard::WasPressed(engine::Key::P)) {
        RequestToggle();
    }
}

void OptionManager::OnApplicationPause(bool paused) {
    if (!btnOpen)
        return;
    SetShown(pausedOverlay, paused);
    // Back from the background: the panel is up, and play goes on when the player says.
    if (!paused && !_isOpen)
        RequestToggle();
}

void OptionManager::ShowPanel(bool show, bool animated) {
    for (engine::GameObject* go : {mainPanel.Get(), backGround.Get()}) {
        if (!go)
            continue;
        if (!animated)
            go->SetActive(show);
        else if (show)
            ShowScreen(*go);
        else
            HideScreen(*go);
    }
    // The close button switches at once, even when the panel is animated.
    if (engine::Button* close = btnClose.Get())
        close->gameObject().SetActive(show);
    // Screens over the panel are switched off outright rather than hidden with a transition, so
    // none stays up over the game.
    if (!show)
        for (const auto& screen : _subScreens)
            if (engine::GameObject* s = screen.Get())
                s->SetActive(false);
}

engine::Task<> OptionManager::PanelLoopAsync() {
    if (!btnOpen)
        co_return;  // a scene without the panel
    const engine::CancellationToken token = GetCancellationTokenOnDestroy();
    while (true) {
        co_await engine::FirstValue(_toggleRequests.AsObservable(), token);
        Open();
        // A sound or haptic choice leaves the panel open and waits again; only Close ends this
        // inner loop.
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

// The first click among the buttons; open and close both mean close, and so do a toggle
// asked for from code and CloseNow.
engine::Task<OptionManager::Choice> OptionManager::NextChoiceAsync() {
    // Declared before the subscriptions, whose handlers write to it: locals are destroyed in
    // reverse order, so the subscriptions go first.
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
    for (const auto& button : closeButtons)
        listen(button, Choice::Close);
    listen(btnSound, Choice::Sound);
    listen(btnHaptic, Choice::Haptic);
    subscriptions.push_back(_toggleRequests.Subscribe([&choice](const engine::Unit&) {
        if (choice == Choice::None)
            choice = Choice::Close;
    }));
    // Waits on a condition because CloseNow only sets a flag. If a sound click came as well, that
    // choice is returned first and the next wait ends at once, the flag being still set.
    co_await engine::WaitUntil(
        [this, &choice] { return choice != Choice::None || _closeRequested; },
        GetCancellationTokenOnDestroy());
    // None here means that CloseNow ended the wait.
    co_return choice == Choice::None ? Choice::Close : choice;
}

void OptionManager::Open() {
    _isOpen = true;
    // Left set by an earlier CloseNow, the flag would end the first wait and close the panel
    // straight away.
    _closeRequested = false;
    ShowPanel(true, true);
    if (const AudioManager* audio = AudioManager::Instance()) {
        if (engine::Animator* a = animatorSound.Get())
            a->SetBool(kIsActiveParameter, audio->IsSoundActive());
        if (engine::Animator* a = animatorHaptic.Get())
            a->SetBool(kIsActiveParameter, audio->IsHapticActive());
    }
    // The key must be the one Close passes to EndForceActive.
    for (const auto& item : _linkItems)
        if (Player::ItemSweeper* sweeper = item.Get())
            sweeper->StartForceActive(kForceActiveKey);
    if (auto* time = Player::TimeScaleManager::Instance())
        time->SetTimeScaleRate(0);
}

// The guard keeps the loop's Close after CloseNow from setting the rate to 1 again, which could
// undo a rate set in between.
void OptionManager::Close() {
    if (!_isOpen)
        return;
    _isOpen = false;
    if (auto* time = Player::TimeScaleManager::Instance())
        time->SetTimeScaleRate(1);
    ShowPanel(false, true);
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
    // The mute is updated before the sample is played, so that switching sound on can be heard.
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
