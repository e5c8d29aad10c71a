/*
 * Keeps the game's report fields in one process-wide list, in the order they were added. Add hands
 * out the id that Remove later matches, and GameFields calls each function afresh to build the
 * JSON object.
 */
#include "engine/platform/StateReport.h"

#include <exception>
#include <vector>

namespace engine {

namespace {

struct Entry {
    StateReportFieldId id;
    std::string name;
    StateReport::Field field;
};

std::vector<Entry>& Entries() {
    static std::vector<Entry> entries;
    return entries;
}

// Counts up and is not reused, so removing an old id cannot take out a field added later, even one
// of the same name.
std::uint64_t g_nextId = 1;

}  // namespace

StateReportFieldId StateReport::Add(std::string name, Field field) {
    const StateReportFieldId id{g_nextId++};
    Entries().push_back({id, std::move(name), std::move(field)});
    return id;
}

void StateReport::Remove(StateReportFieldId id) {
    std::erase_if(Entries(), [id](const Entry& entry) { return entry.id == id; });
}

nlohmann::json StateReport::GameFields() {
    nlohmann::json fields = nlohmann::json::object();
    // Copied: a field's function may add or remove fields.
    const std::vector<Entry> entries = Entries();
    for (const Entry& entry : entries) {
        try {
            fields[entry.name] = entry.field();
        } catch (const std::exception&) {
            fields[entry.name] = nullptr;
        }
    }
    return fields;
}

std::size_t StateReport::FieldCount() {
    return Entries().size();
}

}  // namespace engine
