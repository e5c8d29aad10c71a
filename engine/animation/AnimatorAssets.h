#pragma once
// Animator controllers as JSON assets: <asset root>/animation/<Name>.json, read on first
// use and kept for the rest of the run (every animator of a controller shares it).
//
//   {
//     "parameters": [{"name": "IsActive", "type": "bool", "default": false},
//                    {"name": "BreakTrigger", "type": "trigger"},
//                    {"name": "Speed", "type": "float", "default": 0}],
//     "defaultState": "Idle",
//     "states": [{"name": "Idle", "clip": "Idle"}, {"name": "Break", "clip": "Break", "speed": 1}],
//     "transitions": [
//       {"from": "Idle", "to": "Break", "conditions": [{"parameter": "BreakTrigger", "mode":
//       "if"}]},
//       {"from": "*", "to": "Idle", "conditions": [{"parameter": "Speed", "mode": "less",
//       "threshold": 0.1}],
//        "hasExitTime": true, "exitTime": 1, "duration": 0.2}],
//     "clips": [{"name": "Break", "length": 0.5, "loop": false, "curves": [
//       {"path": "Icon", "property": "scale.x", "interpolation": "smooth",
//        "keys": [{"time": 0, "value": 1}, {"time": 0.5, "value": 0}]}]}]
//   }
//
// Condition modes: "if", "ifNot" (bools; triggers take "if"), "greater", "less" (floats).
// Interpolation: "linear" (the default), "step", "smooth". A clip without a length lasts
// until its last key. Faults raise AssetError naming the file and the field, or the
// controller's rule that is broken (AnimatorController.h).

#include <filesystem>
#include <memory>
#include <string_view>

#include "engine/animation/AnimatorController.h"

namespace engine {

// Reads and checks one file, uncached.
std::shared_ptr<const AnimatorGraph> ReadAnimatorControllerFile(const std::filesystem::path& file);

class AnimatorAssets {
  public:
    static std::filesystem::path ControllerFile(std::string_view name);
    // The named controller, from the cache or its file.
    static std::shared_ptr<const AnimatorGraph> Load(std::string_view name);
    // Puts a controller in the cache in place of its file (tests, tools, scenes that
    // build their controllers in code). Throws like AnimatorGraph::Build.
    static std::shared_ptr<const AnimatorGraph> Provide(std::string_view name,
                                                        AnimatorController controller);
    static void ClearCache();
};

}  // namespace engine
