/*
 * Builds a scene's audio on one object: loads the mixer, gives it to the mixer component, points
 * the manager at that component and at three mixer groups, then registers the manager.
 */
#include "game/audio/AudioSetup.h"

#include "engine/audio/AudioClip.h"
#include "game/audio/GameClips.h"

namespace Scripts::Services {

AudioManager& AddAudioManager(engine::GameObject& object) {
    auto mixer = engine::AudioMixer::Load(kMainMixer);
    auto& mixerManager = object.AddComponent<AudioMixerManager>();
    // The component shares ownership, so the mixer outlives this function's local pointer.
    mixerManager.SetMixer(mixer);

    auto& manager = object.AddComponent<AudioManager>();
    manager.master = &mixerManager;
    manager.defaultGroup = mixer->FindGroup("SE");
    manager.pickupGroup = mixer->FindGroup("Pickup");
    manager.bgmGroup = mixer->FindGroup("BGM");
    manager.pickupClips = {engine::AudioClips::Load(GameClips::CoinBurst),
                           engine::AudioClips::Load(GameClips::StarGet)};
    // Registered once configured: its first channels take the groups set above.
    return AudioManager::Register(manager);
}

}  // namespace Scripts::Services
