/*
 * Plays property tweens by keeping one progress and one delay value per property type and
 * recomputing the element from its backup each frame. Play only sets direction, progress and
 * callbacks; Update then makes sure a backup exists, advances the values, and has Apply write the
 * result. As values are blended from the backup and not from what the element shows, rounding
 * errors do not build up. Stop puts the backup back and forgets it, so the next Update records the
 * element afresh.
 */
#include "game/ui/UIAnimationHelper.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Keyframes.h"
#include "engine/time/Time.h"

namespace Scripts::UI {

namespace {

constexpr float kMinDuration = 0.01f;

bool IsPingPong(LoopMode mode) {
    return mode == LoopMode::PingPong || mode == LoopMode::DelayedPingPong;
}

engine::Vec3 Blend(engine::Vec3 backup, const UITweenData& tween, float f) {
    // From a backup of 10 with movement 5, halfway is 12.5 when relative (target 15) and 7.5 when
    // not (target 5). The factor is not clamped, so a curve that goes past 1 overshoots the
    // target.
    const engine::Vec3 target = tween.relative ? backup + tween.movement : tween.movement;
    return backup + (target - backup) * f;
}

}  // namespace

float UICurve::Evaluate(float t) const {
    if (!keys.empty())
        return engine::EvaluateKeys<Key, float>(keys, &Key::value, t, t);
    return engine::EaseProgress(ease, t);
}

const std::vector<UITweenData>& UIAnimationData::tweenDatas() const {
    // The preset's own list is read directly; a preset named inside a preset is not followed.
    return m_Preset ? m_Preset->data.m_TweenDatas : m_TweenDatas;
}

void UIAnimationHelper::Cache(engine::GameObject& target) {
    if (_target.Get() != &target) {
        _target = &target;
        _rect = target.GetComponent<engine::RectTransform>();
        _group = target.GetComponent<engine::CanvasGroup>();
    }
    // A held backup is not taken again, since by now the element may show animated values.
    if (!m_Backuped)
        TakeBackup();
}

void UIAnimationHelper::TakeBackup() {
    engine::GameObject* target = _target.Get();
    if (!target)
        return;
    engine::Transform& t = target->transform();
    rotation = t.LocalEulerAngles();
    scale = t.LocalScale();
    // The position kept here is anchored with a RectTransform and local without one; RestoreBackup
    // and Apply make the same choice, and the three must stay in step.
    if (const engine::RectTransform* rect = _rect.Get()) {
        const engine::Vec2 s = rect->SizeDelta();
        size = {s.x, s.y, 0};
        position = rect->AnchoredPosition3D();
    } else {
        size = {};
        position = t.LocalPosition();
    }
    if (const engine::CanvasGroup* group = _group.Get())
        alpha = group->Alpha();
    m_Backuped = true;
}

void UIAnimationHelper::RestoreBackup() {
    engine::GameObject* target = _target.Get();
    if (!target)
        return;
    engine::Transform& t = target->transform();
    t.SetLocalEulerAngles(rotation);
    t.SetLocalScale(scale);
    if (engine::RectTransform* rect = _rect.Get()) {
        rect->SetSizeDelta({size.x, size.y});
        rect->SetAnchoredPosition3D(position);
    } else {
        t.SetLocalPosition(position);
    }
    if (engine::CanvasGroup* group = _group.Get())
        group->SetAlpha(alpha);
}

void UIAnimationHelper::Play(PlayDirection dir, PlayMode mode, Callback callback, float delay) {
    const bool forward = dir == PlayDirection::Forward;
    // PlayMode::Play touches neither progress nor delay, so reversing a pass that stands at 0.4
    // runs it back from 0.4.
    if (mode == PlayMode::Skip)
        ResetTime(dir, forward ? 1.0f : 0.0f, 0);
    else if (mode == PlayMode::Replay)
        ResetTime(dir, forward ? 0.0f : 1.0f, delay);
    // Callbacks of a pass that is replaced are dropped without being called.
    onFinished.clear();
    if (callback)
        onFinished.push_back(std::move(callback));
    playDirection = dir;
    isPlaying = true;
}

void UIAnimationHelper::ResetTime(PlayDirection dir, float rate, float delay) {
    playDirection = dir;
    m_Rates.fill(rate);
    // Elapsed time starts below zero, so this delay comes on top of the tween's own: 0.3 here and
    // 0.2 in the tween count from -0.3 up to 0.2, half a second in all.
    m_Delays.fill(-delay);
}

void UIAnimationHelper::Stop(bool withCallback) {
    isPlaying = false;
    ResetTime(PlayDirection::Forward, 0, 0);
    if (m_Backuped) {
        RestoreBackup();
        m_Backuped = false;
    }
    if (withCallback)
        CallFinished();
    onFinished.clear();
}

void UIAnimationHelper::AddOnFinished(Callback callback) {
    if (callback)
        onFinished.push_back(std::move(callback));
}

void UIAnimationHelper::CallFinished() {
    // Taken out first: a callback may start the next pass with callbacks of its own.
    std::vector<Callback> callbacks = std::move(onFinished);
    // A moved-from vector may hold anything, so it is emptied explicitly.
    onFinished.clear();
    for (Callback& callback : callbacks)
        callback();
}

void UIAnimationHelper::Update(engine::GameObject& target, std::span<const UITweenData> tweens,
                               bool ignoreTimeScale, bool evaluateReverse, bool onceOnly) {
    Cache(target);
    // With no tweens this stays true, so an empty list finishes, and calls its callbacks, on its
    // first Update.
    bool finished = true;
    const bool forward = playDirection == PlayDirection::Forward;
    const float direction = forward ? 1.0f : -1.0f;
    for (const UITweenData& tween : tweens) {
        const std::size_t s = Index(tween.propertyType);
        float dt = ignoreTimeScale ? engine::Time::UnscaledDeltaTime() : engine::Time::DeltaTime();
        const LoopMode mode = onceOnly ? LoopMode::Once : tween.loop;
        float& d = m_Delays[s];
        float& r = m_Rates[s];
        if (d < tween.delay) {
            d += dt;
            if (d < tween.delay) {
                finished = false;
                continue;
            }
            // The wait is over, so the pass begins at its start: 0 forwards, and backwards 1, or 2
            // for a ping-pong, whose full trip there and back is 2 long.
            r = forward ? 0.0f : IsPingPong(mode) ? 2.0f : 1.0f;
            dt = dt + (d - tween.delay);
        }
        // A looping tween is never done, so one in the list keeps the callbacks from being called
        // here unless onceOnly is set.
        if (mode != LoopMode::Once)
            finished = false;
        // Progress moves by the share of the duration that passed: 0.05 s of 0.2 s is 0.25. The
        // minimum keeps a zero duration from dividing by zero.
        float c = r + dt * direction / std::max(tween.duration, kMinDuration);
        switch (mode) {
            case LoopMode::Once:
                // Done only once progress passes the end: 0.9 + 0.25 = 1.15 finishes and is
                // clamped to 1, while exactly 1 waits for another frame. A finished tween passes
                // the end again on later frames, so it stays done while longer ones run.
                if (c >= 0 && c <= 1)
                    finished = false;
                c = std::clamp(c, 0.0f, 1.0f);
                break;
            case LoopMode::Loop:
                // Wraps in both directions: 1.2 becomes 0.2 and -0.1 becomes 0.9.
                c = std::clamp(c - std::floor(c), 0.0f, 1.0f);
                break;
            case LoopMode::DelayedLoop: {
                // Forwards with a delay, the element rests at its end value while zeroing d makes
                // the wait run again. Forwards without one, it wraps as Loop does.
                const bool delayedForward = forward && tween.delay > 0;
                if ((delayedForward && c > 1) || (!delayedForward && c < 0)) {
                    d = 0;
                    c = forward ? 1.0f : 0.0f;
                } else {
                    c = std::clamp(c - std::floor(c), 0.0f, 1.0f);
                }
                break;
            }
            case LoopMode::PingPong:
                c = std::clamp(c - 2 * std::floor(c / 2), 0.0f, 2.0f);
                break;
            case LoopMode::DelayedPingPong:
                if (tween.delay > 0 && ((forward && c > 2) || (!forward && c < 0))) {
                    d = 0;
                    // 0 and 2 both fold to the backup value in Apply, so resting at 0 suits either
                    // direction.
                    c = 0;
                } else {
                    c = std::clamp(c - 2 * std::floor(c / 2), 0.0f, 2.0f);
                }
                break;
        }
        r = c;
    }
    // Also runs for tweens still waiting, which holds the element at their current progress during
    // the delay.
    Apply(tweens, evaluateReverse);
    // Set before the callbacks run, so a callback that calls Play leaves the player playing.
    isPlaying = !finished;
    if (finished)
        CallFinished();
}

void UIAnimationHelper::Apply(std::span<const UITweenData> tweens, bool evaluateReverse) {
    engine::GameObject* target = _target.Get();
    if (!target)
        return;
    engine::Transform& t = target->transform();
    for (const UITweenData& tween : tweens) {
        const float r = m_Rates[Index(tween.propertyType)];
        // Folds the way back of a ping-pong onto the way there: 1.3 reads the curve at 0.7.
        const float phase = r <= 1 ? r : 2 - r;
        // The mirrored reading swaps the curve's ends: for a curve t × t at 0.25 it gives 1 - 0.75
        // × 0.75 = 0.4375 instead of 0.0625.
        const float f =
            evaluateReverse ? 1 - tween.curve.Evaluate(1 - phase) : tween.curve.Evaluate(phase);
        switch (tween.propertyType) {
            case PropertyType::Position: {
                const engine::Vec3 value = Blend(position, tween, f);
                if (engine::RectTransform* rect = _rect.Get())
                    rect->SetAnchoredPosition3D(value);
                else
                    t.SetLocalPosition(value);
                break;
            }
            case PropertyType::Rotation:
                t.SetLocalEulerAngles(Blend(rotation, tween, f));
                break;
            case PropertyType::Scale:
                t.SetLocalScale(Blend(scale, tween, f));
                break;
            case PropertyType::Size:
                if (engine::RectTransform* rect = _rect.Get()) {
                    const engine::Vec3 value = Blend(size, tween, f);
                    rect->SetSizeDelta({value.x, value.y});
                }
                break;
            case PropertyType::Alpha:
                if (engine::CanvasGroup* group = _group.Get()) {
                    const float to = tween.relative ? alpha + tween.movement.x : tween.movement.x;
                    group->SetAlpha(alpha + (to - alpha) * f);
                }
                break;
            // Nothing is written, but its duration and delay still count in Update, so it can hold
            // back the callbacks like a timer.
            case PropertyType::Custom:
                break;
        }
    }
}

}  // namespace Scripts::UI
