#pragma once
// How a scene gets its audio: AddAudioManager puts the mixer access and the audio
// manager on an object of the scene, routed through the game's mixer
// (settings/MainMixer.json: "Master" with "SE", "Pickup" and "BGM" under it; exposed
// "MasterVolume", "SEVolume", "BGMVolume"; the master starts silent and the manager fades
// it in when it wakes). Call it inside the scene builder, so that the manager wakes with
// its settings in place:
//
//     engine::GameObject& audio = engine::GameObject::Create("AudioManager");
//     Scripts::Services::AddAudioManager(audio);
//
// Components then play through AudioManager::Instance(), with clips from
// engine::AudioClips::Load(GameClips::CoinBurst) and the like.

#include "engine/scene/GameObject.h"
#include "game/audio/AudioManager.h"

namespace Scripts::Services {

inline constexpr const char* kMainMixer = "MainMixer";

AudioManager& AddAudioManager(engine::GameObject& object);

}  // namespace Scripts::Services
