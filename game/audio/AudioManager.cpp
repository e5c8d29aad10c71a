/*
 * Plays sounds, music and haptics for the game through pooled audio channels. Play and the music
 * calls use one channel per clip, found by clip id and rented on first use; PlayRandomConstPitch
 * draws instead from a bank of channels with fixed pitches, which InstanceInit must have built.
 * Both sound paths share the per-clip time windows in _limits. The sound and haptic switches live
 * in the player preferences: haptics read theirs at each request, while sound is muted through the
 * mixer's master volume.
 */
#include "game/audio/AudioManager.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/haptics/Haptics.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/time/Time.h"
#include "engine/tween/TweenFactory.h"
#include "game/kit/PoolManager.h"

namespace Scripts::Services {

namespace {

// Room for every clip of a scene, so that opening a window never allocates in play.
constexpr std::size_t kLimitCapacity = 64;

// A failed store is logged and goes no further, so flipping a switch never throws this exception
// at the caller; the setting then keeps whatever the store holds.
void StoreSwitch(const char* key, bool active) {
    try {
        engine::PlayerPrefs::SetInt(key, active ? 1 : 0);
    } catch (const engine::PreferenceStoreException& e) {
        engine::Log::Warning(std::string("The setting ") + key +
                             " could not be stored: " + e.what());
    }
}

}  // namespace

const AudioManager::ChannelTemplate& AudioManager::DefaultChannelTemplate() {
    static const ChannelTemplate plain("OneShotChannel", [](engine::GameObject& root) {
        root.AddComponent<engine::AudioSource>();
    });
    return plain;
}

float AudioManager::BankPitch(int i, int count, float scale) {
    if (count <= 1)
        return 1.0f;
    return scale / static_cast<float>(count - 1) * static_cast<float>(i) - 0.5f * scale + 1.0f;
}

void AudioManager::Awake() {
    _limits.reserve(kLimitCapacity);
    UpdateMute(0.5f);
}

void AudioManager::InstanceInit() {
    // A second run would rent another full set and append it to the bank.
    if (_pitchBankBuilt)
        return;
    _pitchBankBuilt = true;
    BuildPitchBank();
}

void AudioManager::OnDestroy() {
    _pitchChannels.clear();
    _clipChannels.clear();
}

engine::AudioSource* AudioManager::RentChannel() {
    const ChannelTemplate& templ =
        oneShotChannelTemplate ? *oneShotChannelTemplate : DefaultChannelTemplate();
    engine::AudioSource* channel =
        VelmoraKit::Common::PoolManager::Rent<engine::AudioSource>(templ, true);
    if (!channel)
        return nullptr;
    channel->transform().SetParent(&transform());
    // A channel handed back to the pool by someone else comes back deactivated.
    channel->gameObject().SetActive(true);
    return channel;
}

void AudioManager::BuildPitchBank() {
    // The spread needs two channels; fewer asked for still gets one, at pitch 1, so the
    // sounds that go through the bank are never lost to a setting.
    const int count = std::max(1, constPitchDivideCount);
    for (int i = 0; i < count; ++i) {
        engine::AudioSource* channel = RentChannel();
        // A channel that could not be rented leaves a gap in the spread; the others keep the pitch
        // of their own index.
        if (!channel)
            continue;
        channel->gameObject().SetName("constPitchChannel_" + std::to_string(i));
        channel->SetOutputAudioMixerGroup(defaultGroup);
        channel->SetPitch(BankPitch(i, count, constPitchScale));
        _pitchChannels.emplace_back(channel);
    }
}

// Returns the clip's channel, renting it on first use. The group is applied only at that moment,
// so a later call with another group gets the channel with its first routing. Null means no clip
// or no channel from the pool.
engine::AudioSource* AudioManager::CreateChannel(const engine::AudioClipPtr& clip,
                                                 const engine::AudioMixerGroup& group) {
    if (!clip)
        return nullptr;
    auto it = _clipChannels.find(clip->Id());
    // An entry whose channel no longer exists counts as missing; insert_or_assign below then
    // overwrites it, where a plain insert would keep the dead reference.
    if (it != _clipChannels.end() && it->second)
        return it->second.Get();
    engine::AudioSource* channel = RentChannel();
    if (!channel)
        return nullptr;
    channel->gameObject().SetName("Ch_" + clip->Name());
    channel->SetOutputAudioMixerGroup(group);
    _clipChannels.insert_or_assign(clip->Id(), engine::Ref<engine::AudioSource>(channel));
    return channel;
}

// Does the renting ahead of play, with the same group choice as Play, so the first Play of these
// clips finds its channel ready. The bank is covered only if it has been built by then.
void AudioManager::PrepareChannels(std::span<const engine::AudioClipPtr> clips) {
    for (const engine::AudioClipPtr& clip : clips)
        if (engine::AudioSource* channel =
                CreateChannel(clip, IsPickup(clip) ? pickupGroup : defaultGroup))
            channel->Channel();
    for (const auto& ref : _pitchChannels)
        if (engine::AudioSource* channel = ref.Get())
            channel->Channel();
}

engine::AudioSource* AudioManager::ClipChannel(const engine::AudioClipPtr& clip) const {
    if (!clip)
        return nullptr;
    auto it = _clipChannels.find(clip->Id());
    return it == _clipChannels.end() ? nullptr : it->second.Get();
}

// True means the request is refused. A false answer with a positive limit also opens a window, so
// ask only when the sound is about to play. With a limit of 0.025, a request at 10.000 passes, one
// at 10.020 is refused and one at 10.030 passes. A refusal does not extend the window, and the
// length that counts is the one given when it opened. Zero, negative or NaN limits skip the check.
bool AudioManager::CheckClipLimit(const engine::AudioClipPtr& clip, float limitTime) {
    if (!(limitTime > 0.0f))
        return false;
    const double now = engine::Time::UnscaledTime();
    for (Limit& limit : _limits) {
        if (limit.clip != clip->Id())
            continue;
        if (now - limit.openedAt < limit.limitTime)
            return true;
        // The window has run out: this request opens the next one.
        limit = {clip->Id(), now, limitTime};
        return false;
    }
    _limits.push_back({clip->Id(), now, limitTime});
    return false;
}

int AudioManager::LimitedClipCount() const {
    const double now = engine::Time::UnscaledTime();
    return static_cast<int>(std::count_if(_limits.begin(), _limits.end(), [now](const Limit& l) {
        return now - l.openedAt < l.limitTime;
    }));
}

bool AudioManager::IsPickup(const engine::AudioClipPtr& clip) const {
    return std::any_of(pickupClips.begin(), pickupClips.end(),
                       [&clip](const engine::AudioClipPtr& p) { return p == clip; });
}

void AudioManager::Play(const engine::AudioClipPtr& clip, float limitTime, float volume,
                        float pitch, HapticType hapticType) {
    // The limit check must come last: it opens a window, which a silent or clipless request should
    // not use up. A refused request gives no haptic either.
    if (volume <= 0.0f || !clip || CheckClipLimit(clip, limitTime))
        return;
    if (engine::AudioSource* channel =
            CreateChannel(clip, IsPickup(clip) ? pickupGroup : defaultGroup)) {
        channel->SetPitch(pitch);
        channel->PlayOneShot(clip, volume);
    }
    Haptic(hapticType);
}

void AudioManager::PlayRandomConstPitch(const engine::AudioClipPtr& clip, float limitTime,
                                        float volume, HapticType hapticType) {
    if (volume <= 0.0f || !clip || CheckClipLimit(clip, limitTime))
        return;
    // Each channel draws a random key and the lowest wins, which gives the live channels equal
    // chances in one pass without collecting them first. Keys 0.7, 0.2 and 0.5 pick the second. A
    // dead channel draws too but cannot win.
    engine::AudioSource* chosen = nullptr;
    float lowest = std::numeric_limits<float>::infinity();
    for (const auto& ref : _pitchChannels) {
        const float key = engine::Random::Value();
        if (engine::AudioSource* channel = ref.Get(); channel && key < lowest) {
            lowest = key;
            chosen = channel;
        }
    }
    if (chosen)
        chosen->PlayOneShot(clip, volume);
    Haptic(hapticType);
}

// Each clip has its own channel, so starting another tune does not stop the one before; StopBGM
// has to be called with that earlier clip.
void AudioManager::PlayBGM(const engine::AudioClipPtr& clip, float volume) {
    // Written as a negated comparison so that a NaN volume is turned away too.
    if (!(volume > 0.0f) || !clip)
        return;
    engine::AudioSource* channel = CreateChannel(clip, bgmGroup);
    if (!channel)
        return;
    channel->SetPitch(1.0f);
    channel->SetVolume(volume);
    channel->SetClip(clip);
    channel->SetLoop(true);
    channel->Play();
}

void AudioManager::PauseBGM(const engine::AudioClipPtr& clip) {
    if (engine::AudioSource* channel = CreateChannel(clip, bgmGroup))
        channel->Pause();
}

void AudioManager::StopBGM(const engine::AudioClipPtr& clip) {
    if (engine::AudioSource* channel = CreateChannel(clip, bgmGroup))
        channel->Stop();
}

void AudioManager::Haptic(HapticType hapticType) {
    if (hapticType == HapticType::None || !IsHapticActive())
        return;
    engine::Haptics::Play(hapticType);
}

// Maps power 0 to 1 onto 0 to 255, cutting off the fraction: 0.5 gives 127, and anything above 1
// gives 255. Negative and NaN power give 0.
int AudioManager::HapticAmplitude(float power) {
    if (!(power >= 0.0f))
        return 0;
    return static_cast<int>(std::min(power, 1.0f) * 255.0f);
}

void AudioManager::SingleHaptic(float power) {
    if (!IsHapticActive())
        return;
    const double t = engine::Time::TimeSinceStart();
    // Measured from the last pulse sent; calls dropped here do not push the next one back.
    if (t < _lastHapticTime + kSingleHapticInterval)
        return;
    _lastHapticTime = t;
    engine::Haptics::Pulse(kSingleHapticMilliseconds, HapticAmplitude(power));
}

bool AudioManager::IsSoundActive() const {
    return engine::PlayerPrefs::GetInt(kSoundActiveKey, 1) > 0;
}

// Only stores the choice; UpdateMute has to follow for it to be heard.
void AudioManager::SetIsSoundActive(bool active) {
    StoreSwitch(kSoundActiveKey, active);
}

bool AudioManager::IsHapticActive() const {
    return engine::PlayerPrefs::GetInt(kHapticActiveKey, 1) > 0;
}

void AudioManager::SetIsHapticActive(bool active) {
    StoreSwitch(kHapticActiveKey, active);
}

// Brings the master volume in line with the stored switch, by a fade, or at once when duration is
// zero or less.
void AudioManager::UpdateMute(float duration) {
    AudioMixerManager* mixer = master.Get();
    if (!mixer)
        return;
    const float target = IsSoundActive() ? 1.0f : 0.0f;
    if (duration > 0.0f)
        mixer->FadeAsync(kMasterVolume, target, duration).Forget();
    else
        mixer->SetVolume(kMasterVolume, target);
}

// Waits half a second, then fades for another half, so silence comes about one second after the
// call. The stored switch is untouched, which lets a later UpdateMute bring the sound back for a
// player who has it on.
void AudioManager::MuteForAds() {
    engine::DelayedCall(*this, 0.5f, [this] {
        if (AudioMixerManager* mixer = master.Get())
            mixer->FadeAsync(kMasterVolume, 0.0f, 0.5f).Forget();
    }).SetUpdate(true);
}

}  // namespace Scripts::Services
