/*
 * Plays haptic pulses on a game controller, with a schedule deciding when each one starts.
 * PlayPattern and Pulse refill the schedule and run it at once for what is already due. Update
 * runs it again for later pulses, after refreshing SDL's state and making sure of a controller.
 */
#include "engine/haptics/SdlRumbleBackend.h"

#include <SDL.h>

#include <algorithm>

namespace engine {

namespace {

SDL_GameController* AsController(void* controller) {
    return static_cast<SDL_GameController*>(controller);
}

Uint16 MotorStrength(float strength) {
    // Clamping first keeps the product within Uint16; a strength of 0.5 gives 32767, the fraction
    // being dropped.
    return static_cast<Uint16>(std::clamp(strength, 0.0f, 1.0f) * 65535.0f);
}

}  // namespace

SdlRumbleBackend::SdlRumbleBackend() {
    started_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    FindController();
}

SdlRumbleBackend::~SdlRumbleBackend() {
    if (controller_)
        SDL_GameControllerClose(AsController(controller_));
    // SDL counts subsystem starts, so this gives back just the one made in the constructor.
    if (started_)
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

double SdlRumbleBackend::Now() const {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - epoch_).count();
}

void SdlRumbleBackend::FindController() {
    if (!started_)
        return;
    if (controller_ && SDL_GameControllerGetAttached(AsController(controller_)))
        return;
    if (controller_) {
        // The handle of an unplugged controller is released before the search puts another in its
        // place.
        SDL_GameControllerClose(AsController(controller_));
        controller_ = nullptr;
    }
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
        if (!SDL_IsGameController(i))
            continue;
        if (SDL_GameController* found = SDL_GameControllerOpen(i)) {
            controller_ = found;
            return;
        }
    }
}

void SdlRumbleBackend::Rumble(const HapticPulse& pulse) {
    if (!controller_ || (pulse.low <= 0.0f && pulse.high <= 0.0f))
        return;
    const auto length = static_cast<Uint32>(std::max(pulse.milliseconds, kMinimumRumbleMs));
    SDL_GameControllerRumble(AsController(controller_), MotorStrength(pulse.low),
                             MotorStrength(pulse.high), length);
}

void SdlRumbleBackend::PlayPattern(HapticType type) {
    schedule_.StartPattern(type, Now());
    // The steady clock cannot have gone back since the line above, so a pulse with delay 0 is due
    // now.
    schedule_.Run(Now(), [this](const HapticPulse& p) { Rumble(p); });
}

void SdlRumbleBackend::Pulse(int milliseconds, int amplitude) {
    const float strength = static_cast<float>(amplitude) / 255.0f;
    schedule_.StartPulse({0, strength, strength, milliseconds}, Now());
    schedule_.Run(Now(), [this](const HapticPulse& p) { Rumble(p); });
}

void SdlRumbleBackend::Update() {
    if (!started_)
        return;
    // Comes first so that the attached check in FindController sees a controller pulled out since
    // the last frame.
    SDL_GameControllerUpdate();
    FindController();
    schedule_.Run(Now(), [this](const HapticPulse& p) { Rumble(p); });
}

}  // namespace engine
