#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>

/// Levels of the table logger.
enum class LogLevel : int { Debug = 0, Info = 1, Warnning = 2, Error = 3 };

/// A sink of a Logger.
class LogTarget {
public:
    virtual ~LogTarget() = default;
    virtual void WriteLog(LogLevel /*level*/, const std::string& /*msg*/) {}

    /// " [Debug] ", " [Info] ", " [Warn] ", " [Error] ", or " [Unknown] ".
    static std::string_view LevelToString(LogLevel level);
};

/// A sink that drops every message.
class DebuggerTarget : public LogTarget {
public:
    void WriteLog(LogLevel /*level*/, const std::string& /*msg*/) override {}
};

/// A small fan-out of log sinks; every configuration table owns one and
/// reports lookup failures to it. Without sinks nothing is written. Not locked:
/// its owners use it from the main thread.
class Logger {
public:
    void AddTarget(std::shared_ptr<LogTarget> target) { m_targets.push_back(std::move(target)); }
    void ClearTargets() { m_targets.clear(); }

    /// Calls every sink in the order they were added; a sink that throws
    /// stops the loop and the exception reaches the caller.
    void WriteLine(LogLevel level, const std::string& msg) const;

    template <class... Args>
    void DebugLine(fmt::format_string<Args...> format, Args&&... args) const {
        WriteLine(LogLevel::Debug, fmt::format(format, std::forward<Args>(args)...));
    }
    template <class... Args>
    void InfoLine(fmt::format_string<Args...> format, Args&&... args) const {
        WriteLine(LogLevel::Info, fmt::format(format, std::forward<Args>(args)...));
    }
    template <class... Args>
    void WarningLine(fmt::format_string<Args...> format, Args&&... args) const {
        WriteLine(LogLevel::Warnning, fmt::format(format, std::forward<Args>(args)...));
    }
    template <class... Args>
    void ErrorLine(fmt::format_string<Args...> format, Args&&... args) const {
        WriteLine(LogLevel::Error, fmt::format(format, std::forward<Args>(args)...));
    }

private:
    std::vector<std::shared_ptr<LogTarget>> m_targets;
};
