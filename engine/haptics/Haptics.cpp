/*
 * Checks static haptic calls and passes them to one process-wide backend, whose Update is driven
 * by a frame hook. Play, Pulse and Install each ensure the hook, so it can attach on a later call
 * if no engine was running at first.
 */
#include "engine/haptics/Haptics.h"

#include <algorithm>

#include "engine/device/FrameHook.h"
#include "engine/haptics/RecordingHapticBackend.h"

namespace engine {

namespace {

constexpr int kMaxPulseMilliseconds = 5000;

// Created on first use, so even a very early call finds a recorder. Install replaces null before
// storing, which lets Backend() dereference without a check.
std::unique_ptr<HapticBackend>& Installed() {
    static std::unique_ptr<HapticBackend> backend = std::make_unique<RecordingHapticBackend>();
    return backend;
}

void EnsureHapticsFrameHook() {
    static FrameHook hook(FramePhase::Render, [] { Haptics::Update(); });
    hook.Ensure();
}

}  // namespace

void Haptics::Play(HapticType type) {
    if (HapticPatternPulses(type).empty())
        return;
    EnsureHapticsFrameHook();
    Backend().PlayPattern(type);
}

void Haptics::Pulse(int milliseconds, int amplitude) {
    amplitude = std::clamp(amplitude, 0, 255);
    milliseconds = std::clamp(milliseconds, 0, kMaxPulseMilliseconds);
    EnsureHapticsFrameHook();
    Backend().Pulse(milliseconds, amplitude);
}

std::unique_ptr<HapticBackend> Haptics::Install(std::unique_ptr<HapticBackend> backend) {
    if (!backend)
        backend = std::make_unique<RecordingHapticBackend>();
    // After the swap `backend` holds the previous one, whose ownership passes to the caller.
    std::swap(Installed(), backend);
    EnsureHapticsFrameHook();
    return backend;
}

HapticBackend& Haptics::Backend() {
    return *Installed();
}

void Haptics::Update() {
    Backend().Update();
}

ScopedHapticBackend::ScopedHapticBackend(std::unique_ptr<HapticBackend> backend)
    : previous_(Haptics::Install(std::move(backend))) {}

ScopedHapticBackend::~ScopedHapticBackend() {
    Haptics::Install(std::move(previous_));
}

}  // namespace engine
