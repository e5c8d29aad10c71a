#pragma once
// An item counter at the edge of the screen (coins, stars, gems). Its particle
// attractor flies the item's particles to it; each one that arrives adds one to the
// count, once per frame for all that arrived in it (one sound, one floating "+n", one
// shake). The counter shows while particles fly or while something forces it, and
// hides a second after the last arrival.
//
// The count lives in the preference store under the key the level setup gives it; it
// is saved on pause, on destruction and when the game flow asks. A counter without a
// key neither loads nor saves. A stored count below 0 is a damaged save: it loads as 0
// with a warning. Counts stop at the int limit.
//
// Subclasses hook in through LoadOverride, SaveOverride, ResetOverride (called in that
// order by the operations of the same name) and OverrideUpdate (after each addition).

#include <string>
#include <utility>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/rx/CompositeDisposable.h"
#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiText.h"
#include "game/rewards/ParticleUIAttractor.h"
#include "game/rewards/WorldTextType.h"

namespace Scripts::Player {

class ItemSweeper : public engine::Component {
  public:
    static constexpr float kShowSeconds = 1;
    static constexpr float kFlashSeconds = 0.025f;
    static constexpr float kTextDistance = 5;

    // --- scene settings ---
    WorldTextType textType = WorldTextType::Default;
    engine::AudioClipPtr pointClip;
    float pointClipVolume = 1;
    engine::Ref<UI::ParticleUIAttractor> particleUIAttractor;
    engine::Ref<engine::RectTransform> pivotObject;
    engine::Ref<engine::GameObject> imgFlash;
    engine::Ref<engine::UiText> tmpBeginValue;
    engine::Ref<engine::Animator> animator;
    bool isForceShow = false;
    float hapticPower = 0;

    // Level setup: takes the animator, listens to the attractor, shows the count and
    // (unless always shown) hides the counter.
    void Init();
    // Saves the count under the old key, then loads it from saveKey.
    void SaveInitAndLoad(const std::string& saveKey);
    void SaveBeginValue();
    // Count to 0 (and the subclass's reset), saved.
    void ResetSave();
    // Adds `count` as arrivals do (sound, text, flash, shake) and saves at once: for what
    // the player is given outside play (an ad's reward). Nothing for 0 or less.
    void AddAndSave(int count);

    void StartForceActive(const std::string& key);
    void EndForceActive(const std::string& key);

    bool IsShow() const { return _isShow; }
    bool IsForceActive() const { return !_forceActiveKeys.empty() || isForceShow; }
    int BeginValue() const { return _beginValue; }
    const std::string& SaveKey() const { return _saveKey; }
    // Arrivals reported and not yet added.
    int PendingValue() const { return _sumValue; }
    // Strength of the running shake; 0 when idle.
    float ShakeStrength() const { return _doShake.second; }

  protected:
    virtual void LoadOverride(const std::string& /*saveKey*/) {}
    virtual void SaveOverride() {}
    virtual void ResetOverride() {}
    virtual void OverrideUpdate() {}

    void Update() override;
    void OnApplicationPause(bool paused) override;
    void OnDestroy() override;

    // A floating text starting kTextDistance in front of the main camera at the pivot's
    // screen point, flying at `speed` back toward the camera's plane (turned by up to
    // ±maxTurnDegrees about the view axis), parented to the camera. Nothing without a
    // camera or pivot.
    void EmitTextFromPivot(WorldTextType type, std::string text, float size, float speed,
                           float maxTurnDegrees, float drag, const WorldTextFade& fade) const;
    void ShowBeginValue();

    int _beginValue = 0;

  private:
    void SetIsShow(bool show);
    void UpdateVisibility();
    void AddArrivals();
    void EmitAddedText(int added);
    void Flash();
    void Shake(int added);

    std::vector<std::string> _forceActiveKeys;
    float _showTime = 0;
    int _sumValue = 0;
    engine::Tween _doFlash;
    std::pair<engine::Tween, float> _doShake{engine::Tween{}, 0.0f};
    bool _isShow = false;
    std::string _saveKey;
    engine::CompositeDisposable _subscriptions;
};

}  // namespace Scripts::Player
