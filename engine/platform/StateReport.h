#pragma once
// What the game wants said about itself in the desktop runner's state reports
// (`deepdrop --report-state`: one JSON line per report on stdout). The runner reports
// the frame, the scene, the window and the pointer; game code adds its own fields, which
// appear under "game" in every report while they are registered:
//
//     auto id = engine::StateReport::Add("readyScreenShown", [this] { return shown_; });
//     ...
//     engine::StateReport::Remove(id);  // in OnDestroy
//
// A field whose function throws is reported as null. Main thread only.

#include <cstdint>
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

namespace engine {

enum class StateReportFieldId : std::uint64_t {};

class StateReport {
  public:
    using Field = std::function<nlohmann::json()>;

    // A later field of the same name replaces the earlier one in the report.
    static StateReportFieldId Add(std::string name, Field field);
    // Does nothing for an id that was removed already.
    static void Remove(StateReportFieldId id);
    // Every registered field's current value, as one object.
    static nlohmann::json GameFields();
    static std::size_t FieldCount();
};

}  // namespace engine
