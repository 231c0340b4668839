/*
 * Builds log lines with a timed channel header and sends them to the console and, once Init has
 * opened it, to the day's file. The channel writers hold one process-wide lock from reading the
 * clock to flushing the file, so the console and file lines of one call stay together. Script
 * calls come in through the functions bound in Describe, which turn the values into text and join
 * the C++ calls in WriteInfo and WriteWarn. Fault reports come in through WriteFault, which the
 * first successful Init adds as a sink and which writes to the file alone.
 */
#include "core/log/Log.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <map>
#include <mutex>
#include <span>
#include <stdexcept>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "core/log/Console.h"
#include "engine/base/Fault.h"
#include "engine/os/Application.h"
#include "engine/reflect/TypeBuilder.h"

namespace {

constexpr std::string_view kSeparator = "   ";
constexpr std::string_view kFaultChannel = "FAULT";
constexpr int kHoursPerHalfDay = 12;

// The fields are read and written under `lock`. Helpers that take a LogState expect it to be held
// and must not lock again, since the mutex is not recursive.
struct LogState {
    std::mutex lock;
    std::FILE* file = nullptr;
    std::string path;
    bool openWarn = false;
    bool openError = false;
    bool faultSinkAdded = false;
    Log::WallClock clock;
};

LogState& State() {
    static LogState state;
    return state;
}

// Values are decimal "r,g,b" text for ParseColorString. The transparent comparison (std::less<>)
// lets a string_view be looked up without building a string.
const std::map<std::string, std::string, std::less<>>& Colors() {
    static const std::map<std::string, std::string, std::less<>> colors = {
        {"KT", "210,6,255"},      {"OLA", "255,238,6"},    {"MPQ", "86,156,214"},   {"FRN", "255,0,114"},
        {"LVE", "71,0,255"},      {"TG", "0,235,255"},     {"DAK", "30, 144, 255"}, {"INFO", "0, 0, 0"},
        {"ERROR", "240, 25, 25"}, {"WARN", "175, 96, 26"},
    };
    return colors;
}

// A replacement clock runs while the log lock is held, so it must not call Log functions that take
// the lock.
std::chrono::system_clock::time_point Now(const LogState& state) {
    return state.clock ? state.clock() : std::chrono::system_clock::now();
}

std::tm LocalTime(std::chrono::system_clock::time_point when) {
    std::time_t seconds = std::chrono::system_clock::to_time_t(when);
    std::tm local{};
    // localtime_r fills our own struct; localtime would use a buffer shared with other threads.
    localtime_r(&seconds, &local);
    return local;
}

// Caller holds the lock.
std::string Header(const LogState& state, std::string_view name) {
    auto now = Now(state);
    std::tm local = LocalTime(now);
    auto millis =
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    // Hours 0 and 12 both leave 0 here and are shown as 12; hour 13 is shown as 01.
    int hour = local.tm_hour % kHoursPerHalfDay;
    if (hour == 0) {
        hour = kHoursPerHalfDay;
    }
    return fmt::format("[{} {:02}:{:02}:{:02}.{:03}]", name, hour, local.tm_min, local.tm_sec, millis);
}

std::string HexColor(std::string_view channel) {
    auto it = Colors().find(channel);
    // A channel without an entry is shown in black.
    Engine::Color color =
        it == Colors().end() ? Engine::Color(0, 0, 0, 1) : Log::ParseColorString(it->second);
    // Rounding undoes the division by 255 in ParseColorString: 210 becomes about 0.8235 and
    // returns as 210 (D2), where cutting off the fraction could give 209.
    auto byte = [](float component) { return static_cast<unsigned>(std::nearbyint(component * 255.0f)); };
    return fmt::format("{:02X}{:02X}{:02X}", byte(color.x), byte(color.y), byte(color.z));
}

// Caller holds the lock.
void WriteFileLine(LogState& state, const std::string& line) {
    // Lines written before Init reach the console but are dropped here.
    if (!state.file) {
        return;
    }
    std::fputs(line.c_str(), state.file);
    std::fputc('\n', state.file);
    // Flushed per line, so lines already written are not lost in stdio's buffer if the process
    // crashes.
    std::fflush(state.file);
}

// Called by Init only, so a process running past midnight stays in the file of the day it was
// opened. tm_year counts from 1900 and tm_mon from 0, hence the additions.
std::string TodayFileName(const LogState& state) {
    std::tm local = LocalTime(Now(state));
    return fmt::format("KEX-{:04}-{:02}-{:02}.log", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
}

void WriteFault(const std::string& line) {
    LogState& state = State();
    std::lock_guard guard(state.lock);
    std::string_view what = line;
    constexpr std::string_view kPrefix = "[FAULT] ";
    // The header names the channel already: "[FAULT] text" is written as "[FAULT hh:mm:ss.fff]
    // text", not with the word twice.
    if (what.starts_with(kPrefix)) {
        what.remove_prefix(kPrefix.size());
    }
    WriteFileLine(state, Header(state, kFaultChannel) + " " + std::string(what));
}

}  // namespace

namespace {

Log::Parts PartsOf(std::span<const Engine::Value> values) {
    Log::Parts parts;
    for (const Engine::Value& value : values) {
        parts.push_back(value.ToString());
    }
    return parts;
}

// One function per channel: the bound function receives only the values, so the channel name has
// to be part of its type.
template <const char* Channel>
Engine::Value WriteChannel(std::span<const Engine::Value> values) {
    Log::WriteInfo(Channel, PartsOf(values));
    return {};
}

// Named arrays, because a string literal cannot be a template argument.
constexpr char kInfo[] = "INFO";
constexpr char kKT[] = "KT";
constexpr char kMPQ[] = "MPQ";
constexpr char kOLA[] = "OLA";
constexpr char kDAK[] = "DAK";
constexpr char kLVE[] = "LVE";

}  // namespace

void Log::Describe(Engine::TypeBuilder<Log>& type) {
    type.StaticWithAnyArguments("Info", &WriteChannel<kInfo>)
        .StaticWithAnyArguments("KT", &WriteChannel<kKT>)
        .StaticWithAnyArguments("MPQ", &WriteChannel<kMPQ>)
        .StaticWithAnyArguments("OLA", &WriteChannel<kOLA>)
        .StaticWithAnyArguments("DAK", &WriteChannel<kDAK>)
        .StaticWithAnyArguments("LVE", &WriteChannel<kLVE>)
        .StaticWithAnyArguments(
            "Warn", +[](std::span<const Engine::Value> values) {
                WriteWarn(PartsOf(values));
                return Engine::Value();
            });
}

void Log::Init(bool openWarn, bool openError, std::string_view dataRoot) {
    LogState& state = State();
    {
        std::lock_guard guard(state.lock);
        state.openWarn = openWarn;
        state.openError = openError;
        std::filesystem::path folder = std::filesystem::path(dataRoot) / "logs";
        // An existing folder is fine. A failure throws filesystem_error, which is a
        // std::runtime_error.
        std::filesystem::create_directories(folder);
        std::string path = (folder / TodayFileName(state)).string();
        // A second start on the same day continues the file at its end.
        std::FILE* file = std::fopen(path.c_str(), "a");
        if (!file) {
            throw std::runtime_error("cannot open the log file " + path + ": " + std::strerror(errno));
        }
        // The old file is closed only after the new one has opened, so when opening fails the log
        // goes on in the old file.
        if (state.file) {
            std::fclose(state.file);
        }
        state.file = file;
        state.path = path;
        Oru::Console::Info(path);
        // Init may run again to switch files, but a second sink would write each fault twice.
        if (state.faultSinkAdded) {
            return;
        }
        state.faultSinkAdded = true;
    }
    // Runs after the lock is released, because WriteFault takes it: a fault reported from inside
    // AddSink would otherwise block this thread on itself.
    Engine::Fault::AddSink(WriteFault);
}

std::string Log::FilePath() {
    LogState& state = State();
    std::lock_guard guard(state.lock);
    return state.path;
}

void Log::WriteInfo(std::string_view channel, const Parts& parts) {
    LogState& state = State();
    // Held across the console call as well, so the lock order is log, then console. A console sink
    // must therefore not log through the channels of this class.
    std::lock_guard guard(state.lock);
    std::string header = Header(state, channel);
    std::string body = ConcatStrings(parts);
    if (Engine::Application::IsMobile()) {
        Oru::Console::Info(header + " " + body);
    } else {
        Oru::Console::Info(fmt::format("<color=#{}>{}</color> {}\n", HexColor(channel), header, body));
    }
    // Information lines have " : " after the header in the file; warnings and errors have a single
    // space.
    WriteFileLine(state, header + " : " + body);
}

void Log::WriteError(const Parts& parts) {
    LogState& state = State();
    std::lock_guard guard(state.lock);
    std::string header = Header(state, "ERROR");
    std::string body = ConcatStrings(parts);
    if (Engine::Application::IsMobile()) {
        Oru::Console::Info(header + " " + body);
    } else {
        Oru::Console::Warning(
            fmt::format("<b><color=#{}>{}</color> {}</b>\n", HexColor("ERROR"), header, body));
    }
    WriteFileLine(state, header + " " + body);
}

void Log::WriteWarn(const Parts& parts) {
    LogState& state = State();
    std::lock_guard guard(state.lock);
    std::string header = Header(state, "WARN");
    std::string body = ConcatStrings(parts);
    if (Engine::Application::IsMobile()) {
        Oru::Console::Warning(header + " " + body);
    } else {
        Oru::Console::Warning(
            fmt::format("<i><color=#{}>{}</color> {}\n</i>", HexColor("WARN"), header, body));
    }
    WriteFileLine(state, header + " " + body);
}

void Log::WriteFileOnly(const Parts& parts) {
    LogState& state = State();
    std::lock_guard guard(state.lock);
    // Tested before the call, so that without a file no clock is read and no text is joined.
    if (state.file) {
        WriteFileLine(state, Header(state, "Exception") + " " + ConcatStrings(parts));
    }
}

void Log::Print(const Parts& parts) {
    // Needs no log lock, since it touches no LogState; Console has a lock of its own.
    Oru::Console::Info(ConcatStrings(parts));
}

bool Log::IsFileInUse(const std::string& fileName) {
    int fd = ::open(fileName.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return true;
    }
    // An exclusive lease is granted only while no other descriptor, in this
    // process or another, has the file open. Where leases are not allowed
    // (a file of another owner, a file system without them), an exclusive
    // advisory lock is the nearest test.
    bool inUse = false;
    if (::fcntl(fd, F_SETLEASE, F_WRLCK) == 0) {
        ::fcntl(fd, F_SETLEASE, F_UNLCK);
    } else if (errno == EAGAIN || errno == EBUSY) {
        inUse = true;
    } else {
        // LOCK_NB makes a lock held elsewhere fail at once instead of waiting. Closing `fd` gives
        // up the lock if it was granted.
        inUse = ::flock(fd, LOCK_EX | LOCK_NB) != 0;
    }
    ::close(fd);
    return inUse;
}

std::string Log::GetLogInfo(std::string_view name) {
    LogState& state = State();
    std::lock_guard guard(state.lock);
    return Header(state, name);
}

std::string Log::ConcatStrings(const Parts& parts) {
    std::string joined;
    // The separator goes between parts only: "a" and "b" give "a   b", and no parts give an empty
    // string. An empty part still gets its separators.
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i > 0) {
            joined += kSeparator;
        }
        joined += parts[i];
    }
    return joined;
}

Engine::Color Log::ParseColorString(std::string_view text) {
    Engine::Color color(0, 0, 0, 1);
    // Takes one number per round: "210,6,255" is read as 210, then 6, then 255, each divided by
    // 255, with alpha left at 1. stod skips leading spaces, so "30, 144, 255" works. With fewer
    // than three numbers a later piece is empty and stod throws std::invalid_argument; text after
    // a third comma is ignored.
    for (int i = 0; i < 3; ++i) {
        std::size_t comma = text.find(',');
        std::string piece(text.substr(0, comma));
        color[i] = static_cast<float>(std::stod(piece)) / 255.0f;
        text = comma == std::string_view::npos ? std::string_view() : text.substr(comma + 1);
    }
    return color;
}

void Log::SetWallClock(WallClock clock) {
    LogState& state = State();
    std::lock_guard guard(state.lock);
    state.clock = std::move(clock);
}
