#pragma once

#include <chrono>
#include <cstdint>
#include <string>

#include "engine/base/Delegate.h"
#include "engine/base/Value.h"

namespace Engine {
class Node;
struct PointerEventData;
}  // namespace Engine

namespace Oru {

class HttpRequest;

/// A calendar date and time in ticks of 100 ns, without a time zone; "now"
/// is always UTC.
using Ticks = std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>;
using DateTime = std::chrono::time_point<std::chrono::system_clock, Ticks>;

/// Conversions between the clock and Unix-epoch numbers, and durations in
/// words. Stateless; any thread.
class DatetimeHelper {
public:
    static DateTime Epoch();
    static DateTime Now();

    static DateTime GetDateTime(double unixTimeStamp);
    /// Whole days from the epoch to now.
    static int GetUtcDay();
    /// The minutes part (-59..59) of now - origin.
    static int GetDeltaMinutes(DateTime origin);
    /// The hours part (-23..23) of now - origin.
    static int GetDeltaHours(DateTime origin);
    /// The whole days of now - origin, truncated toward zero.
    static int GetDeltaDay(DateTime origin);
    static DateTime GetDateTimeByUtcMilliseconds(std::int64_t utcTime, int zone);
    static DateTime GetDateTimeByUtcSeconds(double unixTimeStamp, int zone);
    static double GetUtcMilliseconds();
    static double GetUtcMilliseconds(DateTime date);
    static double GetUtcSeconds();
    static double GetUtcSeconds(DateTime date);
    /// "1天1小时1分钟1秒": each non-zero part with its unit, nothing between.
    static std::string HumanizeTimeString(int seconds);
};

class TimeHelper {
public:
    /// Milliseconds from the epoch to now, rounded (halves to even).
    static std::int64_t GetTimeStamp();
};

/// Callback signatures for game code.
struct DelegateHolder {
    using IntDelegate = Engine::Delegate<void(int)>;
    using FloatDelegate = Engine::Delegate<void(float)>;
    using VoidDelegate = Engine::Delegate<void()>;
    using StringDelegate = Engine::Delegate<void(const std::string&)>;
    using WebDelegate = Engine::Delegate<void(HttpRequest&)>;
    using GoDelegate = Engine::Delegate<void(Engine::Node*)>;
    using ObjCallback = Engine::Delegate<void(const Engine::Value&)>;
    using ESDelegate = Engine::Delegate<void(Engine::Node*, Engine::PointerEventData&)>;
};

}  // namespace Oru
