/*
 * Maps a haptic type to its name and to a fixed table of pulses. The tables have static lifetime,
 * so the spans handed out stay valid for the whole run and no pulse is copied here.
 */
#include "engine/haptics/HapticType.h"

namespace engine {

namespace {

// Rumble motors need some 20 ms to spin up, so nothing here is shorter than that.
constexpr HapticPulse kSelection[] = {{0, 0.0f, 0.30f, 20}};
// Rows must stand in order of rising delay, because HapticSchedule::Run stops at the first pulse
// not yet due.
constexpr HapticPulse kSuccess[] = {{0, 0.0f, 0.45f, 40}, {110, 0.20f, 0.80f, 60}};
constexpr HapticPulse kWarning[] = {{0, 0.55f, 0.30f, 80}, {180, 0.55f, 0.30f, 80}};
// Delays count from the pattern's start, not from the previous pulse: these run from 0 to 90, 150
// to 240 and 300 to 460 ms, which leaves 60 ms of rest between them.
constexpr HapticPulse kFailure[] = {
    {0, 0.75f, 0.40f, 90}, {150, 0.75f, 0.40f, 90}, {300, 0.90f, 0.50f, 160}};
constexpr HapticPulse kLight[] = {{0, 0.0f, 0.35f, 25}};
constexpr HapticPulse kMedium[] = {{0, 0.40f, 0.55f, 40}};
constexpr HapticPulse kHeavy[] = {{0, 0.90f, 0.60f, 70}};
constexpr HapticPulse kRigid[] = {{0, 0.10f, 1.00f, 22}};
constexpr HapticPulse kSoft[] = {{0, 0.50f, 0.10f, 60}};

}  // namespace

std::string_view HapticTypeName(HapticType type) {
    switch (type) {
        case HapticType::Selection:
            return "Selection";
        case HapticType::Success:
            return "Success";
        case HapticType::Warning:
            return "Warning";
        case HapticType::Failure:
            return "Failure";
        case HapticType::LightImpact:
            return "LightImpact";
        case HapticType::MediumImpact:
            return "MediumImpact";
        case HapticType::HeavyImpact:
            return "HeavyImpact";
        case HapticType::RigidImpact:
            return "RigidImpact";
        case HapticType::SoftImpact:
            return "SoftImpact";
        case HapticType::None:
            return "None";
    }
    // Reached by a value cast from outside the enum.
    return "Unknown";
}

std::span<const HapticPulse> HapticPatternPulses(HapticType type) {
    switch (type) {
        case HapticType::Selection:
            return kSelection;
        case HapticType::Success:
            return kSuccess;
        case HapticType::Warning:
            return kWarning;
        case HapticType::Failure:
            return kFailure;
        case HapticType::LightImpact:
            return kLight;
        case HapticType::MediumImpact:
            return kMedium;
        case HapticType::HeavyImpact:
            return kHeavy;
        case HapticType::RigidImpact:
            return kRigid;
        case HapticType::SoftImpact:
            return kSoft;
        case HapticType::None:
            break;
    }
    // Haptics::Play tests for this empty span and drops the call before a backend sees it.
    return {};
}

}  // namespace engine
