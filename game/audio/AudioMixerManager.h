#pragma once
// The mixer's volume parameters as linear values from 0 to 1: converted to decibels
// (linear in decibels: 0 is -80 dB, 0.5 is -40 dB, 1 is 0 dB), faded over real time,
// and published on every change. A scene component; the mixer is scene data.

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/audio/AudioMixer.h"
#include "engine/rx/Subject.h"
#include "engine/scene/Component.h"
#include "engine/tasks/Task.h"

namespace Scripts::Services {

class AudioMixerManager : public engine::Component {
  public:
    struct VolumeChange {
        std::string parameter;
        float linear = 0.0f;
        bool operator==(const VolumeChange&) const = default;
    };

    static constexpr float _dbMin = -80.0f;
    static constexpr float _dbMax = 0.0f;

    // Scene data: the mixer whose exposed parameters are driven.
    void SetMixer(std::shared_ptr<engine::AudioMixer> mixer) { _mixer = std::move(mixer); }
    const std::shared_ptr<engine::AudioMixer>& Mixer() const { return _mixer; }

    // Clamps to [0, 1] (NaN is 1), writes the decibels, then publishes the pair; a
    // parameter the mixer does not expose is left alone, and the pair still published.
    void SetVolume(std::string_view exposedParam, float linear);
    // The parameter as a linear value; 1 for a parameter the mixer does not expose.
    float GetVolume(std::string_view exposedParam) const;
    // Moves the parameter to `target` over `duration` seconds of real time, one step per
    // frame, the first step inside the call; with no duration the target is set at once
    // and the task has ended when the call returns. Ends with the target written.
    engine::Task<void> FadeAsync(std::string exposedParam, float target, float duration,
                                 std::function<void(float)> onProgress = {});

    engine::Observable<VolumeChange> OnVolumeChanged() const {
        return _onVolumeChanged.AsObservable();
    }
    // Closes the stream; called on destruction too.
    void Dispose() { _onVolumeChanged.OnCompleted(); }

  protected:
    void OnDestroy() override { Dispose(); }

  private:
    std::shared_ptr<engine::AudioMixer> _mixer;
    engine::Subject<VolumeChange> _onVolumeChanged;
};

}  // namespace Scripts::Services
