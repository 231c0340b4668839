#include "net/Reachability.h"

#include <fstream>
#include <iostream>
#include <set>
#include <sstream>
#include <string>

#include <ifaddrs.h>
#include <net/if.h>

#include "engine/reflect/TypeBuilder.h"
#include "engine/scene/Node.h"
#include "engine/scene/Time.h"

namespace Oru {
namespace {

constexpr unsigned kRouteUp = 0x1;
constexpr const char* kDefaultIpv4 = "00000000";
constexpr const char* kDefaultIpv6 = "00000000000000000000000000000000";

const char* StatusName(std::int32_t status) {
    switch (status) {
        case Reachability::ReachableViaCarrierDataNetwork:
            return "ReachableViaCarrierDataNetwork";
        case Reachability::ReachableViaLocalAreaNetwork:
            return "ReachableViaLocalAreaNetwork";
        default:
            return "NotReachable";
    }
}

std::set<std::string> InterfacesUp() {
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

/// Interfaces that carry a default route, IPv4 or IPv6.
std::set<std::string> DefaultRouteInterfaces() {
    std::set<std::string> found;
    std::ifstream ipv4("/proc/net/route");
    std::string line;
    std::getline(ipv4, line);  // column titles
    while (std::getline(ipv4, line)) {
        std::istringstream fields(line);
        std::string name, destination, gateway;
        unsigned flags = 0;
        fields >> name >> destination >> gateway >> std::hex >> flags;
        if (destination == kDefaultIpv4 && (flags & kRouteUp)) {
            found.insert(name);
        }
    }
    std::ifstream ipv6("/proc/net/ipv6_route");
    while (std::getline(ipv6, line)) {
        std::istringstream fields(line);
        std::string destination, length, skip, name;
        fields >> destination >> length;
        for (int column = 0; column < 7; ++column) {
            fields >> skip;
        }
        fields >> name;
        if (destination == kDefaultIpv6 && length == "00") {
            found.insert(name);
        }
    }
    return found;
}

bool IsModem(const std::string& name) {
    for (const char* prefix : {"wwan", "rmnet", "ppp", "ccmni"}) {
        if (name.rfind(prefix, 0) == 0) {
            return true;
        }
    }
    return false;
}

std::int32_t MachineReachability() {
    std::set<std::string> up = InterfacesUp();
    std::int32_t status = Reachability::NotReachable;
    for (const std::string& name : DefaultRouteInterfaces()) {
        if (!up.count(name)) {
            continue;
        }
        if (!IsModem(name)) {
            return Reachability::ReachableViaLocalAreaNetwork;
        }
        status = Reachability::ReachableViaCarrierDataNetwork;
    }
    return status;
}

Reachability::Source& CurrentSource() {
    static Reachability::Source source;
    return source;
}

Engine::Ref<Reachability>& StoredInstance() {
    static Engine::Ref<Reachability> instance;
    return instance;
}

}  // namespace

Reachability* Reachability::Instance() {
    Reachability* instance = StoredInstance().Get();
    if (!instance || instance->IsDestroying()) {
        Engine::Node* node = Engine::Node::Create("SingletonObject");
        Engine::DontDestroyOnLoad(node);
        instance = node->AddComponent<Reachability>();
        StoredInstance() = Engine::Ref<Reachability>(instance);
    }
    return instance;
}

void Reachability::SetSource(Source source) {
    CurrentSource() = std::move(source);
}

void Reachability::Init(float gap) {
    m_timeGap = gap;
    m_curNetStatus = CurNetStatus();
}

std::int32_t Reachability::CurNetStatus() const {
    const Source& source = CurrentSource();
    return source ? source() : MachineReachability();
}

void Reachability::Update() {
    m_curTime += Engine::Time::DeltaTime();
    if (m_curTime < m_timeGap) {
        return;
    }
    std::int32_t now = CurNetStatus();
    if (now != m_curNetStatus) {
        std::int32_t before = m_curNetStatus;
        std::cerr << "NetStatusChange! From " << StatusName(before) << " to " << StatusName(now) << ".\n";
        m_curNetStatus = now;
        if (networkChangeCallback) {
            networkChangeCallback(before, now);
        }
    }
    m_curTime = 0;
}

void Reachability::OnApplicationPause(bool paused) {
    if (paused) {
        m_curNetStatus = NotReachable;
    }
}

void Reachability::Describe(Engine::TypeBuilder<Reachability>& type) {
    type.Base<Engine::Component>()
        .Method("Init", &Reachability::Init)
        .Method("CurNetStatus", &Reachability::CurNetStatus)
        .Static("Instance", &Reachability::Instance);
}

}  // namespace Oru
