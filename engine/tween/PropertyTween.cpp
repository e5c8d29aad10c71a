/*
 * Drives a single value through a getter and a setter. Startup fixes the start value and lets the
 * subclass prepare; Render then eases the position and writes the sampled value, or the exact
 * start or end at the edges.
 */
#include "engine/tween/PropertyTween.h"

namespace engine::detail {

template <TweenValue T>
PropertyTween<T>::PropertyTween(TweenGetter<T> get, TweenSetter<T> set, float duration)
    : TweenCore(duration), get_(std::move(get)), set_(std::move(set)) {}

template <TweenValue T>
void PropertyTween<T>::GiveStart(T start) {
    start_ = start;
    hasStart_ = true;
}

template <TweenValue T>
void PropertyTween<T>::Startup() {
    // A start handed in through GiveStart wins, and the getter is not called.
    if (!hasStart_ && get_)
        start_ = get_();
    OnStartValue();
}

template <TweenValue T>
void PropertyTween<T>::Render(double position) {
    if (!set_)
        return;
    // Testing the ends first also keeps a duration of 0 away from the division below.
    if (position <= 0.0) {
        set_(start_);
    } else if (position >= duration_) {
        set_(EndValue());
    } else {
        float t = static_cast<float>(position / duration_);
        T value = Sample(EaseProgress(settings.ease, t));
        set_(snapping_ ? Snap(value) : value);
    }
}

template <TweenValue T>
void ValueTween<T>::OnStartValue() {
    // Relative ends are offsets from wherever the value is when the tween starts.
    if (relative_) {
        // A start of 3 and an offset of 2 make an end of 5. Clearing the flag stops a second call
        // from adding the start again.
        end_ = this->start_ + end_;
        relative_ = false;
    }
}

template class PropertyTween<float>;
template class PropertyTween<Vec2>;
template class PropertyTween<Vec3>;
template class PropertyTween<Color>;
template class ValueTween<float>;
template class ValueTween<Vec2>;
template class ValueTween<Vec3>;
template class ValueTween<Color>;

}  // namespace engine::detail
