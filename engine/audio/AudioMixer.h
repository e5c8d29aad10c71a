#pragma once
// An audio mixer: a tree of groups, each with a volume in decibels, and exposed float
// parameters that drive a group's volume by name ("MasterVolume"). A channel routed
// through a group sounds at its own volume times the gain of the group and of every
// group above it. -80 dB and below is silence.
//
// Mixers are described by a settings asset (groups and exposed parameters) and live as
// shared objects: every scene that loads the same mixer drives the same values, as a
// mixer asset would. Setting a parameter reaches every channel routed through it at
// once. Main thread only.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/resources/AssetReader.h"

namespace engine {

class AudioMixer;

// The description a mixer is made from (a settings asset).
struct AudioMixerSettings {
    struct Group {
        std::string name;
        std::string parent;   // empty for the root
        float volume = 0.0f;  // decibels
    };
    struct ExposedParameter {
        std::string name;
        std::string group;  // whose volume it drives
    };
    std::vector<Group> groups;  // parents before their children
    std::vector<ExposedParameter> exposedParameters;
};
void ReadFields(const AssetReader& reader, AudioMixerSettings::Group& out);
void ReadFields(const AssetReader& reader, AudioMixerSettings::ExposedParameter& out);
void ReadFields(const AssetReader& reader, AudioMixerSettings& out);
// Names unique, parents known and listed first, one root, parameters naming real groups.
void ValidateAsset(const AudioMixerSettings& settings, const AssetReader& root);

// A group of a mixer, by value; an empty handle routes straight to the output.
class AudioMixerGroup {
  public:
    AudioMixerGroup() = default;
    AudioMixerGroup(std::shared_ptr<AudioMixer> mixer, int index)
        : mixer_(std::move(mixer)), index_(index) {}

    explicit operator bool() const { return mixer_ != nullptr; }
    const AudioMixer* Mixer() const { return mixer_.get(); }
    int Index() const { return index_; }
    // Empty for an empty handle.
    const std::string& Name() const;
    // The linear gain of this group and every group above it (1 for an empty handle).
    float Gain() const;
    bool operator==(const AudioMixerGroup& other) const {
        return mixer_ == other.mixer_ && index_ == other.index_;
    }

  private:
    std::shared_ptr<AudioMixer> mixer_;
    int index_ = -1;
};

class AudioMixer : public std::enable_shared_from_this<AudioMixer> {
  public:
    // Throws AssetError when the settings break the rules of ValidateAsset.
    static std::shared_ptr<AudioMixer> Create(std::string name, const AudioMixerSettings& settings);
    // The mixer of settings/<name>.json, made on first use and kept for the run.
    static std::shared_ptr<AudioMixer> Load(std::string_view name);

    const std::string& Name() const { return name_; }

    // The group of that name (an empty handle when there is none).
    AudioMixerGroup FindGroup(std::string_view groupName);
    std::vector<std::string> GroupNames() const;

    // Writes an exposed parameter in decibels (clamped to [-80, 20], NaN is 0 dB).
    // Returns false, changing nothing, when the mixer exposes no such parameter.
    bool SetFloat(std::string_view parameter, float decibels);
    // The parameter's decibels, or nothing when it is not exposed.
    std::optional<float> GetFloat(std::string_view parameter) const;
    bool IsExposed(std::string_view parameter) const;

    // --- for AudioMixerGroup and the audio system ---
    const std::string& GroupName(int index) const;
    float GroupGain(int index) const;
    // True when `index` is `ancestor` or lies below it.
    bool IsWithin(int index, int ancestor) const;

  private:
    struct Group {
        std::string name;
        int parent = -1;
        float volume = 0.0f;
        float gain = 1.0f;  // of the whole chain, kept current
    };
    struct Parameter {
        std::string name;
        int group = -1;
    };

    AudioMixer(std::string name, const AudioMixerSettings& settings);
    void RecomputeGains();
    const Parameter* FindParameter(std::string_view name) const;

    std::string name_;
    std::vector<Group> groups_;
    std::vector<Parameter> parameters_;
};

}  // namespace engine
