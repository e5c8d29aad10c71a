/*
 * Forwards the static queries to one installed object, held with the activity flag in a
 * function-local static that is built on first use. Calls therefore work before Install, and
 * replacing the queries leaves the flag alone.
 */
#include "engine/device/Device.h"

namespace engine {

namespace {

struct DeviceState {
    std::unique_ptr<DeviceQueries> queries = std::make_unique<HeadlessDeviceQueries>();
    bool activityExists = false;
};

DeviceState& State() {
    static DeviceState state;
    return state;
}

}  // namespace

std::string Device::UniqueIdentifier() {
    return Queries().UniqueIdentifier();
}

NetworkReachability Device::InternetReachability() {
    return Queries().InternetReachability();
}

DeviceLanguage Device::Language() {
    return Queries().Language();
}

char Device::DecimalSeparator() {
    return Queries().DecimalSeparator();
}

bool Device::ActivityExists() {
    return State().activityExists;
}

void Device::SetActivityExists(bool exists) {
    State().activityExists = exists;
}

std::unique_ptr<DeviceQueries> Device::Install(std::unique_ptr<DeviceQueries> queries) {
    if (!queries)
        queries = std::make_unique<HeadlessDeviceQueries>();
    // After the swap the parameter holds the previous object, whose ownership passes to the
    // caller.
    std::swap(State().queries, queries);
    return queries;
}

DeviceQueries& Device::Queries() {
    return *State().queries;
}

}  // namespace engine
