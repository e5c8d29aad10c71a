#pragma once
// Easing curves: how a tween's progress maps onto its value. The curves come from
// Tweeny; Ease.cpp is the only file that sees it.

namespace engine {

enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InElastic,
    OutElastic,
    InOutElastic,
    InBack,
    OutBack,
    InOutBack,
    InBounce,
    OutBounce,
    InOutBounce,
};

// What a tween uses when it names no easing.
inline constexpr Ease kDefaultEase = Ease::OutQuad;

// Eased progress for t in [0, 1]. Exactly 0 at t <= 0 and 1 at t >= 1, even for curves
// that only come close (Expo, Elastic); Back and Elastic overshoot in between.
float EaseProgress(Ease ease, float t);

}  // namespace engine
