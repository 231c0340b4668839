#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>

#include "engine/math/Math.h"

namespace Engine {
template <class T>
class TypeBuilder;
}

/// The logger that all game code and the scripts write to.
///
/// Every line begins with "[CHANNEL hh:mm:ss.fff]" (local time, 12-hour clock
/// without a marker) and goes to the console (with the channel's colour on
/// desktop, plain on a phone) and, once Init has opened the day's file, to
/// "logs/KEX-yyyy-MM-dd.log" under the data root. Fault reports reach that file
/// too. Any thread may log: one process-wide lock keeps lines whole and in order.
class Log {
public:
    using Parts = std::vector<std::string>;
    using WallClock = std::function<std::chrono::system_clock::time_point()>;

    /// Opens (or continues) the day's log file under `dataRoot` (which ends
    /// with '/'). Throws std::runtime_error when the folder or file cannot be
    /// made. The file stays open for the life of the process.
    static void Init(bool openWarn, bool openError, std::string_view dataRoot);
    /// The open log file's path; empty before Init.
    static std::string FilePath();

    template <class... P>
    static void Info(const P&... parts) {
        WriteInfo("INFO", {ToPart(parts)...});
    }
    template <class... P>
    static void KT(const P&... parts) {
        WriteInfo("KT", {ToPart(parts)...});
    }
    template <class... P>
    static void OLA(const P&... parts) {
        WriteInfo("OLA", {ToPart(parts)...});
    }
    template <class... P>
    static void MPQ(const P&... parts) {
        WriteInfo("MPQ", {ToPart(parts)...});
    }
    template <class... P>
    static void FRN(const P&... parts) {
        WriteInfo("FRN", {ToPart(parts)...});
    }
    template <class... P>
    static void LVE(const P&... parts) {
        WriteInfo("LVE", {ToPart(parts)...});
    }
    template <class... P>
    static void TG(const P&... parts) {
        WriteInfo("TG", {ToPart(parts)...});
    }
    template <class... P>
    static void DAK(const P&... parts) {
        WriteInfo("DAK", {ToPart(parts)...});
    }
    template <class... P>
    static void Error(const P&... parts) {
        WriteError({ToPart(parts)...});
    }
    template <class... P>
    static void Warn(const P&... parts) {
        WriteWarn({ToPart(parts)...});
    }
    /// Written to the log file only; dropped before Init.
    template <class... P>
    static void Exception(const P&... parts) {
        WriteFileOnly({ToPart(parts)...});
    }

    /// The formatting channels take positional placeholders ({0}, {1:02X});
    /// a format that does not match its arguments does not compile.
    template <class... Args>
    static void InfoFormat(fmt::format_string<Args...> format, Args&&... args) {
        WriteInfo("INFO", {fmt::format(format, std::forward<Args>(args)...)});
    }
    template <class... Args>
    static void WarnFormat(fmt::format_string<Args...> format, Args&&... args) {
        WriteWarn({fmt::format(format, std::forward<Args>(args)...)});
    }
    template <class... Args>
    static void ErrorFormat(fmt::format_string<Args...> format, Args&&... args) {
        WriteError({fmt::format(format, std::forward<Args>(args)...)});
    }

    /// One plain console line of the parts; no header, no file.
    static void Print(const Parts& parts);
    /// True when the file cannot be opened for exclusive reading (a missing
    /// file included).
    static bool IsFileInUse(const std::string& fileName);

    /// "[NAME hh:mm:ss.fff]" at the wall clock's local time.
    static std::string GetLogInfo(std::string_view name);
    /// The parts joined by three spaces.
    static std::string ConcatStrings(const Parts& parts);
    /// "r,g,b" (decimal, spaces allowed after the commas) as a colour.
    static Engine::Color ParseColorString(std::string_view text);

    /// Replaces the wall clock of the line headers; null restores the system clock.
    static void SetWallClock(WallClock clock);

    /// The raw channel entries, for callers that hold the parts already
    /// (the script bindings).
    static void WriteInfo(std::string_view channel, const Parts& parts);
    static void WriteError(const Parts& parts);
    static void WriteWarn(const Parts& parts);
    static void WriteFileOnly(const Parts& parts);

    /// Scripts log through the channels Info, Warn, KT, MPQ, OLA, DAK and
    /// LVE, each taking any number of values.
    static void Describe(Engine::TypeBuilder<Log>& type);

private:
    template <class P>
    static std::string ToPart(const P& part) {
        if constexpr (std::is_convertible_v<const P&, std::string_view>) {
            return std::string(std::string_view(part));
        } else {
            return fmt::format("{}", part);
        }
    }
};
