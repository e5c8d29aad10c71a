/*
 * Keeps a single hook that updates the current audio system in the render phase.
 */
#include "engine/audio/AudioFrameHook.h"

#include "engine/audio/AudioSystem.h"
#include "engine/device/FrameHook.h"

namespace engine {

void EnsureAudioFrameHook() {
    static FrameHook hook(FramePhase::Render, [] { AudioSystem::Current().Update(); });
    hook.Ensure();
}

}  // namespace engine
