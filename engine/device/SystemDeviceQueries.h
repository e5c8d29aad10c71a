#pragma once
// The desktop's answers to the device queries.
//
// Unique identifier: 32 hex digits made once from the system's random source and kept
// in "device-id" in the data folder. A damaged file is moved aside (never overwritten)
// and a new identifier made; when the folder cannot be written, the identifier lasts
// for this run only and a warning says so.
//
// Reachability: some interface other than loopback is up, running, has an address and
// carries a route (read from /proc/net/route and /proc/net/ipv6_route; where those
// cannot be read, up and addressed is enough). A mobile broadband interface (wwan*,
// rmnet*) counts as the carrier network, anything else as the local area network.
//
// Language: from the locale environment (LanguageFromEnvironment); the decimal separator
// likewise (DecimalSeparatorFromEnvironment).

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/device/Device.h"

namespace engine {

class SystemDeviceQueries final : public DeviceQueries {
  public:
    static constexpr const char* kIdentifierFile = "device-id";

    explicit SystemDeviceQueries(std::filesystem::path dataFolder);

    std::string UniqueIdentifier() override;
    NetworkReachability InternetReachability() override;
    DeviceLanguage Language() override;
    char DecimalSeparator() override;

  private:
    std::filesystem::path dataFolder_;
    std::optional<std::string> identifier_;
};

// --- the pure parts, for tests ---

bool IsDeviceIdentifier(std::string_view text);
// One interface as the reachability rule sees it.
struct NetworkInterface {
    std::string name;
    bool up = false;
    bool running = false;
    bool loopback = false;
    bool hasAddress = false;
};
// The interfaces that carry a route, from the text of /proc/net/route (IPv4: name
// first, flags fourth, in hex) and /proc/net/ipv6_route (name last, flags ninth).
std::vector<std::string> RoutedInterfaces(std::string_view ipv4Routes, std::string_view ipv6Routes);
// routed: nothing when the route tables could not be read.
NetworkReachability ReachabilityOf(const std::vector<NetworkInterface>& interfaces,
                                   const std::optional<std::vector<std::string>>& routed);

}  // namespace engine
