/*
 * Turns a tween's linear progress into eased progress by way of Tweeny's curve functions.
 * EaseProgress is the one way in: it answers the two ends itself and passes the open range between
 * them to Curve, which picks the Tweeny type for the Ease value and hands it to Run. Nothing here
 * keeps state, so the result depends on the two arguments alone.
 */
#include "engine/tween/Ease.h"

// Tweeny is third-party code: our warning flags stop at its headers, here only.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wold-style-cast"
#pragma GCC diagnostic ignored "-Wshadow"
#pragma GCC diagnostic ignored "-Wpedantic"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#include <tweeny/easing.h>
#pragma GCC diagnostic pop

namespace engine {

namespace {

// Tweeny eases between a start and an end; between 0 and 1 that is the progress itself.
template <class Curve>
float Run(float t) {
    // The template keyword is required because Curve is a type parameter here; without it the <
    // would parse as a comparison.
    return Curve::template run<float>(t, 0.0f, 1.0f);
}

float Curve(Ease ease, float t) {
    using E = tweeny::easing;
    // There is no default label, so a compiler that checks switches over enums can point out an
    // Ease added without a case.
    switch (ease) {
        case Ease::Linear:
            return Run<E::linearEasing>(t);
        case Ease::InSine:
            return Run<E::sinusoidalInEasing>(t);
        case Ease::OutSine:
            return Run<E::sinusoidalOutEasing>(t);
        case Ease::InOutSine:
            return Run<E::sinusoidalInOutEasing>(t);
        case Ease::InQuad:
            return Run<E::quadraticInEasing>(t);
        case Ease::OutQuad:
            return Run<E::quadraticOutEasing>(t);
        case Ease::InOutQuad:
            return Run<E::quadraticInOutEasing>(t);
        case Ease::InCubic:
            return Run<E::cubicInEasing>(t);
        case Ease::OutCubic:
            return Run<E::cubicOutEasing>(t);
        case Ease::InOutCubic:
            return Run<E::cubicInOutEasing>(t);
        case Ease::InQuart:
            return Run<E::quarticInEasing>(t);
        case Ease::OutQuart:
            return Run<E::quarticOutEasing>(t);
        case Ease::InOutQuart:
            return Run<E::quarticInOutEasing>(t);
        case Ease::InQuint:
            return Run<E::quinticInEasing>(t);
        case Ease::OutQuint:
            return Run<E::quinticOutEasing>(t);
        case Ease::InOutQuint:
            return Run<E::quinticInOutEasing>(t);
        case Ease::InExpo:
            return Run<E::exponentialInEasing>(t);
        case Ease::OutExpo:
            return Run<E::exponentialOutEasing>(t);
        case Ease::InOutExpo:
            return Run<E::exponentialInOutEasing>(t);
        case Ease::InCirc:
            return Run<E::circularInEasing>(t);
        case Ease::OutCirc:
            return Run<E::circularOutEasing>(t);
        case Ease::InOutCirc:
            return Run<E::circularInOutEasing>(t);
        case Ease::InElastic:
            return Run<E::elasticInEasing>(t);
        case Ease::OutElastic:
            return Run<E::elasticOutEasing>(t);
        case Ease::InOutElastic:
            return Run<E::elasticInOutEasing>(t);
        case Ease::InBack:
            return Run<E::backInEasing>(t);
        case Ease::OutBack:
            return Run<E::backOutEasing>(t);
        case Ease::InOutBack:
            return Run<E::backInOutEasing>(t);
        case Ease::InBounce:
            return Run<E::bounceInEasing>(t);
        case Ease::OutBounce:
            return Run<E::bounceOutEasing>(t);
        case Ease::InOutBounce:
            return Run<E::bounceInOutEasing>(t);
    }
    // Reached only when ease holds a value outside the enumerators, for instance one cast from an
    // integer. Such a value gets the same curve as kDefaultEase.
    return Run<E::quadraticOutEasing>(t);
}

}  // namespace

// Halfway in time is rarely halfway in value: at t = 0.5 OutQuad gives 0.5 * (2 - 0.5) = 0.75,
// while InQuad gives 0.5 * 0.5 = 0.25.
float EaseProgress(Ease ease, float t) {
    if (t <= 0.0f)
        return 0.0f;
    if (t >= 1.0f)
        return 1.0f;
    // Left unclamped, since a clamp would cut off the overshoot of Back and Elastic.
    return Curve(ease, t);
}

}  // namespace engine
