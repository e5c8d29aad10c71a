/*
 * Runs an item counter on the screen. Arriving particles and AddAndSave put amounts into
 * _sumValue; AddArrivals moves the whole sum into _beginValue, the saved count, and plays the
 * sound, text, flash and shake. Subclasses join in through the Override hooks, which run after the
 * base has updated its own value. Saves do nothing until SaveInitAndLoad has given a key.
 * Visibility is kept apart from the count: flying particles or force keys show the counter, and a
 * timer hides it.
 */
#include "game/rewards/ItemSweeper.h"

#include <algorithm>

#include "engine/camera/Camera.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/TweenFactory.h"
#include "game/audio/AudioManager.h"
#include "game/kit/IntPrefService.h"
#include "game/rewards/CountText.h"
#include "game/rewards/SaturatingCount.h"
#include "game/rewards/WorldTextManager.h"

namespace Scripts::Player {

using engine::Vec3;
using Scripts::Services::AudioManager;
using Scripts::Services::HapticType;
using Scripts::Services::IntPrefService;

namespace {
constexpr float kRepeatLimit = 0.025f;
constexpr const char* kIsActive = "IsActive";
constexpr float kTextSpeed = 10;
constexpr float kTextMaxTurnDegrees = 30;
constexpr float kShakeSeconds = 0.05f;
}  // namespace

void ItemSweeper::Init() {
    if (!animator)
        animator = GetComponent<engine::Animator>();
    if (engine::GameObject* flash = imgFlash.Get())
        flash->SetActive(false);
    // Cleared first, so a second Init does not count arrivals twice.
    _subscriptions.Clear();
    // Arrivals only gather here, so several in one frame become one addition with one "+n" text.
    if (UI::ParticleUIAttractor* attractor = particleUIAttractor.Get())
        attractor->OnDead()
            .Subscribe([this](int arrived) { _sumValue = SaturatingAdd(_sumValue, arrived); })
            .AddTo(_subscriptions);
    ShowBeginValue();
    if (!isForceShow)
        if (engine::Animator* a = animator.Get())
            a->SetBool(kIsActive, false);
}

void ItemSweeper::SaveInitAndLoad(const std::string& saveKey) {
    // Saves under the old key before it is replaced; at the first call the key is empty and this
    // does nothing.
    SaveBeginValue();
    _saveKey = saveKey;
    int stored = IntPrefService::Load(saveKey, 0);
    if (stored < 0) {
        engine::Log::Warning("The count stored under " + saveKey + " is " + std::to_string(stored) +
                             "; it is read as 0");
        stored = 0;
    }
    _beginValue = stored;
    ShowBeginValue();
    LoadOverride(saveKey);
}

void ItemSweeper::SaveBeginValue() {
    if (_saveKey.empty())
        return;
    // A store failure is logged and goes no further, so pausing and destroying carry on; the count
    // stays in memory for the next save.
    try {
        IntPrefService::Save(_saveKey, _beginValue);
        SaveOverride();
    } catch (const engine::PreferenceStoreException& e) {
        engine::Log::Error("Could not save the count under " + _saveKey + ": " + e.Detail());
    }
}

void ItemSweeper::ResetSave() {
    _beginValue = 0;
    ResetOverride();
    SaveBeginValue();
    ShowBeginValue();
}

void ItemSweeper::AddAndSave(int count) {
    if (count <= 0)
        return;
    // Arrivals still pending go in with it: 2 waiting and a count of 5 make one "+7".
    _sumValue = SaturatingAdd(_sumValue, count);
    AddArrivals();
    SaveBeginValue();
}

void ItemSweeper::StartForceActive(const std::string& key) {
    // A key is held once however often it is started, so one EndForceActive releases it.
    if (std::find(_forceActiveKeys.begin(), _forceActiveKeys.end(), key) == _forceActiveKeys.end())
        _forceActiveKeys.push_back(key);
    SetIsShow(true);
}

void ItemSweeper::EndForceActive(const std::string& key) {
    auto it = std::find(_forceActiveKeys.begin(), _forceActiveKeys.end(), key);
    if (it == _forceActiveKeys.end())
        return;
    _forceActiveKeys.erase(it);
    if (!IsForceActive())
        SetIsShow(false);
}

void ItemSweeper::SetIsShow(bool show) {
    if (show == _isShow)
        return;
    _isShow = show;
    if (engine::Animator* a = animator.Get())
        a->SetBool(kIsActive, show);
}

void ItemSweeper::ShowBeginValue() {
    if (engine::UiText* text = tmpBeginValue.Get())
        text->SetText(CountText(_beginValue));
}

void ItemSweeper::Update() {
    UpdateVisibility();
    if (_sumValue > 0)
        AddArrivals();
}

void ItemSweeper::UpdateVisibility() {
    const UI::ParticleUIAttractor* attractor = particleUIAttractor.Get();
    const bool inFlight = attractor && attractor->ActiveParticleCount() > 0;
    // The time is refilled while particles fly or a key holds the counter, so kShowSeconds starts
    // to run down only afterwards.
    if (inFlight || IsForceActive()) {
        _showTime = kShowSeconds;
        SetIsShow(true);
    } else if (_isShow) {
        _showTime -= engine::Time::DeltaTime();
        if (_showTime <= 0)
            SetIsShow(false);
    }
}

void ItemSweeper::AddArrivals() {
    AudioManager* audio = AudioManager::Instance();
    if (audio && hapticPower > 0)
        audio->SingleHaptic(hapticPower);
    // Emptied as it is taken, so the same amount is not added again at the next Update.
    const int added = std::exchange(_sumValue, 0);
    if (audio)
        audio->PlayRandomConstPitch(pointClip, kRepeatLimit, pointClipVolume, HapticType::None);
    _beginValue = SaturatingAdd(_beginValue, added);
    ShowBeginValue();
    OverrideUpdate();
    EmitAddedText(added);
    Flash();
    Shake(added);
}

void ItemSweeper::EmitTextFromPivot(WorldTextType type, std::string text, float size, float speed,
                                    float maxTurnDegrees, float drag,
                                    const WorldTextFade& fade) const {
    engine::Camera* camera = engine::Camera::main();
    const engine::RectTransform* pivot = pivotObject.Get();
    if (!camera || !pivot)
        return;
    const engine::Vec2 screen = pivot->ScreenPoint();
    const Vec3 start = camera->ScreenToWorldPoint({screen.x, screen.y, kTextDistance});
    const Vec3 back = camera->transform().Position() - start;
    const float length = back.Magnitude();
    // Guards against dividing by zero when the start lies at the camera; the text then gets no
    // velocity.
    const Vec3 toward = length > 1e-5f ? back / length : Vec3{};
    const float turn =
        maxTurnDegrees > 0 ? engine::Random::Range(-maxTurnDegrees, maxTurnDegrees) : 0.0f;
    // The z part is dropped after normalising, so the text can start slower than speed: with back
    // (3, 0, -4) and speed 10, toward is (0.6, 0, -0.8) and the text moves at 6. The turn changes
    // the direction, not the length.
    const Vec3 velocity =
        engine::Quaternion::AngleAxis(turn, Vec3::Forward()) * Vec3{toward.x, toward.y, 0} * speed;
    if (WorldTextManager* texts = WorldTextManager::Instance())
        texts->ShowMessage(type, std::move(text), size, start, {velocity, drag}, fade,
                           &camera->transform());
}

void ItemSweeper::EmitAddedText(int added) {
    EmitTextFromPivot(textType, "+" + std::to_string(added), 2, kTextSpeed, kTextMaxTurnDegrees, 0,
                      {0.2f, 0.1f, engine::Ease::InExpo});
}

void ItemSweeper::Flash() {
    engine::GameObject* flash = imgFlash.Get();
    if (!flash)
        return;
    flash->SetActive(true);
    _doFlash.Complete();
    engine::Ref<engine::GameObject> handle = flash;
    _doFlash = engine::DelayedCall(*this, kFlashSeconds, [handle] {
                   if (engine::GameObject* f = handle.Get())
                       f->SetActive(false);
               }).SetUpdate(true);
}

void ItemSweeper::Shake(int added) {
    engine::RectTransform* pivot = pivotObject.Get();
    if (!pivot)
        return;
    const float strength = static_cast<float>(added) * 0.3f + 1;
    // A weaker or equal shake does not cut off a running one: adding 10 gives 10 × 0.3 + 1 = 4, so
    // adding 1 (1.3) meanwhile is ignored and adding 20 (7) takes over.
    if (_doShake.first.IsActive() && _doShake.second >= strength)
        return;
    _doShake.first.Complete();
    engine::Transform& t = pivot->transform();
    engine::ShakeParams params{2, 90, true, false};
    _doShake.first =
        engine::DoShakePosition(t, {strength * 10, strength * 10, 0}, kShakeSeconds, params)
            .SetEase(engine::Ease::InOutSine)
            .SetLink(*this)
            .OnComplete([this, &t] {
                // The pivot has to rest at local position zero and scale one, as other values are
                // lost after a shake.
                t.SetLocalScale(Vec3::One());
                t.SetLocalPosition(Vec3::Zero());
                _doShake = {engine::Tween{}, 0.0f};
            });
    _doShake.second = strength;
}

void ItemSweeper::OnApplicationPause(bool paused) {
    if (paused)
        SaveBeginValue();
}

void ItemSweeper::OnDestroy() {
    // Ends the subscription first, as its handler uses this object.
    _subscriptions.Dispose();
    SaveBeginValue();
}

}  // namespace Scripts::Player
