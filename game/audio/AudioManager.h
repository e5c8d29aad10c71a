#pragma once
// The one way the game plays sound effects and music and triggers haptics.
//
// Every clip has its own channel, made on first use and kept (its group stays the one
// it was made with). "Pickup" sounds go to a bank of channels with evenly spread
// pitches, built when the manager is first asked for. Each clip may be rate limited: a
// request inside the clip's window (real time) is dropped whole, haptic included. The
// sound switch fades the mixer's "MasterVolume" and never stops playback; the haptics
// switch gates every haptic. Both live in the preference store ("IsSoundActive",
// "IsHapticActive": on when greater than 0, default 1).
//
// Channels are rented from the scene's PoolManager (oneShotChannelTemplate, or a plain
// one when the scene sets none) and are not handed back. No call raises an error: an
// absent clip or a volume of 0 or less is ignored. A per-scene singleton; main thread.
//
// constPitchDivideCount of 1 or less builds a bank of one channel at pitch 1.

#include <cstdint>
#include <optional>
#include <span>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/scene/Template.h"
#include "game/audio/AudioMixerManager.h"
#include "game/audio/HapticType.h"
#include "game/kit/MonoSingleton.h"

namespace Scripts::Services {

class AudioManager : public VelmoraKit::Common::MonoSingleton<AudioManager> {
  public:
    using ChannelTemplate = engine::ComponentTemplate<engine::AudioSource>;

    static constexpr const char* kMasterVolume = "MasterVolume";
    static constexpr const char* kSoundActiveKey = "IsSoundActive";
    static constexpr const char* kHapticActiveKey = "IsHapticActive";
    static constexpr double kSingleHapticInterval = 0.025;
    static constexpr int kSingleHapticMilliseconds = 8;

    // --- scene settings ---
    std::optional<ChannelTemplate> oneShotChannelTemplate;
    engine::Ref<AudioMixerManager> master;
    engine::AudioMixerGroup defaultGroup;
    engine::AudioMixerGroup pickupGroup;
    engine::AudioMixerGroup bgmGroup;
    int constPitchDivideCount = 10;
    float constPitchScale = 0.5f;
    std::vector<engine::AudioClipPtr> pickupClips;

    // --- sound ---
    void Play(const engine::AudioClipPtr& clip, float limitTime, float volume, float pitch,
              HapticType hapticType);
    void PlayRandomConstPitch(const engine::AudioClipPtr& clip, float limitTime, float volume,
                              HapticType hapticType);
    void PlayBGM(const engine::AudioClipPtr& clip, float volume);
    void PauseBGM(const engine::AudioClipPtr& clip);
    void StopBGM(const engine::AudioClipPtr& clip);
    // The clip's channel, made on `group` when it has none yet; nullptr without a clip.
    engine::AudioSource* CreateChannel(const engine::AudioClipPtr& clip,
                                       const engine::AudioMixerGroup& group);
    // Makes and opens the channels of these clips, and opens the pitch bank's, ahead of
    // their first sounds: the first burst of breaks in play then rents and opens nothing.
    void PrepareChannels(std::span<const engine::AudioClipPtr> clips);
    // True when the clip must be suppressed now; otherwise opens its window.
    bool CheckClipLimit(const engine::AudioClipPtr& clip, float limitTime);

    // --- haptics ---
    void Haptic(HapticType hapticType);
    void SingleHaptic(float power);
    // The pulse amplitude of `power`: 0 for negative (and NaN), else min(power, 1) × 255.
    static int HapticAmplitude(float power);

    // --- switches ---
    bool IsSoundActive() const;
    void SetIsSoundActive(bool active);
    bool IsHapticActive() const;
    void SetIsHapticActive(bool active);
    void UpdateMute(float duration);
    void MuteForAds();

    // --- what the manager holds, for tests and tools ---
    const std::vector<engine::Ref<engine::AudioSource>>& PitchChannels() const {
        return _pitchChannels;
    }
    engine::AudioSource* ClipChannel(const engine::AudioClipPtr& clip) const;
    // Clips whose window is open now.
    int LimitedClipCount() const;
    // The plain channel template used when the scene sets none.
    static const ChannelTemplate& DefaultChannelTemplate();
    // pitch(i) of the bank, for a bank of `count` channels spread over `scale`.
    static float BankPitch(int i, int count, float scale);

  protected:
    void Awake() override;
    void InstanceInit() override;
    void OnDestroy() override;

  private:
    struct Limit {
        std::uint64_t clip;
        double openedAt;
        float limitTime;
    };

    engine::AudioSource* RentChannel();
    bool IsPickup(const engine::AudioClipPtr& clip) const;
    void BuildPitchBank();

    double _lastHapticTime = 0.0;
    bool _pitchBankBuilt = false;
    std::vector<engine::Ref<engine::AudioSource>> _pitchChannels;
    std::unordered_map<std::uint64_t, engine::Ref<engine::AudioSource>> _clipChannels;
    std::vector<Limit> _limits;
};

}  // namespace Scripts::Services
