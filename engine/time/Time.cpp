/*
 * Turns the real length of each frame into the scaled and unscaled times the game reads, and into
 * a number of fixed steps to run. BeginFrame() updates the one shared state and adds the scaled
 * delta to an accumulator, from which TakeFixedSteps() takes whole steps. The remainder carries
 * over to the next frame.
 */
#include "engine/time/Time.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Log.h"

namespace engine {

namespace {
struct TimeState {
    float timeScale = 1.0f;
    float deltaTime = 0.0f;
    float unscaledDeltaTime = 0.0f;
    double time = 0.0;
    double unscaledTime = 0.0;
    double realtime = 0.0;
    // Scaled seconds not yet spent on fixed steps. At scale 1, two frames of 0.016 s give 0 steps,
    // then 1 step with about 0.012 left.
    double fixedAccumulator = 0.0;
    std::int64_t frameCount = 0;
    bool inFixedStep = false;
    bool droppingSteps = false;  // the last frame dropped fixed steps already
};
TimeState g_time;
}  // namespace

float Time::DeltaTime() {
    return g_time.inFixedStep ? kFixedDeltaTime : g_time.deltaTime;
}
float Time::UnscaledDeltaTime() {
    return g_time.unscaledDeltaTime;
}
double Time::TimeSinceStart() {
    return g_time.time;
}
double Time::UnscaledTime() {
    return g_time.unscaledTime;
}
double Time::RealtimeSinceStartup() {
    return g_time.realtime;
}
std::int64_t Time::FrameCount() {
    return g_time.frameCount;
}
float Time::TimeScale() {
    return g_time.timeScale;
}
void Time::SetTimeScale(float scale) {
    // NaN compares false with everything, so the sign test alone would let it through.
    if (!std::isfinite(scale) || scale < 0.0f) {
        Log::Warning("Time scale " + std::to_string(scale) +
                     " refused: it must be a finite number of at least 0. It stays at " +
                     std::to_string(g_time.timeScale) + ".");
        return;
    }
    g_time.timeScale = scale;
}

void Time::Reset() {
    g_time = TimeState{};
}

namespace {

// A small tolerance keeps 0.02 + 0.02 + ... from missing a step to rounding.
constexpr double kStepSlack = 1e-7;

void WarnOfDroppedSteps(double due) {
    if (g_time.droppingSteps)
        return;  // once per run of such frames, not every frame
    g_time.droppingSteps = true;
    // The clamp keeps the cast within the range of long long, as a huge time scale can make due
    // larger than that.
    Log::Warning("Time: " + std::to_string(static_cast<long long>(std::min(due, 1e18))) +
                 " fixed steps were due in one frame at time scale " +
                 std::to_string(g_time.timeScale) + "; ran " +
                 std::to_string(Time::kMaximumFixedStepsPerFrame) +
                 " and dropped the rest (and will in the frames that follow, while it lasts).");
}

int TakeFixedSteps() {
    const double step = Time::kFixedDeltaTime;
    // Counted by division first, so that a huge backlog is recognised without looping through it.
    const double due = std::floor((g_time.fixedAccumulator + kStepSlack) / step);
    if (due > Time::kMaximumFixedStepsPerFrame) {
        WarnOfDroppedSteps(due);
        // Keeps only the part of a step. At scale 10 a capped frame adds about 3.333 s, so 166
        // steps are due: 50 run and about 0.0133 s stays.
        g_time.fixedAccumulator = std::fmod(g_time.fixedAccumulator, step);
        return Time::kMaximumFixedStepsPerFrame;
    }
    g_time.droppingSteps = false;
    int steps = 0;
    while (g_time.fixedAccumulator + kStepSlack >= step) {
        g_time.fixedAccumulator -= step;
        ++steps;
    }
    // The slack can grant a step slightly early, leaving a tiny negative remainder.
    if (g_time.fixedAccumulator < 0)
        g_time.fixedAccumulator = 0;
    return steps;
}

}  // namespace

int Time::BeginFrame(double realDelta, double realNow) {
    if (!std::isfinite(realDelta) || realDelta < 0.0) {
        Log::Warning("Time: a frame of " + std::to_string(realDelta) + " s counts as 0 s.");
        realDelta = 0.0;
    }
    g_time.frameCount++;
    g_time.realtime = realNow;
    g_time.unscaledDeltaTime = static_cast<float>(realDelta);
    g_time.unscaledTime += realDelta;
    // Only scaled time is capped: at scale 1 a 2 s frame adds 2 s to unscaledTime but 1/3 s to
    // time.
    double capped = std::min(realDelta, static_cast<double>(kMaximumDeltaTime));
    g_time.deltaTime = static_cast<float>(capped * g_time.timeScale);
    g_time.time += g_time.deltaTime;
    g_time.fixedAccumulator += g_time.deltaTime;
    return TakeFixedSteps();
}

void Time::BeginFixedStep() {
    g_time.inFixedStep = true;
}
void Time::EndFixedStep() {
    g_time.inFixedStep = false;
}

}  // namespace engine
