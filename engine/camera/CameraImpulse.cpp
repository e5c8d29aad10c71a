/*
 * Keeps one process-wide list of running shakes and turns it into a camera offset. A source checks
 * its shape and velocity and adds an impulse stamped with the current time; a listener asks for
 * the summed displacement during the noise stage. Nothing ticks the list: finished impulses are
 * erased whenever the sum or the count is asked for.
 */
#include "engine/camera/CameraImpulse.h"

#include <cmath>
#include <sstream>
#include <string>

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"

namespace engine {

namespace {

constexpr float kTwoPi = 6.28318530718f;

struct Impulse {
    Vec3 velocity;
    ImpulseShape shape;
    double start;
};

struct ImpulseState {
    // Room for the shakes a busy moment starts at once, so the first such moment grows
    // no list.
    ImpulseState() { running.reserve(16); }
    std::vector<Impulse> running;
    bool ignoreTimeScale = false;
};

ImpulseState& State() {
    static ImpulseState state;
    return state;
}

double Now() {
    return State().ignoreTimeScale ? Time::UnscaledTime() : Time::TimeSinceStart();
}

// An impulse is over at exactly its duration. The negated test also ends one whose comparison
// involves a NaN, which would otherwise stay in the list.
bool Over(const Impulse& impulse, double now) {
    return !(now - impulse.start < impulse.shape.duration);
}

bool Acceptable(Vec3 velocity, const ImpulseShape& shape) {
    const bool finite =
        std::isfinite(velocity.x) && std::isfinite(velocity.y) && std::isfinite(velocity.z);
    // An infinite duration would never decay; a NaN or infinite frequency shakes in NaN.
    return finite && shape.duration > 0 && std::isfinite(shape.duration) &&
           std::isfinite(shape.frequency);
}

std::string Refusal(Vec3 velocity, const ImpulseShape& shape) {
    std::ostringstream text;
    text << "an impulse of velocity (" << velocity.x << ", " << velocity.y << ", " << velocity.z
         << ") lasting " << shape.duration << " s at " << shape.frequency
         << " shakes a second is refused";
    return text.str();
}

}  // namespace

void ImpulseSource::GenerateImpulse(Vec3 velocity) {
    // Checked here as well as in Add so that the warning can name the object; returning early
    // keeps Add from logging a second one.
    if (!Acceptable(velocity, shape_)) {
        Log::Warning("ImpulseSource on \"" + gameObject().Name() +
                     "\": " + Refusal(velocity, shape_));
        return;
    }
    CameraImpulses::Add(velocity, shape_);
}

void ImpulseListener::PostPipelineStage(VirtualCamera&, CameraStage stage, CameraState& state,
                                        float) {
    // The hook runs once per stage, so without this test the shake would be added three times.
    if (stage == CameraStage::Noise)
        state.positionCorrection += CameraImpulses::Displacement() * gain_;
}

void CameraImpulses::Add(Vec3 velocity, const ImpulseShape& shape) {
    if (!Acceptable(velocity, shape)) {
        Log::Warning("Camera impulses: " + Refusal(velocity, shape));
        return;
    }
    State().running.push_back({velocity, shape, Now()});
}

Vec3 CameraImpulses::Displacement() {
    double now = Now();
    auto& running = State().running;
    // Erasing comes before summing because past the end fade turns negative and its square would
    // grow again.
    std::erase_if(running, [now](const Impulse& impulse) { return Over(impulse, now); });
    Vec3 sum{};
    for (const Impulse& impulse : running) {
        // The subtraction is done in double and only the small difference is narrowed, so the
        // shake stays smooth when the clock reads high.
        auto t = static_cast<float>(now - impulse.start);
        float fade = 1 - t / impulse.shape.duration;
        // Velocity y -1, duration 0.2, frequency 15, at t = 0.05: fade is 0.75, its square 0.5625,
        // the sine of three quarters of a turn -1, so y moves by +0.5625.
        sum += impulse.velocity * (fade * fade * std::sin(kTwoPi * impulse.shape.frequency * t));
    }
    return sum;
}

int CameraImpulses::RunningCount() {
    double now = Now();
    auto& running = State().running;
    std::erase_if(running, [now](const Impulse& impulse) { return Over(impulse, now); });
    return static_cast<int>(running.size());
}

bool CameraImpulses::IgnoreTimeScale() {
    return State().ignoreTimeScale;
}

void CameraImpulses::SetIgnoreTimeScale(bool ignore) {
    State().ignoreTimeScale = ignore;
}

void CameraImpulses::Reset() {
    // Also returns to scaled time, since the whole state is replaced.
    State() = ImpulseState{};
}

}  // namespace engine
