#pragma once
// Drives AudioSystem::Update once per frame of the running engine. The audio system
// attaches it itself (when a channel opens or a backend is installed), so neither the
// runner nor a scene has to.

namespace engine {

void EnsureAudioFrameHook();

}  // namespace engine
