#pragma once

#include <mutex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/events/EventBuses.h"
#include "core/log/Console.h"
#include "core/time/RqTimeUtility.h"
#include "core/time/RqTimer.h"
#include "engine/os/WorkerPool.h"
#include "engine/scene/Frame.h"
#include "engine/scene/Time.h"
#include "engine/tween/Tweens.h"
#include "support/TestSupport.h"

/// Steps frames on an injected clock and captures console lines.
class CoreFixture : public testing::Test {
protected:
    struct Line {
        Oru::Console::Level level;
        std::string text;
    };

    void SetUp() override {
        Engine::Time::SetClock([this] { return m_now; });
        Engine::Frame::Step();  // the first frame only starts the clock
        Oru::Console::SetSink([this](Oru::Console::Level level, std::string_view line) {
            std::lock_guard guard(m_linesLock);
            m_lines.push_back({level, std::string(line)});
        });
    }
    /// Everything a test may leave behind goes: the world, the scheduled
    /// calls, the bus listeners, the time scale, the tween settings and the
    /// worker limits. The run loop is the one
    /// exception: once a run loop has been destroyed, the queue stays closed
    /// for the rest of the process, so a test that needs worker results after
    /// another test's world went down runs in a process of its own.
    void TearDown() override {
        Oru::Console::SetSink(nullptr);
        TestSupport::ResetWorld();
        Oru::RqTimer::DestroyAll();
        Oru::MainCtxEvtManager::Reset();
        Oru::CrossCtxEvtManager::Reset();
        GameCtxEvtManager::Reset();
        FXEventManager::Reset();
        RoleEditEventManager::Reset();
        Oru::RqTimeUtility::ignoreTimeScale = false;
        Engine::Time::SetTimeScale(1);
        Engine::Tweens::Configure(Engine::TweenSettings{});  // start-up sets its own
        Engine::WorkerPool::Shared().SetLimits(Engine::WorkerPool::kStartWorkerThreads,
                                               Engine::WorkerPool::kStartIoThreads);
        Engine::Time::SetClock(nullptr);
    }
    void Step(double seconds = 0.25) {
        m_now += seconds;
        Engine::Frame::Step();
    }
    std::vector<Line> Lines() {
        std::lock_guard guard(m_linesLock);
        return m_lines;
    }
    bool Printed(const std::string& text) {
        for (const Line& line : Lines()) {
            if (line.text.find(text) != std::string::npos) {
                return true;
            }
        }
        return false;
    }
    void ClearLines() {
        std::lock_guard guard(m_linesLock);
        m_lines.clear();
    }

    double m_now = 1000;

private:
    std::mutex m_linesLock;
    std::vector<Line> m_lines;
};
