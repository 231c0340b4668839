#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/log/Console.h"

/// The game log's console lines while it lives: each line's channel name
/// ("INFO", "WARN", "ERROR", "KT"...) and its text after the header.
class LogCapture {
public:
    struct Line {
        std::string channel;
        std::string text;
    };

    LogCapture() {
        Oru::Console::SetSink([this](Oru::Console::Level, std::string_view line) { Keep(line); });
    }
    ~LogCapture() { Oru::Console::SetSink(nullptr); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    /// The texts, of one channel or of all.
    std::vector<std::string> Texts(const std::string& channel = "") const {
        std::vector<std::string> texts;
        for (const Line& line : m_lines) {
            if (channel.empty() || line.channel == channel) {
                texts.push_back(line.text);
            }
        }
        return texts;
    }
    const std::vector<Line>& Lines() const { return m_lines; }
    void Clear() { m_lines.clear(); }

private:
    void Keep(std::string_view raw) {
        std::string line = Oru::Console::Render(raw, false);
        while (!line.empty() && line.back() == '\n') {
            line.pop_back();
        }
        std::size_t space = line.find(' ');
        std::size_t close = line.find("] ");
        if (line.empty() || line[0] != '[' || space == std::string::npos || close == std::string::npos) {
            return;  // not a channel line (the log file's path, say)
        }
        m_lines.push_back({line.substr(1, space - 1), line.substr(close + 2)});
    }

    std::vector<Line> m_lines;
};
