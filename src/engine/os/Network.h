#pragma once

#include <string>
#include <vector>

#include "engine/os/Application.h"

namespace Engine::Network {

/// An interface that carries a default route (IPv4 or IPv6).
struct Route {
    std::string interfaceName;
    bool ipv6 = false;
};

/// The default routes of the machine whose interfaces are up and running,
/// read from the kernel's route tables. Safe anywhere.
std::vector<Route> DefaultRoutes();
/// Reachable when any interface that is up carries a default route; through
/// a carrier when that interface is a mobile modem, else through a local area
/// network. Safe anywhere.
NetworkReachability Reachability();

}  // namespace Engine::Network
