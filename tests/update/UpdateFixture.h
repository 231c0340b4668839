#pragma once

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "core/events/EventBuses.h"
#include "core/log/Console.h"
#include "core/time/Runloop.h"
#include "data/files/PathHelper.h"
#include "engine/base/Value.h"
#include "engine/os/Application.h"
#include "engine/scene/Frame.h"
#include "engine/scene/Time.h"
#include "support/TempFolders.h"
#include "support/TestSupport.h"

using TestSupport::MakeArchive;
using TestSupport::ZipCompression;
using TestSupport::ZipEntries;

/// A test with its own data, content and server folders under the temp
/// folder, frames stepped on an injected clock, and the console captured.
class UpdateFixture : public TestSupport::TempFolderTest {
protected:
    UpdateFixture() : TempFolderTest("folio-update") {}

    void SetUp() override {
        TempFolderTest::SetUp();
        Oru::PathHelper::Init(Oru::EnumI18nType::kDefault);
        Engine::Time::SetClock([this] { return m_now; });
        Engine::Frame::Step();
        Oru::Console::SetSink([](Oru::Console::Level, std::string_view) {});
        SkipWithoutTheRunLoop();
    }
    void TearDown() override {
        Oru::Console::SetSink(nullptr);
        TestSupport::ResetWorld();
        Engine::Time::SetClock(nullptr);
        TempFolderTest::TearDown();
    }

    /// The tests named for threads wait for results that workers send through
    /// the run loop, which closes for the process once a world reset destroyed
    /// it: after another such test in the same process they cannot run.
    static void SkipWithoutTheRunLoop() {
        const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(test->test_suite_name()) + "." + test->name();
        if (Oru::Runloop::Closed() && name.find("Thread") != std::string::npos) {
            GTEST_SKIP() << name
                         << ": an earlier test closed the run loop for this process; run it on its own";
        }
    }
    void Step() {
        m_now += 1.0 / 60;
        Engine::Frame::Step();
    }
    /// Steps frames until the test holds, within a generous real-time bound
    /// so that a hung exchange fails the test instead of stalling it.
    bool StepUntil(const std::function<bool()>& done, double seconds = 60) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) {
                return false;
            }
            Step();
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        return true;
    }
    /// The data folder of the game ("…/rqframework/").
    std::filesystem::path DataPath() const { return Oru::PathHelper::DataPath(); }

    double m_now = 1000;
};

/// Records the events of the update flow in order, as "name" or "name=payload".
class EventLog {
public:
    EventLog() {
        for (const char* name : {"checkUpdateFinish", "metaDownloadFinish", "downloadSingleProgress",
                                 "keepDownload", "keepUnzip", "unzipSingleProgress", "updateFailed"}) {
            Oru::CrossCtxEvtManager::AddEvtListener(
                name, Oru::ObjEvtListener(nullptr, name, [this, name](const Engine::Value& value) {
                    events.push_back(std::string(name) + "=" + Text(value));
                    payloads.push_back(value);
                }));
        }
        for (const char* name : {"startUnzip", "unzipFinish"}) {
            Oru::CrossCtxEvtManager::AddNoArgEvtListener(name, Oru::EvtListener(nullptr, name, [this, name] {
                                                             events.push_back(name);
                                                             payloads.emplace_back();
                                                         }));
        }
    }
    ~EventLog() {
        for (const char* name : {"checkUpdateFinish", "metaDownloadFinish", "downloadSingleProgress",
                                 "keepDownload", "keepUnzip", "unzipSingleProgress", "updateFailed"}) {
            Oru::CrossCtxEvtManager::RemoveEvtListener(name, Oru::ObjEvtListener(nullptr, name, nullptr));
        }
        for (const char* name : {"startUnzip", "unzipFinish"}) {
            Oru::CrossCtxEvtManager::RemoveNoArgEvtListener(name, Oru::EvtListener(nullptr, name, nullptr));
        }
    }
    EventLog(const EventLog&) = delete;
    EventLog& operator=(const EventLog&) = delete;

    bool Has(const std::string& event) const {
        return std::find(events.begin(), events.end(), event) != events.end();
    }
    int Count(const std::string& prefix) const {
        return static_cast<int>(std::count_if(events.begin(), events.end(),
                                              [&](const std::string& e) { return e.rfind(prefix, 0) == 0; }));
    }
    /// The payload of the last event with that name.
    Engine::Value Last(const std::string& name) const {
        for (std::size_t i = events.size(); i-- > 0;) {
            if (events[i] == name || events[i].rfind(name + "=", 0) == 0) {
                return payloads[i];
            }
        }
        return {};
    }

    std::vector<std::string> events;
    std::vector<Engine::Value> payloads;

private:
    static std::string Text(const Engine::Value& value) {
        switch (value.GetKind()) {
            case Engine::Value::Kind::String:
                return value.AsString();
            case Engine::Value::Kind::Int:
                return "int:" + std::to_string(value.AsInt());
            case Engine::Value::Kind::Float:
                return "float:" + std::to_string(value.AsDouble());
            default:
                return "record";
        }
    }
};
