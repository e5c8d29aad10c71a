/*
 * Answers the device queries from a file, the system's interface list and the environment. The
 * identifier is cached in the object on its first request, so later requests touch no file.
 * Reachability keeps nothing: each request lists the interfaces and reads the routing tables
 * afresh, then passes both to functions that work on plain text and structs and can therefore run
 * without the machine's own network state.
 */
#include "engine/device/SystemDeviceQueries.h"

#include <ifaddrs.h>
#include <net/if.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <random>
#include <sstream>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/device/NumberFormat.h"

namespace engine {

namespace {

constexpr std::size_t kIdentifierDigits = 32;

std::string NewIdentifier() {
    std::random_device source;
    std::string id;
    static constexpr char kHex[] = "0123456789abcdef";
    // One draw fills eight digits, lowest four bits first, so the 32 digits take four draws.
    while (id.size() < kIdentifierDigits) {
        std::uint32_t bits = source();
        for (int i = 0; i < 8 && id.size() < kIdentifierDigits; ++i, bits >>= 4)
            id += kHex[bits & 0xF];
    }
    return id;
}

// Gives nullopt only when the file cannot be opened. An empty file gives an empty string, which
// UniqueIdentifier then treats as damaged.
std::optional<std::string> ReadText(const std::filesystem::path& file) {
    std::ifstream in(file);
    if (!in)
        return std::nullopt;
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// WriteIdentifier ends the file with a newline, which has to go before the exact length check.
// Only the end is trimmed, so leading space counts as damage. The cast is needed because isspace
// is undefined for negative char values.
std::string Trimmed(std::string text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
        text.pop_back();
    return text;
}

// Moves a damaged file aside under a name not taken yet; false when it stays in place.
bool MoveAside(const std::filesystem::path& file) {
    std::error_code error;
    for (int n = 0; n < 1000; ++n) {
        auto target = file;
        // The names tried are "device-id.damaged", then "device-id.damaged.1" and so on up to 999,
        // so earlier damaged files are kept.
        target += n == 0 ? ".damaged" : ".damaged." + std::to_string(n);
        if (std::filesystem::exists(target, error))
            continue;
        std::filesystem::rename(file, target, error);
        if (error)
            return false;
        Log::Warning("The device identifier in " + file.string() +
                     " was damaged; it was moved to " + target.string() + " and a new one made");
        return true;
    }
    return false;
}

bool WriteIdentifier(const std::filesystem::path& file, const std::string& id) {
    std::error_code error;
    std::filesystem::create_directories(file.parent_path(), error);
    // The text goes to a neighbouring file that is then renamed over the real one, so a failed
    // write leaves the real file as it was. Being in the same folder keeps the rename within one
    // file system.
    auto partial = file;
    partial += ".partial";
    {
        std::ofstream out(partial, std::ios::trunc);
        out << id << '\n';
        // Flushing brings a write error, such as a full disk, to light before the stream is
        // tested. The enclosing block closes the stream before the rename.
        out.flush();
        if (!out)
            return false;
    }
    std::filesystem::rename(partial, file, error);
    if (error) {
        std::filesystem::remove(partial, error);
        return false;
    }
    return true;
}

bool IsCarrier(const std::string& name) {
    return name.starts_with("wwan") || name.starts_with("rmnet");
}

std::vector<NetworkInterface> ListInterfaces() {
    std::vector<NetworkInterface> out;
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0)
        return out;
    for (ifaddrs* a = list; a; a = a->ifa_next) {
        NetworkInterface entry;
        entry.name = a->ifa_name ? a->ifa_name : "";
        entry.up = (a->ifa_flags & IFF_UP) != 0;
        entry.running = (a->ifa_flags & IFF_RUNNING) != 0;
        entry.loopback = (a->ifa_flags & IFF_LOOPBACK) != 0;
        // getifaddrs gives one entry per address, so a name can appear several times. Entries of
        // another family, or with a null ifa_addr, count as having no address.
        const int family = a->ifa_addr ? a->ifa_addr->sa_family : AF_UNSPEC;
        entry.hasAddress = family == AF_INET || family == AF_INET6;
        out.push_back(entry);
    }
    freeifaddrs(list);
    return out;
}

std::optional<std::vector<std::string>> ReadRoutes() {
    auto ipv4 = ReadText("/proc/net/route");
    auto ipv6 = ReadText("/proc/net/ipv6_route");
    // One readable table is enough. Nullopt makes ReachabilityOf skip its route check, whereas
    // tables that are readable but list no route give an empty list, and so NotReachable.
    if (!ipv4 && !ipv6)
        return std::nullopt;
    return RoutedInterfaces(ipv4.value_or(""), ipv6.value_or(""));
}

bool RouteIsUp(const std::string& hexFlags) {
    try {
        // Flags "0003" have the lowest bit set and count as up; "0002" does not. Text that is not
        // hex makes stoul throw, and the route is ignored.
        return (std::stoul(hexFlags, nullptr, 16) & 0x1u) != 0;  // RTF_UP
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace

bool IsDeviceIdentifier(std::string_view text) {
    // Upper-case digits are refused too, since NewIdentifier writes lower case only.
    return text.size() == kIdentifierDigits &&
           text.find_first_not_of("0123456789abcdef") == std::string_view::npos;
}

std::vector<std::string> RoutedInterfaces(std::string_view ipv4Routes,
                                          std::string_view ipv6Routes) {
    std::vector<std::string> names;
    auto add = [&names](const std::string& name) {
        if (std::find(names.begin(), names.end(), name) == names.end())
            names.push_back(name);
    };
    std::istringstream v4{std::string(ipv4Routes)};
    std::string line;
    std::getline(v4, line);  // the header
    while (std::getline(v4, line)) {
        std::istringstream fields(line);
        std::string name, destination, gateway, flags;
        if (fields >> name >> destination >> gateway >> flags && RouteIsUp(flags))
            add(name);
    }
    std::istringstream v6{std::string(ipv6Routes)};
    // Unlike the IPv4 table, this one has no header, so its first line is already a route.
    while (std::getline(v6, line)) {
        std::istringstream fields(line);
        std::vector<std::string> parts;
        for (std::string part; fields >> part;)
            parts.push_back(part);
        if (parts.size() >= 10 && RouteIsUp(parts[8]))
            add(parts[9]);
    }
    return names;
}

NetworkReachability ReachabilityOf(const std::vector<NetworkInterface>& interfaces,
                                   const std::optional<std::vector<std::string>>& routed) {
    bool carrier = false;
    for (const NetworkInterface& i : interfaces) {
        if (!i.up || !i.running || i.loopback || !i.hasAddress)
            continue;
        if (routed && std::find(routed->begin(), routed->end(), i.name) == routed->end())
            continue;
        // A local network settles the answer at once, while a carrier is only remembered because a
        // later entry may still be local. With wwan0 and eth0 both usable the result is the local
        // area network in either order; wwan0 alone gives the carrier network.
        if (!IsCarrier(i.name))
            return NetworkReachability::ReachableViaLocalAreaNetwork;
        carrier = true;
    }
    return carrier ? NetworkReachability::ReachableViaCarrierDataNetwork
                   : NetworkReachability::NotReachable;
}

SystemDeviceQueries::SystemDeviceQueries(std::filesystem::path dataFolder)
    : dataFolder_(std::move(dataFolder)) {}

std::string SystemDeviceQueries::UniqueIdentifier() {
    if (identifier_)
        return *identifier_;
    const auto file = dataFolder_ / kIdentifierFile;
    if (auto text = ReadText(file)) {
        std::string id = Trimmed(*text);
        if (IsDeviceIdentifier(id)) {
            identifier_ = id;
            return id;
        }
        // A damaged file that stays in place must not reach WriteIdentifier, whose rename would
        // replace it, so this branch returns with an identifier held in memory only.
        if (!MoveAside(file)) {
            Log::Warning("The device identifier in " + file.string() +
                         " is damaged and cannot be moved aside; this run uses one of its own");
            identifier_ = NewIdentifier();
            return *identifier_;
        }
    }
    std::string id = NewIdentifier();
    if (!WriteIdentifier(file, id))
        Log::Warning("The device identifier could not be kept in " + file.string() +
                     "; this run uses one of its own");
    // Cached even when the write failed, so answers stay the same for the life of this object.
    identifier_ = id;
    return id;
}

NetworkReachability SystemDeviceQueries::InternetReachability() {
    return ReachabilityOf(ListInterfaces(), ReadRoutes());
}

char SystemDeviceQueries::DecimalSeparator() {
    return DecimalSeparatorFromEnvironment();
}

DeviceLanguage SystemDeviceQueries::Language() {
    return LanguageFromEnvironment();
}

}  // namespace engine
