/*
 * Reads animator controllers from JSON, has them checked and hands out shared, read-only graphs.
 * The ReadFields overloads follow the nesting of the data: a controller reads its states,
 * transitions and clips, a clip its curves, a curve its keys. They check what concerns a single
 * field; rules that span several parts, such as names that must exist, are left to
 * AnimatorGraph::Build. Load and Provide fill one cache keyed by asset name.
 */
#include "engine/animation/AnimatorAssets.h"

#include <algorithm>
#include <map>
#include <stdexcept>
#include <string>

#include "engine/resources/AssetRoot.h"
#include "engine/resources/Resources.h"

namespace engine {

namespace {

// Maps the field's text to an enum by an exact, case-sensitive match. A missing field gives the
// fallback, but a misspelt value is an error and not a silent default.
template <class Enum, std::size_t N>
Enum ReadEnum(const AssetReader& reader, std::string_view field,
              const std::pair<std::string_view, Enum> (&names)[N], Enum fallback) {
    if (!reader.Has(field))
        return fallback;
    std::string text;
    reader.Field(field, text);
    for (const auto& [name, value] : names)
        if (name == text)
            return value;
    std::string expected;
    for (const auto& [name, value] : names)
        expected += (expected.empty() ? "" : ", ") + std::string(name);
    reader.Member(field).Fail("unknown value '" + text + "'; expected one of " + expected);
}

constexpr std::pair<std::string_view, CurveInterpolation> kInterpolations[] = {
    {"linear", CurveInterpolation::Linear},
    {"step", CurveInterpolation::Step},
    {"smooth", CurveInterpolation::Smooth}};
constexpr std::pair<std::string_view, AnimatorParameterType> kParameterTypes[] = {
    {"float", AnimatorParameterType::Float},
    {"bool", AnimatorParameterType::Bool},
    {"trigger", AnimatorParameterType::Trigger}};
constexpr std::pair<std::string_view, AnimatorConditionMode> kConditionModes[] = {
    {"if", AnimatorConditionMode::If},
    {"ifNot", AnimatorConditionMode::IfNot},
    {"greater", AnimatorConditionMode::Greater},
    {"less", AnimatorConditionMode::Less}};

struct Cache {
    std::map<std::string, std::shared_ptr<const AnimatorGraph>, std::less<>> graphs;
};
Cache& TheCache() {
    static Cache cache;
    return cache;
}

}  // namespace

// Found by the asset reader through argument-dependent lookup.
void ReadFields(const AssetReader& reader, Keyframe& key) {
    reader.Field("time", key.time);
    reader.Field("value", key.value);
}

void ReadFields(const AssetReader& reader, AnimationCurve& curve) {
    reader.OptionalField("path", curve.path);
    std::string property;
    reader.Field("property", property);
    const auto parsed = AnimatedPropertyFromName(property);
    if (!parsed)
        reader.Member("property")
            .Fail("unknown property '" + property +
                  "'; expected position.x/y/z, scale.x/y/z, "
                  "rotation.x/y/z, alpha or active");
    curve.property = *parsed;
    curve.interpolation =
        ReadEnum(reader, "interpolation", kInterpolations, CurveInterpolation::Linear);
    reader.Field("keys", curve.keys);
}

void ReadFields(const AssetReader& reader, AnimationClip& clip) {
    reader.Field("name", clip.name);
    reader.OptionalField("loop", clip.loop);
    reader.OptionalField("curves", clip.curves);
    // A given length wins over the keys: with length 0.5 and a last key at 0.8, the clip lasts 0.5
    // seconds.
    if (reader.Has("length")) {
        reader.Field("length", clip.length);
        if (clip.length <= 0)
            reader.Member("length").Fail("a clip must last longer than 0 seconds");
        return;
    }
    // Takes the latest key over the whole clip: curves that end at 0.5 and 0.8 give 0.8. The keys
    // need not be in order yet, since Build checks that later.
    float last = 0;
    for (const AnimationCurve& curve : clip.curves)
        for (const Keyframe& key : curve.keys)
            last = std::max(last, key.time);
    // No keys, or keys at time 0 alone, give 1 second, so a derived length is above 0 too.
    clip.length = last > 0 ? last : 1;
}

void ReadFields(const AssetReader& reader, AnimatorParameter& parameter) {
    reader.Field("name", parameter.name);
    // Read before the default, because the type decides whether the default is a number or a
    // boolean in the file.
    parameter.type = ReadEnum(reader, "type", kParameterTypes, AnimatorParameterType::Bool);
    if (!reader.Has("default"))
        return;
    if (parameter.type == AnimatorParameterType::Float) {
        reader.Field("default", parameter.defaultValue);
    } else {
        bool on = false;
        reader.Field("default", on);
        parameter.defaultValue = on ? 1.0f : 0.0f;
    }
}

void ReadFields(const AssetReader& reader, AnimatorCondition& condition) {
    reader.Field("parameter", condition.parameter);
    condition.mode = ReadEnum(reader, "mode", kConditionModes, AnimatorConditionMode::If);
    reader.OptionalField("threshold", condition.threshold);
}

void ReadFields(const AssetReader& reader, AnimatorState& state) {
    reader.Field("name", state.name);
    reader.OptionalField("clip", state.clip);
    reader.OptionalField("speed", state.speed);
}

void ReadFields(const AssetReader& reader, AnimatorTransition& transition) {
    reader.Field("from", transition.from);
    reader.Field("to", transition.to);
    reader.OptionalField("conditions", transition.conditions);
    reader.OptionalField("hasExitTime", transition.hasExitTime);
    reader.OptionalField("exitTime", transition.exitTime);
    reader.OptionalField("duration", transition.duration);
    reader.OptionalField("canTransitionToSelf", transition.canTransitionToSelf);
}

// The states are the one required part. Parts refer to each other by name, and those names are
// looked up in Build, so the order of reading here does not matter.
void ReadFields(const AssetReader& reader, AnimatorController& controller) {
    reader.OptionalField("name", controller.name);
    reader.OptionalField("parameters", controller.parameters);
    reader.Field("states", controller.states);
    reader.OptionalField("defaultState", controller.defaultState);
    reader.OptionalField("transitions", controller.transitions);
    reader.OptionalField("clips", controller.clips);
}

std::shared_ptr<const AnimatorGraph> ReadAnimatorControllerFile(const std::filesystem::path& file) {
    AnimatorController controller;
    ReadJsonFile(file, [&controller](const AssetReader& root) { root.Read(controller); });
    // Done before Build so that its error messages can name the controller: a file Door.json
    // without a name gives "Door".
    if (controller.name.empty())
        controller.name = file.stem().string();
    try {
        return AnimatorGraph::Build(std::move(controller));
    } catch (const std::invalid_argument& e) {
        throw AssetError(file.string() + ": " + e.what());
    }
}

std::filesystem::path AnimatorAssets::ControllerFile(std::string_view name) {
    return AssetPath(std::filesystem::path("animation") / (std::string(name) + ".json"));
}

std::shared_ptr<const AnimatorGraph> AnimatorAssets::Load(std::string_view name) {
    auto& graphs = TheCache().graphs;
    if (auto found = graphs.find(name); found != graphs.end())
        return found->second;
    // If this throws, nothing has been cached, so the next Load tries the file again.
    auto graph = ReadAnimatorControllerFile(ControllerFile(name));
    graphs.emplace(std::string(name), graph);
    return graph;
}

std::shared_ptr<const AnimatorGraph> AnimatorAssets::Provide(std::string_view name,
                                                             AnimatorController controller) {
    if (controller.name.empty())
        controller.name = std::string(name);
    // Built before the cache is touched: if the controller is rejected, an earlier entry of that
    // name stays.
    auto graph = AnimatorGraph::Build(std::move(controller));
    // Assignment replaces an entry already there. Animators that hold the earlier graph keep it.
    TheCache().graphs[std::string(name)] = graph;
    return graph;
}

// Graphs in use live on through their animators' shared pointers. A later Load reads the file
// again, even for a name that Provide had filled.
void AnimatorAssets::ClearCache() {
    TheCache().graphs.clear();
}

}  // namespace engine
