/*
 * Turns the offset curves into values for punch and shake tweens. Both work in Vec3 whatever T is:
 * the strength is widened once at construction, and the offset is narrowed back and added to the
 * start value when sampled. Shake samples a path made in OnStartValue, which therefore has to run
 * before Sample.
 */
#include "engine/tween/EffectTweens.h"

namespace engine::detail {

template <OffsetValue T>
PunchTween<T>::PunchTween(TweenGetter<T> get, TweenSetter<T> set, T punch, float duration,
                          int vibrato, float elasticity)
    : PropertyTween<T>(std::move(get), std::move(set), duration),
      punch_(ToVec3(punch)),
      swings_(SwingCount(vibrato, duration)),
      elasticity_(elasticity) {}

template <OffsetValue T>
T PunchTween<T>::Sample(float e) const {
    return this->start_ + FromVec3<T>(PunchOffset(punch_, swings_, elasticity_, e));
}

template <OffsetValue T>
ShakeTween<T>::ShakeTween(TweenGetter<T> get, TweenSetter<T> set, T strength, float duration,
                          int vibrato, float randomness, bool fadeOut)
    : PropertyTween<T>(std::move(get), std::move(set), duration),
      strength_(ToVec3(strength)),
      swings_(SwingCount(vibrato, duration)),
      randomness_(randomness),
      fadeOut_(fadeOut) {}

template <OffsetValue T>
void ShakeTween<T>::OnStartValue() {
    path_ = ShakePath::Make(strength_, swings_, randomness_, fadeOut_);
}

// The member bodies live in this file, so a T not listed here would fail to link.
template class PunchTween<float>;
template class PunchTween<Vec2>;
template class PunchTween<Vec3>;
template class ShakeTween<float>;
template class ShakeTween<Vec2>;
template class ShakeTween<Vec3>;

}  // namespace engine::detail
