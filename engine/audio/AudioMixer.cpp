/*
 * Turns mixer settings into a tree of groups with linear gains. FindFault checks the settings both
 * for assets and for Create, so no mixer is built from a faulty tree. The order it demands, root
 * first and each parent before its children, lets parents be resolved by index and all gains be
 * computed in one pass. SetFloat writes one group's volume through an exposed parameter,
 * recomputes the gains and then tells the audio system.
 */
#include "engine/audio/AudioMixer.h"

#include <map>
#include <mutex>

#include "engine/audio/AudioSystem.h"
#include "engine/audio/Decibels.h"
#include "engine/resources/Resources.h"

namespace engine {

void ReadFields(const AssetReader& reader, AudioMixerSettings::Group& out) {
    reader.Field("name", out.name);
    // Optional because the root has no parent; FindFault insists on one for the other groups.
    reader.OptionalField("parent", out.parent);
    reader.OptionalField("volume", out.volume);
}

void ReadFields(const AssetReader& reader, AudioMixerSettings::ExposedParameter& out) {
    reader.Field("name", out.name);
    reader.Field("group", out.group);
}

void ReadFields(const AssetReader& reader, AudioMixerSettings& out) {
    reader.Field("groups", out.groups);
    // A mixer may expose nothing; SetFloat then returns false for every name.
    reader.OptionalField("exposedParameters", out.exposedParameters);
}

namespace {

// One finding reported in two ways: ValidateAsset passes it to the reader, Create throws it.
struct SettingsFault {
    std::string path;
    std::string what;
};

int IndexOf(const std::vector<AudioMixerSettings::Group>& groups, std::string_view name,
            std::size_t before) {
    // The search stops at `before`: passing i sees just the groups ahead of group i, passing the
    // size sees them all. The result is -1 when the name is not there.
    for (std::size_t i = 0; i < before && i < groups.size(); ++i)
        if (groups[i].name == name)
            return static_cast<int>(i);
    return -1;
}

std::optional<SettingsFault> FindFault(const AudioMixerSettings& settings) {
    const auto& groups = settings.groups;
    if (groups.empty())
        return SettingsFault{"groups", "needs at least one group"};
    for (std::size_t i = 0; i < groups.size(); ++i) {
        const std::string at = "groups[" + std::to_string(i) + "]";
        if (groups[i].name.empty())
            return SettingsFault{at + ".name", "must not be empty"};
        // Looking at earlier groups is enough, as a repeated name is caught at its second use.
        if (IndexOf(groups, groups[i].name, i) >= 0)
            return SettingsFault{at + ".name", "\"" + groups[i].name + "\" is used twice"};
        if (i == 0 && !groups[i].parent.empty())
            return SettingsFault{at + ".parent", "the first group is the root and has none"};
        // This also rules out cycles, a group that is its own parent and a second root: an empty
        // parent matches nothing, since earlier groups have passed the name check.
        if (i > 0 && IndexOf(groups, groups[i].parent, i) < 0)
            return SettingsFault{at + ".parent",
                                 "\"" + groups[i].parent + "\" is not a group listed before"};
    }
    for (std::size_t i = 0; i < settings.exposedParameters.size(); ++i) {
        const auto& parameter = settings.exposedParameters[i];
        const std::string at = "exposedParameters[" + std::to_string(i) + "]";
        if (parameter.name.empty())
            return SettingsFault{at + ".name", "must not be empty"};
        for (std::size_t j = 0; j < i; ++j)
            if (settings.exposedParameters[j].name == parameter.name)
                return SettingsFault{at + ".name", "\"" + parameter.name + "\" is used twice"};
        // Parameters may point at any group, so the whole list is searched. Two may share a group
        // and then write the same volume.
        if (IndexOf(groups, parameter.group, groups.size()) < 0)
            return SettingsFault{at + ".group", "\"" + parameter.group + "\" is not a group"};
    }
    return std::nullopt;
}

}  // namespace

void ValidateAsset(const AudioMixerSettings& settings, const AssetReader& root) {
    if (auto fault = FindFault(settings))
        root.Fail(fault->path, fault->what);
}

std::shared_ptr<AudioMixer> AudioMixer::Create(std::string name,
                                               const AudioMixerSettings& settings) {
    if (auto fault = FindFault(settings))
        throw AssetError("audio mixer " + name + ": " + fault->path + ": " + fault->what);
    // Owned by a shared_ptr from the start, because FindGroup calls shared_from_this.
    return std::shared_ptr<AudioMixer>(new AudioMixer(std::move(name), settings));
}

std::shared_ptr<AudioMixer> AudioMixer::Load(std::string_view name) {
    static std::mutex mutex;
    static std::map<std::string, std::shared_ptr<AudioMixer>, std::less<>> mixers;
    // Held through the load, so each name gets one mixer and a volume set by one user is seen by
    // the others. If loading throws, nothing is stored and the next call tries again.
    std::lock_guard lock(mutex);
    if (auto it = mixers.find(name); it != mixers.end())
        return it->second;
    auto mixer = Create(std::string(name), Resources::Load<AudioMixerSettings>(name));
    mixers.emplace(std::string(name), mixer);
    return mixer;
}

AudioMixer::AudioMixer(std::string name, const AudioMixerSettings& settings)
    : name_(std::move(name)) {
    for (std::size_t i = 0; i < settings.groups.size(); ++i) {
        const auto& g = settings.groups[i];
        // A parent of -1 marks the root and ends every walk up the tree. The gain of 1 lasts until
        // RecomputeGains below.
        groups_.push_back({g.name, i == 0 ? -1 : IndexOf(settings.groups, g.parent, i),
                           ClampDecibels(g.volume), 1.0f});
    }
    for (const auto& p : settings.exposedParameters)
        parameters_.push_back({p.name, IndexOf(settings.groups, p.group, settings.groups.size())});
    RecomputeGains();
}

void AudioMixer::RecomputeGains() {
    // Parents come before their children, so one pass sees every parent's gain first.
    for (Group& g : groups_) {
        const float own = DecibelsToGain(g.volume);
        // Gains multiply down the tree: a root at 0.5, a child whose own gain is 0.5 and a
        // grandchild with the same come out at 0.5, 0.25 and 0.125.
        g.gain = g.parent < 0 ? own : own * groups_[static_cast<std::size_t>(g.parent)].gain;
    }
}

const AudioMixer::Parameter* AudioMixer::FindParameter(std::string_view name) const {
    for (const Parameter& p : parameters_)
        if (p.name == name)
            return &p;
    return nullptr;
}

AudioMixerGroup AudioMixer::FindGroup(std::string_view groupName) {
    for (std::size_t i = 0; i < groups_.size(); ++i)
        if (groups_[i].name == groupName)
            return AudioMixerGroup(shared_from_this(), static_cast<int>(i));
    // An unknown name gives an empty handle rather than an error.
    return {};
}

std::vector<std::string> AudioMixer::GroupNames() const {
    std::vector<std::string> names;
    for (const Group& g : groups_)
        names.push_back(g.name);
    return names;
}

bool AudioMixer::SetFloat(std::string_view parameter, float decibels) {
    const Parameter* p = FindParameter(parameter);
    if (!p)
        return false;
    // The clamped value is what is stored and reported, so GetFloat may return something other
    // than what was passed in.
    const float value = ClampDecibels(decibels);
    groups_[static_cast<std::size_t>(p->group)].volume = value;
    // All gains are redone because the group's descendants inherit the change, and this comes
    // before the call below so that the audio system finds them current.
    RecomputeGains();
    AudioSystem::Current().MixerChanged(*this, parameter, value);
    return true;
}

std::optional<float> AudioMixer::GetFloat(std::string_view parameter) const {
    const Parameter* p = FindParameter(parameter);
    if (!p)
        return std::nullopt;
    // The group's own volume in decibels, without its parents' share.
    return groups_[static_cast<std::size_t>(p->group)].volume;
}

bool AudioMixer::IsExposed(std::string_view parameter) const {
    return FindParameter(parameter) != nullptr;
}

const std::string& AudioMixer::GroupName(int index) const {
    // at() throws on a bad index; a negative one becomes a huge unsigned value and throws as well.
    return groups_.at(static_cast<std::size_t>(index)).name;
}

float AudioMixer::GroupGain(int index) const {
    return groups_.at(static_cast<std::size_t>(index)).gain;
}

bool AudioMixer::IsWithin(int index, int ancestor) const {
    // Starts at the group itself, so a group is within itself. The walk ends because each parent
    // has a smaller index, down to the root's -1.
    for (int i = index; i >= 0; i = groups_.at(static_cast<std::size_t>(i)).parent)
        if (i == ancestor)
            return true;
    return false;
}

const std::string& AudioMixerGroup::Name() const {
    static const std::string empty;
    return mixer_ ? mixer_->GroupName(index_) : empty;
}

float AudioMixerGroup::Gain() const {
    // Without a mixer the gain is 1, which changes nothing when multiplied in.
    return mixer_ ? mixer_->GroupGain(index_) : 1.0f;
}

}  // namespace engine
