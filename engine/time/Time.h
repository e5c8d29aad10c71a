#pragma once
// Frame time as the game reads it. The engine advances it once per frame; everything
// else only reads. Scaled time follows the time scale, unscaled time does not.

#include <cstdint>

namespace engine {

class Time {
  public:
    static constexpr float kFixedDeltaTime = 0.02f;
    static constexpr float kMaximumDeltaTime = 1.0f / 3.0f;
    // One second of fixed steps. Under a large time scale the capped delta still asks
    // for more; the rest are dropped (and logged) so that a frame always ends.
    static constexpr int kMaximumFixedStepsPerFrame = 50;

    // Scaled seconds of this frame: min(real delta, 1/3 s) times the time scale.
    // Inside a fixed step it is the fixed step length, as scripts expect.
    static float DeltaTime();
    static float UnscaledDeltaTime();
    // Scaled and unscaled seconds since the engine started (sums of the deltas).
    static double TimeSinceStart();
    static double UnscaledTime();
    // Wall-clock seconds since start, read from the engine's clock.
    static double RealtimeSinceStartup();
    static float FixedDeltaTime() { return kFixedDeltaTime; }
    static std::int64_t FrameCount();

    static float TimeScale();
    // Negative, infinite and NaN scales are refused with a warning; the scale stays
    // as it was.
    static void SetTimeScale(float scale);

    // --- driven by the engine ---
    static void Reset();
    // Starts a frame that took realDelta seconds (a negative or non-finite one counts as
    // 0); returns the number of fixed steps due, at most kMaximumFixedStepsPerFrame.
    static int BeginFrame(double realDelta, double realNow);
    static void BeginFixedStep();
    static void EndFixedStep();
};

}  // namespace engine
