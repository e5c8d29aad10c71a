#pragma once
// The gem counter: an item counter whose count is the experience gathered towards the
// next power level, with a fill gauge, a power label ("Power.3") and the power-up
// effects. The power is the ball's attack damage per strike.
//
// Experience is stored under the counter's key, the power under that key followed by
// "_Power" (default 1). A damaged save (negative or absurd values) loads clamped into
// range with a warning.

#include <optional>
#include <string>

#include "engine/animation/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiText.h"
#include "game/rewards/GemExperience.h"
#include "game/rewards/ItemSweeper.h"

namespace Scripts::Player {

class GemSweeper : public ItemSweeper {
  public:
    static constexpr float kLabelDelay = 0.8f;
    static constexpr float kLabelPunchSeconds = 0.15f;
    static constexpr float kLabelSettleDelay = 0.3f;

    // --- scene settings ---
    engine::AudioClipPtr powerUpClip;
    float powerUpClipVolume = 1;
    engine::AudioClipPtr powerUpCountClip;
    float powerUpCountClipVolume = 1;
    // A filled UI image (see GaugeFill.h).
    engine::Ref<engine::Graphic> imgExpGauge;
    engine::Ref<engine::UiText> tmpPower;
    engine::Ref<engine::Animator> powerUpAnimator;
    // Where "POWER UP!" starts (over the field, clear of the HUD); the counter's pivot
    // when not set.
    engine::Ref<engine::RectTransform> powerUpTextPivot;
    // The level table's values when not set.
    std::optional<ExperienceRule> expRule;

    // The ball's attack damage; kMinPower or more.
    int CurrentPower() const { return _currentPower; }
    int NeedExp() const { return Rule().NeedExp(_currentPower); }
    // Sets the power at once with the whole power-up show (clamped into range).
    void SetPower(int value);
    void UpdateExpGauge();
    const std::string& PowerSaveKey() const { return _saveKeyPower; }

    // The power label's text in the player's language ("Power.3" in English).
    static std::string PowerText(int power);
    // Sets a power label: the language's font and PowerText(power).
    static void ShowPower(engine::UiText& label, int power);

  protected:
    void LoadOverride(const std::string& saveKey) override;
    void SaveOverride() override;
    void ResetOverride() override { _currentPower = kMinPower; }
    void OverrideUpdate() override;

  private:
    const ExperienceRule& Rule() const;
    void PlayPowerUpEffects();
    void UpdatePowerUpText(int power, bool playEffect);
    void EmitPowerUpText();

    std::string _saveKeyPower;
    int _currentPower = kMinPower;
    mutable std::optional<ExperienceRule> _loadedRule;
};

}  // namespace Scripts::Player
