#pragma once

#include <mutex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/log/Console.h"
#include "engine/scene/Frame.h"
#include "engine/scene/Time.h"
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
    void TearDown() override {
        Oru::Console::SetSink(nullptr);
        TestSupport::ResetWorld();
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
