#pragma once
// Haptics on the desktop: the rumble of the first connected game controller, through
// SDL's game-controller subsystem (the only SDL part this starts). Controllers may come
// and go while the game runs; with none connected, or where SDL cannot start, every
// call does nothing, silently.
//
// A pattern's first pulse rumbles at once and later ones on the frame they fall due.
// A single pulse rumbles both motors at amplitude / 255, for at least kMinimumRumbleMs:
// a shorter rumble is not felt, since the motors need that long to spin up.

#include <chrono>

#include "engine/haptics/HapticBackend.h"
#include "engine/haptics/HapticSchedule.h"

namespace engine {

class SdlRumbleBackend final : public HapticBackend {
  public:
    static constexpr int kMinimumRumbleMs = 20;

    SdlRumbleBackend();
    ~SdlRumbleBackend() override;
    SdlRumbleBackend(const SdlRumbleBackend&) = delete;
    SdlRumbleBackend& operator=(const SdlRumbleBackend&) = delete;

    bool HasController() const { return controller_ != nullptr; }

    void PlayPattern(HapticType type) override;
    void Pulse(int milliseconds, int amplitude) override;
    void Update() override;

  private:
    double Now() const;
    void FindController();
    void Rumble(const HapticPulse& pulse);

    bool started_ = false;
    void* controller_ = nullptr;  // SDL_GameController
    HapticSchedule schedule_;
    std::chrono::steady_clock::time_point epoch_ = std::chrono::steady_clock::now();
};

}  // namespace engine
