#pragma once
// The rules of experience and power, without a scene: how much experience the next
// power level needs, when an addition raises the power, how full the gauge is.
//
// Power is the ball's damage per strike, from 1 up to kMaxPower. The amount needed
// grows by the same step with every level and is worked out in 64 bits, so a high
// power never wraps into a negative need; it stops at the int limit.

namespace Scripts::Player {

inline constexpr int kMinPower = 1;
inline constexpr int kMaxPower = 1'000'000;

struct ExperienceRule {
    int baseMaxExp = 50;
    int addMaxExp = 60;

    // baseMaxExp + power × addMaxExp, kept within [0, INT_MAX].
    int NeedExp(int power) const;
    // The level table's values; the defaults above when the table cannot be read.
    static ExperienceRule FromLevelDesigner();
};

struct LevelCheck {
    int experience;  // left after the check
    int power;
    bool poweredUp;
};

// At most one power step per check: experience strictly above the need raises the
// power by one and spends the need. At kMaxPower nothing changes.
LevelCheck CheckLevel(int experience, int power, const ExperienceRule& rule);

// experience / needExp within [0, 1]; 0 when needExp is 0.
float ExpGaugeFill(int experience, int needExp);

// A stored power or experience brought into range; `changed` says it was out of it.
struct StoredProgress {
    int experience;
    int power;
    bool experienceChanged;
    bool powerChanged;
};
// Power within [kMinPower, kMaxPower]; experience within [0, kMaxStoredSteps needs of
// that power]: more than that many power-ups' worth is a damaged save, not play.
inline constexpr int kMaxStoredSteps = 100;
StoredProgress ClampStoredProgress(int experience, int power, const ExperienceRule& rule);

}  // namespace Scripts::Player
