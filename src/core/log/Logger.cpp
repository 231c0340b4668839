/*
 * Gives log levels their bracketed names and hands each message to the targets in turn.
 */
#include "core/log/Logger.h"

std::string_view LogTarget::LevelToString(LogLevel level) {
    switch (level) {
        case LogLevel::Debug:
            return " [Debug] ";
        case LogLevel::Info:
            return " [Info] ";
        case LogLevel::Warnning:
            return " [Warn] ";
        case LogLevel::Error:
            return " [Error] ";
    }
    return " [Unknown] ";
}

void Logger::WriteLine(LogLevel level, const std::string& msg) const {
    // An exception from one target ends the loop, so later targets miss the message.
    for (const auto& target : m_targets) {
        target->WriteLog(level, msg);
    }
}
