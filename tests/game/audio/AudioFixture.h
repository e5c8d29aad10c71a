#pragma once
// A scene with the game's audio on the headless backends: a fresh mixer laid out like
// the game's (Master over SE, Pickup and BGM; Master starts silent), the mixer access and
// the audio manager on one object, in-memory preferences, and recorders for sound and
// haptics.

#include <memory>

#include "engine/audio/AudioSystem.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/haptics/Haptics.h"
#include "engine/haptics/RecordingHapticBackend.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/scene/World.h"
#include "game/audio/AudioManager.h"
#include "game/audio/AudioMixerManager.h"
#include "game/kit/PoolManager.h"
#include "tests/engine/audio/Signal.h"
#include "tests/support/SceneFixture.h"

namespace Scripts::Services::testing {

inline engine::AudioMixerSettings GameLikeMixer() {
    engine::AudioMixerSettings s;
    s.groups = {{"Master", "", -80.0f},
                {"SE", "Master", 0.0f},
                {"Pickup", "Master", 0.0f},
                {"BGM", "Master", 0.0f}};
    s.exposedParameters = {{"MasterVolume", "Master"}};
    return s;
}

class AudioFixture : public engine::testing::SceneFixture {
  protected:
    void SetUp() override {
        SceneFixture::SetUp();
        prefs_ = std::make_unique<engine::ScopedMemoryPlayerPrefs>();
        InstallSound(std::make_unique<engine::RecordingAudioBackend>());
        haptics_ = std::make_unique<engine::ScopedHapticBackend>();
        mixer = engine::AudioMixer::Create("GameLike", GameLikeMixer());
        VelmoraKit::Common::AddManager<VelmoraKit::Common::PoolManager>();
    }
    void TearDown() override {
        SceneFixture::TearDown();
        haptics_.reset();
        sound_.reset();
        prefs_.reset();
    }
    // Puts the previous sound backend back (closing a real device).
    void CloseSound() { sound_.reset(); }
    virtual void InstallSound(std::unique_ptr<engine::AudioBackend> backend) {
        sound_ = std::make_unique<engine::ScopedAudioBackend>(std::move(backend));
    }

    // Builds the manager the way a scene builder does; `configure` may change its
    // settings before it wakes.
    template <class Configure>
    AudioManager& Build(Configure configure) {
        engine::World::SuspendAwakening();
        engine::GameObject& object = engine::GameObject::Create("AudioManager");
        auto& access = object.AddComponent<AudioMixerManager>();
        access.SetMixer(mixer);
        auto& manager = object.AddComponent<AudioManager>();
        manager.master = &access;
        manager.defaultGroup = mixer->FindGroup("SE");
        manager.pickupGroup = mixer->FindGroup("Pickup");
        manager.bgmGroup = mixer->FindGroup("BGM");
        configure(manager);
        engine::World::ResumeAwakening();
        return AudioManager::Register(manager);
    }
    AudioManager& Build() {
        return Build([](AudioManager&) {});
    }

    engine::RecordingAudioBackend& sound() {
        return dynamic_cast<engine::RecordingAudioBackend&>(
            engine::AudioSystem::Current().Backend());
    }
    const std::vector<engine::HapticEvent>& haptics() {
        return engine::Haptics::BackendAs<engine::RecordingHapticBackend>()->Events();
    }
    float MasterDecibels() const { return *mixer->GetFloat("MasterVolume"); }
    engine::MemoryPreferenceStore& prefs() { return prefs_->Store(); }

    std::shared_ptr<engine::AudioMixer> mixer;
    engine::AudioClipPtr tone = engine::testing::ToneClip("tone", 440, 0.3);
    engine::AudioClipPtr other = engine::testing::ToneClip("other", 660, 0.3);

  private:
    std::unique_ptr<engine::ScopedMemoryPlayerPrefs> prefs_;
    std::unique_ptr<engine::ScopedAudioBackend> sound_;
    std::unique_ptr<engine::ScopedHapticBackend> haptics_;
};

}  // namespace Scripts::Services::testing
