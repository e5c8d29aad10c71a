/*
 * Maps linear volumes onto the mixer's decibel range and back; a fade is a series of SetVolume
 * calls, so each step is published like a direct change.
 */
#include "game/audio/AudioMixerManager.h"

#include <algorithm>
#include <cmath>

#include "engine/tasks/FrameWaits.h"
#include "engine/time/Time.h"

namespace Scripts::Services {

void AudioMixerManager::SetVolume(std::string_view exposedParam, float linear) {
    // NaN is tested first because std::clamp would let it through to the mixer.
    const float v = std::isnan(linear) ? 1.0f : std::clamp(linear, 0.0f, 1.0f);
    if (_mixer)
        _mixer->SetFloat(exposedParam, _dbMin + (_dbMax - _dbMin) * v);
    _onVolumeChanged.OnNext({std::string(exposedParam), v});
}

float AudioMixerManager::GetVolume(std::string_view exposedParam) const {
    const auto decibels = _mixer ? _mixer->GetFloat(exposedParam) : std::nullopt;
    if (!decibels)
        return 1.0f;
    return std::clamp((*decibels - _dbMin) / (_dbMax - _dbMin), 0.0f, 1.0f);
}

engine::Task<void> AudioMixerManager::FadeAsync(std::string exposedParam, float target,
                                                float duration,
                                                std::function<void(float)> onProgress) {
    // Read once: a volume written elsewhere during the fade is overwritten at the next step.
    const float start = GetVolume(exposedParam);
    float t = 0.0f;
    while (t < duration) {
        t += engine::Time::UnscaledDeltaTime();
        // The clamp stops a long last frame from overshooting: 0.6 s into a 0.5 s fade counts as
        // 1.
        const float v = start + (target - start) * std::clamp(t / duration, 0.0f, 1.0f);
        SetVolume(exposedParam, v);
        if (onProgress)
            onProgress(v);
        co_await engine::NextFrame();
    }
    SetVolume(exposedParam, target);
}

}  // namespace Scripts::Services
