#pragma once
// Device queries as the game calls them: a unique identifier, network reachability, the
// device language, its decimal separator and whether the platform's activity exists. Static calls
// on whichever queries the runner installed; until then the headless ones (fixed answers, no files
// touched), which tests also use.
//
// The windowed runner installs the real ones and says when its window is up:
//     engine::Device::Install(std::make_unique<engine::SystemDeviceQueries>(dataFolder));
//     engine::Device::SetActivityExists(true);
// The headless runner only sets the activity. Main thread only.

#include <memory>
#include <string>

#include "engine/device/DeviceLanguage.h"

namespace engine {

enum class NetworkReachability {
    NotReachable = 0,
    ReachableViaCarrierDataNetwork = 1,
    ReachableViaLocalAreaNetwork = 2,
};

class DeviceQueries {
  public:
    virtual ~DeviceQueries() = default;
    virtual std::string UniqueIdentifier() = 0;
    virtual NetworkReachability InternetReachability() = 0;
    virtual DeviceLanguage Language() = 0;
    // The decimal separator of the device's number format (NumberFormat.h).
    virtual char DecimalSeparator() { return '.'; }
};

// Fixed answers a test may change.
class HeadlessDeviceQueries final : public DeviceQueries {
  public:
    std::string uniqueIdentifier = "00000000000000000000000000000000";
    NetworkReachability reachability = NetworkReachability::ReachableViaLocalAreaNetwork;
    DeviceLanguage language = DeviceLanguage::English;
    char decimalSeparator = '.';

    std::string UniqueIdentifier() override { return uniqueIdentifier; }
    NetworkReachability InternetReachability() override { return reachability; }
    DeviceLanguage Language() override { return language; }
    char DecimalSeparator() override { return decimalSeparator; }
};

class Device {
  public:
    static std::string UniqueIdentifier();
    static NetworkReachability InternetReachability();
    static DeviceLanguage Language();
    static char DecimalSeparator();

    // Whether the platform's activity (the window, or the headless runner) is up; false
    // until the runner says so.
    static bool ActivityExists();
    static void SetActivityExists(bool exists);

    // Installs `queries` (new headless ones when null); returns the previous ones.
    static std::unique_ptr<DeviceQueries> Install(std::unique_ptr<DeviceQueries> queries);
    static DeviceQueries& Queries();
};

}  // namespace engine
