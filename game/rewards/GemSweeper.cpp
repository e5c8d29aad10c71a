/*
 * Turns the experience gathered by ItemSweeper into power. The base adds arrivals to _beginValue
 * and then calls OverrideUpdate, which spends experience on a power step, starts the effects and
 * refreshes the gauge. Loading and saving follow the base in the same way: LoadOverride runs after
 * _beginValue is read, and SaveOverride writes the power beside it. On a power-up the label lags
 * behind _currentPower, since its text changes in a delayed call.
 */
#include "game/rewards/GemSweeper.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/TweenFactory.h"
#include "game/audio/AudioManager.h"
#include "game/kit/IntPrefService.h"
#include "game/localisation/LocalizationDatabase.h"
#include "game/localisation/LocalizationKeys.h"
#include "game/rewards/GaugeFill.h"

namespace Scripts::Player {

using Scripts::Services::AudioManager;
using Scripts::Services::HapticType;
using Scripts::Services::IntPrefService;

namespace {
constexpr float kRepeatLimit = 0.025f;
constexpr const char* kPowerUpTrigger = "PowerUpTrigger";
constexpr const char* kPowerSuffix = "_Power";
constexpr float kPowerUpTextSpeed = 30;
}  // namespace

namespace Localization = Scripts::Localization;

std::string GemSweeper::PowerText(int power) {
    return Localization::LanguageText(Localization::Keys::kPowerLevel, {std::to_string(power)});
}

void GemSweeper::ShowPower(engine::UiText& label, int power) {
    Localization::SetLanguageText(Localization::Keys::kPowerLevel, label, {std::to_string(power)});
}

const ExperienceRule& GemSweeper::Rule() const {
    // A rule set in the scene wins. Otherwise the level table is read at first use and the result
    // kept, defaults after a failed read included, so it is not read again.
    if (expRule)
        return *expRule;
    if (!_loadedRule)
        _loadedRule = ExperienceRule::FromLevelDesigner();
    return *_loadedRule;
}

void GemSweeper::UpdateExpGauge() {
    SetGaugeFill(imgExpGauge.Get(), ExpGaugeFill(_beginValue, NeedExp()));
}

void GemSweeper::OverrideUpdate() {
    // One step per addition: with the defaults, 400 experience at power 1 becomes power 2 with 290
    // left, which is above the next need of 170 but waits for the next arrivals.
    const LevelCheck check = CheckLevel(_beginValue, _currentPower, Rule());
    if (check.poweredUp) {
        _beginValue = check.experience;
        PlayPowerUpEffects();
        _currentPower = check.power;
        UpdatePowerUpText(_currentPower, true);
        EmitPowerUpText();
    }
    UpdateExpGauge();
}

// Experience stays as it is, and the gauge is redrawn because the need changes with the power.
// Nothing is stored here; the power is written at the next save.
void GemSweeper::SetPower(int value) {
    PlayPowerUpEffects();
    _currentPower = std::clamp(value, kMinPower, kMaxPower);
    UpdatePowerUpText(_currentPower, true);
    EmitPowerUpText();
    UpdateExpGauge();
}

void GemSweeper::LoadOverride(const std::string& saveKey) {
    // A key "Gems" gives "Gems_Power". Until this runs the key is empty and SaveOverride stores
    // nothing.
    _saveKeyPower = saveKey + kPowerSuffix;
    const int storedPower = IntPrefService::Load(_saveKeyPower, kMinPower);
    const StoredProgress progress = ClampStoredProgress(_beginValue, storedPower, Rule());
    if (progress.powerChanged)
        engine::Log::Warning("The power stored under " + _saveKeyPower + " is " +
                             std::to_string(storedPower) + "; it is read as " +
                             std::to_string(progress.power));
    if (progress.experienceChanged)
        engine::Log::Warning("The experience stored under " + saveKey + " is " +
                             std::to_string(_beginValue) + "; it is read as " +
                             std::to_string(progress.experience));
    _currentPower = progress.power;
    _beginValue = progress.experience;
    ShowBeginValue();
    UpdateExpGauge();
    UpdatePowerUpText(_currentPower, false);
}

void GemSweeper::SaveOverride() {
    if (!_saveKeyPower.empty())
        IntPrefService::Store(_saveKeyPower, _currentPower);
}

void GemSweeper::PlayPowerUpEffects() {
    if (auto* audio = AudioManager::Instance())
        audio->Play(powerUpClip, kRepeatLimit, powerUpClipVolume, 1, HapticType::None);
    if (engine::Animator* a = powerUpAnimator.Get())
        a->SetTrigger(kPowerUpTrigger);
}

void GemSweeper::UpdatePowerUpText(int power, bool playEffect) {
    engine::UiText* label = tmpPower.Get();
    if (!label)
        return;
    if (!playEffect) {
        ShowPower(*label, power);
        return;
    }
    // Each power-up runs its own sequence; a second one inside the delays overlaps it.
    engine::Ref<engine::UiText> handle = label;
    // The power is captured by value, so overlapping sequences write the level they were started
    // for. The label is looked up again after the delay, as it may be gone by then.
    engine::DelayedCall(*this, kLabelDelay, [this, handle, power] {
        engine::UiText* text = handle.Get();
        if (!text)
            return;
        if (auto* audio = AudioManager::Instance())
            audio->Play(powerUpCountClip, kRepeatLimit, powerUpCountClipVolume, 1,
                        HapticType::None);
        ShowPower(*text, power);
        engine::Transform& t = text->transform();
        // The timing adds up to 0.8 + 0.15 + 0.3 + 0.15 = 1.4 seconds, ending at scale 1.
        engine::DoPunchScale(t, {0, 1, 0}, kLabelPunchSeconds, {10, 1})
            .SetLink(*this)
            .OnComplete([this, &t] {
                engine::DoScale(t, 1.0f, kLabelPunchSeconds)
                    .SetDelay(kLabelSettleDelay)
                    .SetLink(*this);
            });
    });
}

void GemSweeper::EmitPowerUpText() {
    EmitTextFromPivot(
        WorldTextType::PowerUp, Localization::LanguageText(Localization::Keys::kPowerUp), 4,
        kPowerUpTextSpeed, 0, 10, {1, 1, engine::Ease::InExpo}, powerUpTextPivot.Get());
}

}  // namespace Scripts::Player
