#pragma once

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "app/Registration.h"
#include "core/events/EventBuses.h"
#include "engine/base/Value.h"
#include "engine/input/Input.h"
#include "engine/input/InputEvent.h"
#include "engine/scene/Frame.h"
#include "engine/scene/Node.h"
#include "engine/scene/Time.h"
#include "level/steps/StepManager.h"
#include "support/TestSupport.h"

namespace LevelTest {

/// Everything published on the two buses under the names a test follows, in
/// order, as "bus:name payload".
/// Its listeners go with it: a later test in the same process publishes on the
/// same buses.
class BusLog {
public:
    BusLog() = default;
    BusLog(const BusLog&) = delete;
    BusLog& operator=(const BusLog&) = delete;
    ~BusLog() {
        for (const auto& [name, cross, crossNoArg, main, mainNoArg] : m_followed) {
            Oru::CrossCtxEvtManager::RemoveEvtListener(name, cross);
            Oru::CrossCtxEvtManager::RemoveNoArgEvtListener(name, crossNoArg);
            Oru::MainCtxEvtManager::RemoveEvtListener(name, main);
            Oru::MainCtxEvtManager::RemoveEvtListener(name, mainNoArg);
        }
    }

    /// Listens on the cross-context bus (with and without payload) and on the
    /// main-context bus.
    void Follow(const std::vector<std::string>& names) {
        for (const std::string& name : names) {
            const Followed& followed = m_followed.emplace_back(Followed{
                name, Oru::ObjEvtListener([this, name](const Engine::Value& v) { Add("cross:" + name, v); }),
                Oru::EvtListener([this, name] { lines.push_back("cross:" + name); }),
                Oru::ObjEvtListener([this, name](const Engine::Value& v) { Add("main:" + name, v); }),
                Oru::EvtListener([this, name] { lines.push_back("main:" + name); })});
            Oru::CrossCtxEvtManager::AddEvtListener(name, followed.cross);
            Oru::CrossCtxEvtManager::AddNoArgEvtListener(name, followed.crossNoArg);
            Oru::MainCtxEvtManager::AddEvtListener(name, followed.main);
            Oru::MainCtxEvtManager::AddEvtListener(name, followed.mainNoArg);
        }
    }
    int Count(const std::string& line) const {
        return static_cast<int>(std::count(lines.begin(), lines.end(), line));
    }
    void Clear() { lines.clear(); }

    std::vector<std::string> lines;

private:
    struct Followed {
        std::string name;
        Oru::ObjEvtListener cross;
        Oru::EvtListener crossNoArg;
        Oru::ObjEvtListener main;
        Oru::EvtListener mainNoArg;
    };

    void Add(const std::string& name, const Engine::Value& v) {
        if (const Engine::Boxed* boxed = v.GetBoxed(); boxed && *boxed->type == typeid(Oru::StepStatus)) {
            auto status = v.AsRecord<Oru::StepStatus>();
            lines.push_back(name + " {" + std::to_string(status->CurIndex) + "," +
                            std::to_string(status->AllIndex) + "}");
        } else if (v.IsNone()) {
            lines.push_back(name + " null");
        } else if (v.GetBoxed()) {
            lines.push_back(name + " record");
        } else {
            lines.push_back(name + " " + v.ToString());
        }
    }

    std::vector<Followed> m_followed;
};

/// The real engine on an injected clock, frames stepped by hand, the mouse
/// driven through real input events.
class LevelFixture : public testing::Test {
protected:
    using Kind = Engine::InputEvent::Kind;

    void SetUp() override {
        Folio::RegisterAllTypes();
        Engine::Time::SetClock([this] { return m_now; });
        Engine::Frame::Step();
    }
    void TearDown() override {
        for (const auto& [event, listener] : m_listeners) {
            Oru::CrossCtxEvtManager::RemoveEvtListener(event, listener);
        }
        m_listeners.clear();
        TestSupport::ResetWorld();
        Engine::Time::SetTimeScale(1);
        Engine::Time::SetClock(nullptr);
    }
    /// Listens on the game-wide bus until the test ends: a later test in the
    /// same process publishes on the same bus.
    void Listen(const std::string& event, std::function<void(const Engine::Value&)> handler) {
        Oru::ObjEvtListener listener(std::move(handler));
        Oru::CrossCtxEvtManager::AddEvtListener(event, listener);
        m_listeners.emplace_back(event, listener);
    }
    void Step(double seconds = 1.0 / 30) {
        m_now += seconds;
        Engine::Frame::Step();
    }
    /// Steps whole frames until `seconds` of the clock have passed.
    void Run(double seconds, double frame = 1.0 / 30) {
        for (double passed = 0; passed < seconds - 1e-9; passed += frame) {
            Step(frame);
        }
    }
    static void Send(Kind kind, Engine::Vector2 position = Engine::Vector2(0.0f)) {
        Engine::InputEvent event;
        event.kind = kind;
        event.position = position;
        Engine::InputEvents::Dispatch(event);
    }
    static void NextStep() { Oru::CrossCtxEvtManager::PubNoArgEvt(Oru::StepMacro::NEXT_STEP); }

    BusLog bus;
    double m_now = 100;

private:
    std::vector<std::pair<std::string, Oru::ObjEvtListener>> m_listeners;
};

}  // namespace LevelTest
