/*
 * Builds tween cores, hands them to the runner through Track and returns handles on them. To and
 * DoPunch go through Make, while FromTo and DoShake build their core by hand, since it needs one
 * more call before it is tracked. From is a FromTo whose end is read at the call.
 */
#include "engine/tween/TweenFactory.h"

#include <memory>

#include "engine/tween/EffectTweens.h"
#include "engine/tween/PropertyTween.h"

namespace engine {

namespace {
template <class Core, class... Args>
Tween Make(Args&&... args) {
    // The runner's list keeps its own reference, so a caller may drop the handle and the tween
    // still runs.
    auto core = detail::MakeTweenCore<Core>(std::forward<Args>(args)...);
    detail::Track(core);
    return Tween(core);
}
}  // namespace

template <TweenValue T>
Tween To(TweenGetter<T> getter, TweenSetter<T> setter, T end, float duration) {
    return Make<detail::ValueTween<T>>(std::move(getter), std::move(setter), end, duration);
}

template <TweenValue T>
Tween From(TweenGetter<T> getter, TweenSetter<T> setter, T start, float duration) {
    // Read before the setter runs, or the end could come back as the start just written. With the
    // value at 5 and a start of 0, the end is 5, the value drops to 0 now and the tween climbs
    // back to 5. With no getter the end is T{}.
    T end = getter ? getter() : T{};
    // Shown at once, so the value never flashes at its old place for a frame.
    if (setter)
        setter(start);
    return FromTo<T>(std::move(setter), start, end, duration);
}

template <TweenValue T>
Tween FromTo(TweenSetter<T> setter, T start, T end, float duration) {
    auto core =
        detail::MakeTweenCore<detail::ValueTween<T>>(nullptr, std::move(setter), end, duration);
    // Stands in for the getter, which is null here.
    core->GiveStart(start);
    detail::Track(core);
    return Tween(core);
}

// The templates are defined in this file, so other code can link only the types instantiated here;
// a type added to TweenValue needs its line too.
#define DEEPDROP_TWEEN_VALUE(T)                                       \
    template Tween To<T>(TweenGetter<T>, TweenSetter<T>, T, float);   \
    template Tween From<T>(TweenGetter<T>, TweenSetter<T>, T, float); \
    template Tween FromTo<T>(TweenSetter<T>, T, T, float);
DEEPDROP_TWEEN_VALUE(float)
DEEPDROP_TWEEN_VALUE(Vec2)
DEEPDROP_TWEEN_VALUE(Vec3)
DEEPDROP_TWEEN_VALUE(Color)
#undef DEEPDROP_TWEEN_VALUE

Tween DoScale(TweenGetter<Vec3> getter, TweenSetter<Vec3> setter, float to, float duration) {
    return To<Vec3>(std::move(getter), std::move(setter), Vec3{to, to, to}, duration);
}

Tween DoFade(TweenGetter<Color> getter, TweenSetter<Color> setter, float alpha, float duration) {
    // Both sides share one pair, so that each small lambda fits its function in place.
    struct Access {
        TweenGetter<Color> get;
        TweenSetter<Color> set;
    };
    // Both lambdas keep this block alive. writeAlpha calls the getter on every write, so the
    // getter must stay callable for the whole tween, not just at its start.
    auto access = std::allocate_shared<Access>(SmallBlockAllocator<Access>{},
                                               Access{std::move(getter), std::move(setter)});
    auto readAlpha = [access] { return access->get().a; };
    auto writeAlpha = [access](float a) { access->set(access->get().WithAlpha(a)); };
    return To<float>(readAlpha, writeAlpha, alpha, duration);
}

Tween DoFade(TweenGetter<float> getter, TweenSetter<float> setter, float alpha, float duration) {
    return To<float>(std::move(getter), std::move(setter), alpha, duration);
}

template <OffsetValue T>
Tween DoPunch(TweenGetter<T> getter, TweenSetter<T> setter, T punch, float duration,
              PunchParams params) {
    return Make<detail::PunchTween<T>>(std::move(getter), std::move(setter), punch, duration,
                                       params.vibrato, params.elasticity);
}

template <OffsetValue T>
Tween DoShake(TweenGetter<T> getter, TweenSetter<T> setter, T strength, float duration,
              ShakeParams params) {
    auto core = detail::MakeTweenCore<detail::ShakeTween<T>>(std::move(getter), std::move(setter),
                                                             strength, duration, params.vibrato,
                                                             params.randomness, params.fadeOut);
    core->SetSnapping(params.snapping);
    detail::Track(core);
    return Tween(core);
}

#define DEEPDROP_TWEEN_OFFSET(T)                                                      \
    template Tween DoPunch<T>(TweenGetter<T>, TweenSetter<T>, T, float, PunchParams); \
    template Tween DoShake<T>(TweenGetter<T>, TweenSetter<T>, T, float, ShakeParams);
DEEPDROP_TWEEN_OFFSET(float)
DEEPDROP_TWEEN_OFFSET(Vec2)
DEEPDROP_TWEEN_OFFSET(Vec3)
#undef DEEPDROP_TWEEN_OFFSET

Tween DelayedCall(float seconds, TweenCallback callback) {
    // The wait runs on the sequence's own clock: at a time scale of 2, 3 seconds pass in 1.5.
    Sequence sequence = Sequence::Create();
    sequence.AppendInterval(seconds).AppendCallback(std::move(callback));
    return sequence;
}

}  // namespace engine
