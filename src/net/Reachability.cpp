#include "net/Reachability.h"

#include <fmt/format.h>

#include "core/log/Console.h"
#include "engine/os/Network.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/scene/Time.h"

namespace Oru {
namespace {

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

Reachability::Source& CurrentSource() {
    static Reachability::Source source;
    return source;
}

}  // namespace

void Reachability::SetSource(Source source) {
    CurrentSource() = std::move(source);
}

void Reachability::Init(float gap) {
    m_timeGap = gap;
    m_curNetStatus = CurNetStatus();
}

std::int32_t Reachability::CurNetStatus() const {
    const Source& source = CurrentSource();
    return source ? source() : static_cast<std::int32_t>(Engine::Network::Reachability());
}

void Reachability::Update() {
    m_curTime += Engine::Time::DeltaTime();
    if (m_curTime < m_timeGap) {
        return;
    }
    std::int32_t now = CurNetStatus();
    if (now != m_curNetStatus) {
        std::int32_t before = m_curNetStatus;
        Console::Warning(
            fmt::format("NetStatusChange! From {0} to {1}.", StatusName(before), StatusName(now)));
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
