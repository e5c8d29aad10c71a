#pragma once
// An item counter at the edge of the screen (coins, stars, gems). Its particle
// attractor flies the item's particles to it; each one that arrives adds one to the
// count, once per frame for all that arrived in it (one sound, one floating "+n", one
// shake). The counter shows while particles fly or while something forces it, and
// hides a second after the last arrival.
//
// The count is what the player has earned, not what has flown in: Earn(n) adds n to it
// at once (the coins of a gold block the moment it breaks, the star the moment it is
// won), and the particles that then arrive only bring the shown number up to it. A
// particle that arrives without having been earned (gems, whose experience counts on
// arrival) adds itself. Whatever was earned but never arrives (the particle system was
// full) is shown once nothing has been in flight for kSettleSeconds.
//
// The count lives in the preference store under the key the level setup gives it; it
// is saved on pause, on destruction and when the game flow asks. StoreCount writes it
// without flushing, so the game flow can save a completed level's earnings as one
// batch; Close then fixes the count, so arrivals after that only show what was earned.
// A counter without a key neither loads nor saves. A stored count below 0 is a damaged
// save: it loads as 0 with a warning. Counts stop at the int limit.
//
// Subclasses hook in through LoadOverride, SaveOverride (which stores without flushing),
// ResetOverride (called in that order by the operations of the same name) and
// OverrideUpdate (after each addition).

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
    static constexpr double kSettleSeconds = 3;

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
    // Stores the count (and the subclass's values) and flushes the store; a store that
    // cannot save keeps them pending (PlayerPrefs::TrySave).
    void SaveBeginValue();
    // Stores the count without flushing: part of a batch the caller flushes.
    void StoreCount();
    // Count to 0 (and the subclass's reset), saved.
    void ResetSave();
    // Count to 0 (and the subclass's reset), stored without flushing.
    void ResetAndStore();
    // The count goes up by n now; n particles on their way will show it.
    void Earn(int n);
    // The count is final for this scene: arrivals only show what was earned.
    void Close() { _closed = true; }
    bool IsClosed() const { return _closed; }
    // Adds `count` as arrivals do (sound, text, flash, shake) and saves at once: for what
    // the player is given outside play (an ad's reward). Nothing for 0 or less.
    void AddAndSave(int count);

    void StartForceActive(const std::string& key);
    void EndForceActive(const std::string& key);

    bool IsShow() const { return _isShow; }
    bool IsForceActive() const { return !_forceActiveKeys.empty() || isForceShow; }
    // The count: everything earned, shown or on its way; what is stored.
    int Count() const;
    // What the counter shows: the count less what is still flying in.
    int BeginValue() const { return _beginValue; }
    // Earned and not yet arrived.
    int OwedValue() const { return _owed; }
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
    // screen point (`from`, or the counter's pivot), flying at `speed` back toward the
    // camera's plane (turned by up to ±maxTurnDegrees about the view axis), parented to
    // the camera. Nothing without a camera or pivot.
    void EmitTextFromPivot(WorldTextType type, std::string text, float size, float speed,
                           float maxTurnDegrees, float drag, const WorldTextFade& fade,
                           const engine::RectTransform* from = nullptr) const;
    void ShowBeginValue();

    int _beginValue = 0;

  private:
    void SetIsShow(bool show);
    void UpdateVisibility();
    void AddArrivals();
    // What the player sees and hears of `added` just counted: sound, the count, text,
    // flash, shake.
    void ShowAdded(int added);
    void SettleOwed();
    void EmitAddedText(int added);
    void Flash();
    void Shake(int added);

    std::vector<std::string> _forceActiveKeys;
    float _showTime = 0;
    int _sumValue = 0;
    int _owed = 0;
    double _sinceEarn = 0;
    bool _closed = false;
    engine::Tween _doFlash;
    std::pair<engine::Tween, float> _doShake{engine::Tween{}, 0.0f};
    bool _isShow = false;
    std::string _saveKey;
    engine::CompositeDisposable _subscriptions;
};

}  // namespace Scripts::Player
