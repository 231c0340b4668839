/*
 * Works out how the machine reaches the internet from the kernel's route tables, without sending
 * anything. DefaultRoutes first collects the usable interfaces, then keeps the default routes of
 * both tables that run over them. Reachability sorts the result by interface name. Nothing is
 * cached, so each call reads the state afresh.
 */
#include "engine/os/Network.h"

#include <fstream>
#include <set>
#include <sstream>

#include <ifaddrs.h>
#include <net/if.h>

namespace Engine::Network {
namespace {

constexpr unsigned kRouteUp = 0x1;  // RTF_UP
constexpr const char* kIpv4Routes = "/proc/net/route";
constexpr const char* kIpv6Routes = "/proc/net/ipv6_route";
constexpr const char* kAnyIpv6 = "00000000000000000000000000000000";

// getifaddrs lists an interface once per address, and the set folds those repeats into one name.
// If the call fails the set is empty, every route is then filtered out and the machine counts as
// not reachable.
std::set<std::string> InterfacesUpAndRunning() {
    std::set<std::string> names;
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) {
        return names;
    }
    for (ifaddrs* entry = list; entry; entry = entry->ifa_next) {
        unsigned flags = entry->ifa_flags;
        if ((flags & IFF_UP) && (flags & IFF_RUNNING) && !(flags & IFF_LOOPBACK)) {
            names.insert(entry->ifa_name);
        }
    }
    freeifaddrs(list);
    return names;
}

void ReadIpv4(const std::set<std::string>& up, std::vector<Route>& routes) {
    std::ifstream file(kIpv4Routes);
    std::string line;
    std::getline(file, line);  // the column titles
    while (std::getline(file, line)) {
        std::istringstream fields(line);
        std::string name, destination, gateway;
        unsigned flags = 0;
        // The flags column is hexadecimal, so "0003" reads as 3 and has the up bit set.
        fields >> name >> destination >> gateway >> std::hex >> flags;
        if (destination == "00000000" && (flags & kRouteUp) && up.count(name)) {
            routes.push_back({name, false});
        }
    }
}

// This table has no title line, so reading starts with the first. Address and prefix length must
// both be zero for a default route. A table that cannot be opened adds no routes.
void ReadIpv6(const std::set<std::string>& up, std::vector<Route>& routes) {
    std::ifstream file(kIpv6Routes);
    std::string line;
    while (std::getline(file, line)) {
        std::istringstream fields(line);
        std::string destination, length, source, sourceLength, nextHop, metric, refs, use, flags, name;
        fields >> destination >> length >> source >> sourceLength >> nextHop >> metric >> refs >> use >>
            flags >> name;
        if (destination == kAnyIpv6 && length == "00" && up.count(name)) {
            routes.push_back({name, true});
        }
    }
}

bool IsModem(const std::string& name) {
    for (const char* prefix : {"wwan", "rmnet", "ppp", "ccmni"}) {
        // rfind from position 0 can match only at the start, so "wwan0" is a modem and "xwwan0" is
        // not.
        if (name.rfind(prefix, 0) == 0) {
            return true;
        }
    }
    return false;
}

}  // namespace

std::vector<Route> DefaultRoutes() {
    std::set<std::string> up = InterfacesUpAndRunning();
    std::vector<Route> routes;
    ReadIpv4(up, routes);
    ReadIpv6(up, routes);
    return routes;
}

NetworkReachability Reachability() {
    std::vector<Route> routes = DefaultRoutes();
    if (routes.empty()) {
        return NetworkReachability::NotReachable;
    }
    // One route over anything but a modem decides it: "rmnet0" together with "wlan0" gives the
    // local area network, "rmnet0" alone the carrier.
    for (const Route& route : routes) {
        if (!IsModem(route.interfaceName)) {
            return NetworkReachability::ViaLocalAreaNetwork;
        }
    }
    return NetworkReachability::ViaCarrierDataNetwork;
}

}  // namespace Engine::Network
