/*
 * Polls network reachability and tells scripts and native code when it differs from the value last
 * seen. Update compares CurNetStatus with m_curNetStatus, while Init and OnApplicationPause
 * overwrite that stored value without telling anyone. The value comes from one source shared by
 * the whole process, or from the engine while that source is empty. A script's handler is wrapped
 * in a native callback by ChangeCallbackFrom.
 */
#include "net/Reachability.h"

#include <fmt/format.h>

#include "core/log/Console.h"
#include "engine/os/Network.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/scene/Time.h"
#include "script/lua/LuaDomain.h"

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
    // Without this baseline the first poll would report a change from NotReachable on a device
    // that was online all along.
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
        // Stored before the callback runs, so a callback that throws is not told the same change
        // again.
        m_curNetStatus = now;
        if (networkChangeCallback) {
            networkChangeCallback(before, now);
        }
    }
    // Overshoot is dropped: with a gap of 2, a poll at 2.3 puts the next one 2 seconds later, not
    // 1.7.
    m_curTime = 0;
}

void Reachability::OnApplicationPause(bool paused) {
    if (paused) {
        m_curNetStatus = NotReachable;
    }
}

namespace {

/// The change callback a script assigns: its function called with (old, new)
/// while its domain lives.
std::function<void(std::int32_t, std::int32_t)> ChangeCallbackFrom(const Engine::Value& function) {
    if (function.IsNone()) {
        // An empty function makes Update skip the call, so assigning none clears the callback.
        return {};
    }
    const Engine::Boxed* boxed = function.GetBoxed();
    if (!boxed || *boxed->type != typeid(Script::ScriptRef)) {
        throw Engine::BadValueCast(
            std::string("networkChangeCallback takes a function, not a value of kind ") +
            function.KindName());
    }
    auto script = std::static_pointer_cast<Script::ScriptRef>(boxed->object);
    return [script](std::int32_t from, std::int32_t to) {
        if (std::shared_ptr<Script::LuaDomain> domain = script->Domain()) {
            const Engine::Value args[] = {from, to};
            domain->Call(*script, nullptr, args);
        }
    };
}

}  // namespace

void Reachability::Describe(Engine::TypeBuilder<Reachability>& type) {
    // Scripts can set networkChangeCallback, but reading it gives an empty Value.
    type.Base<Engine::Component>()
        .Property(
            "networkChangeCallback", [](const Reachability&) { return Engine::Value(); },
            [](Reachability& monitor, const Engine::Value& function) {
                monitor.networkChangeCallback = ChangeCallbackFrom(function);
            })
        .Method("Init", &Reachability::Init)
        .Method("CurNetStatus", &Reachability::CurNetStatus)
        .Static("Instance", &Reachability::Instance);
}

}  // namespace Oru
