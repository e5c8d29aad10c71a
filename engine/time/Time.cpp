#include "engine/time/Time.h"

#include <algorithm>

namespace engine {

namespace {
struct TimeState {
    float timeScale = 1.0f;
    float deltaTime = 0.0f;
    float unscaledDeltaTime = 0.0f;
    double time = 0.0;
    double unscaledTime = 0.0;
    double realtime = 0.0;
    double fixedAccumulator = 0.0;
    std::int64_t frameCount = 0;
    bool inFixedStep = false;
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
    g_time.timeScale = scale > 0.0f ? scale : 0.0f;
}

void Time::Reset() {
    g_time = TimeState{};
}

int Time::BeginFrame(double realDelta, double realNow) {
    realDelta = std::max(0.0, realDelta);
    g_time.frameCount++;
    g_time.realtime = realNow;
    g_time.unscaledDeltaTime = static_cast<float>(realDelta);
    g_time.unscaledTime += realDelta;
    double capped = std::min(realDelta, static_cast<double>(kMaximumDeltaTime));
    g_time.deltaTime = static_cast<float>(capped * g_time.timeScale);
    g_time.time += g_time.deltaTime;
    g_time.fixedAccumulator += g_time.deltaTime;
    // A small tolerance keeps 0.02 + 0.02 + ... from missing a step to rounding.
    constexpr double kSlack = 1e-7;
    int steps = 0;
    while (g_time.fixedAccumulator + kSlack >= kFixedDeltaTime) {
        g_time.fixedAccumulator -= kFixedDeltaTime;
        ++steps;
    }
    if (g_time.fixedAccumulator < 0)
        g_time.fixedAccumulator = 0;
    return steps;
}

void Time::BeginFixedStep() {
    g_time.inFixedStep = true;
}
void Time::EndFixedStep() {
    g_time.inFixedStep = false;
}

}  // namespace engine
