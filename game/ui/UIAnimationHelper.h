#pragma once
// A small frame-driven tween player for one UI element. It animates up to six properties
// (position, rotation, scale, size, opacity and a custom slot that moves nothing) from the
// values the element had when the player first touched it (its backup) towards authored
// targets, each with its own duration, delay, curve and loop mode, forwards or backwards.
// It has no clock of its own: the owner calls Update once per frame (UITransition does).
//
// Progress and elapsed delay are kept once per property type, not per tween: two tweens
// of one type in a list share them, and the later one's value wins.
//
// The element is a GameObject: its Transform (local position, Euler rotation, local
// scale), its RectTransform when it has one (anchored 3D position and size instead of the
// local position) and its CanvasGroup when it has one (the opacity). They are looked up on
// first use. Stop puts back exactly what the backup held.
//
// Main thread only. Callbacks run from Update or Stop and may call Play again.

#include <array>
#include <functional>
#include <memory>
#include <span>
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Object.h"
#include "engine/tween/Ease.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

namespace Scripts::UI {

enum class PropertyType { Position = 0, Rotation = 1, Scale = 2, Size = 3, Alpha = 4, Custom = 5 };
inline constexpr std::size_t kPropertyTypeCount = 6;

enum class LoopMode { Once = 0, Loop = 1, DelayedLoop = 2, PingPong = 3, DelayedPingPong = 4 };
enum class PlayDirection { Reverse = -1, Forward = 1 };
enum class PlayMode { Play = 0, Replay = 1, Skip = 2 };

// The states of a transition (UITransition.h); one value at a time is used.
enum class State { Show = 1, Idle = 2, Hide = 4, Press = 16, Click = 32 };

// How a tween's progress in [0, 1] maps onto its factor: an easing, or keys (time, factor)
// when any are given.
struct UICurve {
    struct Key {
        float time = 0;
        float value = 0;
    };
    engine::Ease ease = engine::Ease::Linear;
    std::vector<Key> keys;

    float Evaluate(float t) const;
};

// One authored property animation.
struct UITweenData {
    bool relative = true;   // the target is backup + movement rather than movement itself
    float duration = 0.2f;  // of one pass; below 0.01 counts as 0.01
    float delay = 0;
    UICurve curve;
    LoopMode loop = LoopMode::Once;
    PropertyType propertyType = PropertyType::Custom;
    engine::Vec3 movement{};  // the opacity uses x
};

struct UIAnimationPreset;

// The tweens of one state of a transition, its own or a shared preset's.
struct UIAnimationData {
    State m_State = State::Show;
    std::shared_ptr<const UIAnimationPreset> m_Preset;
    std::vector<UITweenData> m_TweenDatas;

    // The preset's tweens when a preset is set, else its own.
    const std::vector<UITweenData>& tweenDatas() const;
};

// A shared settings asset holding one animation.
struct UIAnimationPreset {
    UIAnimationData data;
};

class UIAnimationHelper {
  public:
    using Callback = std::function<void()>;

    // On the first call finds the target's parts; takes a backup when none is held.
    void Cache(engine::GameObject& target);
    // Skip: progress to the end of the pass in `dir`, no delay. Replay: to its start, with
    // `delay`. Play: progress kept. Then the callbacks become exactly `callback` (none
    // when empty), the direction `dir`, and the player plays.
    void Play(PlayDirection dir, PlayMode mode, Callback callback, float delay);
    // Direction `dir`, every progress slot `rate`, every delay slot -`delay`.
    void ResetTime(PlayDirection dir, float rate, float delay);
    // Stops: progress 0 forwards with no delay, the backup put back and forgotten, the
    // callbacks called when asked and emptied.
    void Stop(bool withCallback);
    // One frame: advances every tween by this frame's duration (real time when
    // `ignoreTimeScale`), applies them, and calls the callbacks when every tween is done.
    // `evaluateReverse` reads the curves mirrored; `onceOnly` treats every loop as Once.
    void Update(engine::GameObject& target, std::span<const UITweenData> tweens,
                bool ignoreTimeScale, bool evaluateReverse, bool onceOnly);

    void AddOnFinished(Callback callback);
    void ClearOnFinished() { onFinished.clear(); }

    bool isPlaying = false;
    PlayDirection playDirection = PlayDirection::Forward;
    std::vector<Callback> onFinished;

    // --- the state, for owners and tests ---
    float Rate(PropertyType type) const { return m_Rates[Index(type)]; }
    float Delay(PropertyType type) const { return m_Delays[Index(type)]; }
    bool HasBackup() const { return m_Backuped; }

  private:
    static std::size_t Index(PropertyType type) { return static_cast<std::size_t>(type); }
    void TakeBackup();
    void RestoreBackup();
    void Apply(std::span<const UITweenData> tweens, bool evaluateReverse);
    void CallFinished();

    std::array<float, kPropertyTypeCount> m_Rates{};
    std::array<float, kPropertyTypeCount> m_Delays{};
    engine::Vec3 position{};
    engine::Vec3 rotation{};
    engine::Vec3 scale{1, 1, 1};
    engine::Vec3 size{};
    float alpha = 1;
    bool m_Backuped = false;

    engine::Ref<engine::GameObject> _target;
    engine::Ref<engine::RectTransform> _rect;
    engine::Ref<engine::CanvasGroup> _group;
};

}  // namespace Scripts::UI
