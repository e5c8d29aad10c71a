#pragma once
// Frame time as the game reads it. The engine advances it once per frame; everything
// else only reads. Scaled time follows the time scale, unscaled time does not.

#include <cstdint>

namespace engine {

class Time {
  public:
    static constexpr float kFixedDeltaTime = 0.02f;
    static constexpr float kMaximumDeltaTime = 1.0f / 3.0f;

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
    // Negative scales are refused and read as 0.
    static void SetTimeScale(float scale);

    // --- driven by the engine ---
    static void Reset();
    // Starts a frame that took realDelta seconds; returns the number of fixed steps due.
    static int BeginFrame(double realDelta, double realNow);
    static void BeginFixedStep();
    static void EndFixedStep();
};

}  // namespace engine
