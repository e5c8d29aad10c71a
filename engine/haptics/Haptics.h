#pragma once
// Haptic feedback as the game calls it: a named pattern, or a single pulse of a given
// strength and length. Static calls on whichever backend the runner installed; until
// then a RecordingHapticBackend, so headless runs and tests need no device.
//
// The windowed runner installs the controller rumble:
//     engine::Haptics::Install(std::make_unique<engine::SdlRumbleBackend>());
// which does nothing, silently, while no game controller is connected. Main thread
// only.

#include <memory>

#include "engine/haptics/HapticBackend.h"

namespace engine {

class Haptics {
  public:
    // None (and values outside the list) play nothing.
    static void Play(HapticType type);
    // One pulse; amplitude is clamped to [0, 255] (Android's scale; 0 is felt as
    // nothing) and milliseconds to [0, 5000].
    static void Pulse(int milliseconds, int amplitude);

    // Installs `backend` (a new recorder when null); returns the previous one.
    static std::unique_ptr<HapticBackend> Install(std::unique_ptr<HapticBackend> backend);
    static HapticBackend& Backend();
    template <class T>
    static T* BackendAs() {
        return dynamic_cast<T*>(&Backend());
    }
    // Called once per frame by the frame hook.
    static void Update();
};

// For tests: installs a backend (a new recorder when null) for its lifetime.
class ScopedHapticBackend {
  public:
    explicit ScopedHapticBackend(std::unique_ptr<HapticBackend> backend = nullptr);
    ~ScopedHapticBackend();
    ScopedHapticBackend(const ScopedHapticBackend&) = delete;
    ScopedHapticBackend& operator=(const ScopedHapticBackend&) = delete;

  private:
    std::unique_ptr<HapticBackend> previous_;
};

}  // namespace engine
