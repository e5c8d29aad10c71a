/*
 * Works out needs, power steps and gauge fill as plain arithmetic on the values passed in; only
 * FromLevelDesigner reaches outside, to the level table. CheckLevel and ClampStoredProgress both
 * take the need from NeedExp, so they agree on its limits.
 */
#include "game/rewards/GemExperience.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <exception>

#include "engine/core/Log.h"
#include "game/stage/LevelDesigner.h"

namespace Scripts::Player {

namespace {
int ClampToInt(std::int64_t value) {
    return static_cast<int>(std::clamp<std::int64_t>(value, 0, INT_MAX));
}
}  // namespace

int ExperienceRule::NeedExp(int power) const {
    // With the defaults, power 3 needs 50 + 3 × 60 = 230.
    return ClampToInt(static_cast<std::int64_t>(baseMaxExp) +
                      static_cast<std::int64_t>(power) * addMaxExp);
}

ExperienceRule ExperienceRule::FromLevelDesigner() {
    try {
        const auto& designer = Scripts::LevelSystem::LevelDesigner::Instance();
        return {designer.BaseMaxExp(), designer.AddMaxExp()};
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("Gem experience uses its defaults: ") + e.what());
        return {};
    }
}

LevelCheck CheckLevel(int experience, int power, const ExperienceRule& rule) {
    const int need = rule.NeedExp(power);
    // With the defaults power 1 needs 110: an experience of 110 changes nothing, 111 gives power 2
    // with 1 left over.
    if (power >= kMaxPower || experience <= need)
        return {experience, power, false};
    return {experience - need, power + 1, true};
}

float ExpGaugeFill(int experience, int needExp) {
    if (needExp == 0)
        return 0;
    return std::clamp(static_cast<float>(experience) / static_cast<float>(needExp), 0.0f, 1.0f);
}

StoredProgress ClampStoredProgress(int experience, int power, const ExperienceRule& rule) {
    StoredProgress out{experience, std::clamp(power, kMinPower, kMaxPower), false, false};
    out.powerChanged = out.power != power;
    // The limit uses the power already clamped. With the defaults power 1 allows 110 × 100 =
    // 11000; the product is 64-bit because a need near INT_MAX would overflow an int.
    const std::int64_t most = static_cast<std::int64_t>(rule.NeedExp(out.power)) * kMaxStoredSteps;
    out.experience = static_cast<int>(std::clamp<std::int64_t>(experience, 0, most));
    out.experienceChanged = out.experience != experience;
    return out;
}

}  // namespace Scripts::Player
