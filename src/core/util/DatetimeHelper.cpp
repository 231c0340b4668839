/*
 * Does all time arithmetic on signed 64-bit counts of 100 ns ticks from the Unix epoch. Numbers
 * coming in are scaled to ticks, and numbers going out are divided by the constants below. A zone
 * is simply added as whole hours, so the result is a shifted clock reading that carries no record
 * of its zone.
 */
#include "core/util/DatetimeHelper.h"

#include <cmath>

namespace Oru {
namespace {

// Taken from the tick type's period, 10,000,000, so the constants built on it follow the type.
constexpr std::int64_t kTicksPerSecond = Ticks::period::den;
constexpr std::int64_t kTicksPerMillisecond = kTicksPerSecond / 1000;
constexpr std::int64_t kTicksPerMinute = 60 * kTicksPerSecond;
constexpr std::int64_t kTicksPerHour = 60 * kTicksPerMinute;
constexpr std::int64_t kTicksPerDay = 24 * kTicksPerHour;

Ticks SecondsToTicks(double seconds) {
    // Rounding instead of truncating keeps a double just below a whole tick from losing that tick;
    // 1.5 seconds gives 15,000,000.
    return Ticks(static_cast<std::int64_t>(std::llround(seconds * kTicksPerSecond)));
}

std::int64_t TicksSince(DateTime origin) {
    return (DatetimeHelper::Now() - origin).count();
}

}  // namespace

DateTime DatetimeHelper::Epoch() {
    return DateTime(Ticks(0));
}

DateTime DatetimeHelper::Now() {
    return std::chrono::time_point_cast<Ticks>(std::chrono::system_clock::now());
}

DateTime DatetimeHelper::GetDateTime(double unixTimeStamp) {
    return Epoch() + SecondsToTicks(unixTimeStamp);
}

int DatetimeHelper::GetUtcDay() {
    return static_cast<int>((Now() - Epoch()).count() / kTicksPerDay);
}

int DatetimeHelper::GetDeltaMinutes(DateTime origin) {
    // The division runs before the remainder: 3,725 seconds are 62 whole minutes, and 62 % 60
    // leaves 2. An origin in the future gives a negative or zero result.
    return static_cast<int>(TicksSince(origin) / kTicksPerMinute % 60);
}

int DatetimeHelper::GetDeltaHours(DateTime origin) {
    return static_cast<int>(TicksSince(origin) / kTicksPerHour % 24);
}

int DatetimeHelper::GetDeltaDay(DateTime origin) {
    return static_cast<int>(TicksSince(origin) / kTicksPerDay);
}

DateTime DatetimeHelper::GetDateTimeByUtcMilliseconds(std::int64_t utcTime, int zone) {
    // Dividing by 1000.0 keeps the milliseconds: 1500 becomes 1.5 seconds. The hour constant is
    // 64-bit, so the zone product is too.
    return Epoch() + SecondsToTicks(static_cast<double>(utcTime) / 1000.0) + Ticks(zone * kTicksPerHour);
}

DateTime DatetimeHelper::GetDateTimeByUtcSeconds(double unixTimeStamp, int zone) {
    return Epoch() + SecondsToTicks(unixTimeStamp) + Ticks(zone * kTicksPerHour);
}

double DatetimeHelper::GetUtcMilliseconds() {
    return GetUtcMilliseconds(Now());
}

double DatetimeHelper::GetUtcMilliseconds(DateTime date) {
    return static_cast<double>((date - Epoch()).count()) / static_cast<double>(kTicksPerMillisecond);
}

double DatetimeHelper::GetUtcSeconds() {
    return GetUtcSeconds(Now());
}

double DatetimeHelper::GetUtcSeconds(DateTime date) {
    return static_cast<double>((date - Epoch()).count()) / kTicksPerSecond;
}

// Splits the total into parts and skips the zero ones: 3,605 gives "1小时5秒". Zero seconds gives an
// empty string, and a negative total puts a minus on each part shown, so -65 gives "-1分钟-5秒".
std::string DatetimeHelper::HumanizeTimeString(int seconds) {
    struct Part {
        int value;
        const char* unit;
    };
    const Part parts[] = {
        {seconds / 86400, "天"},
        {seconds / 3600 % 24, "小时"},
        {seconds / 60 % 60, "分钟"},
        {seconds % 60, "秒"},
    };
    std::string text;
    for (const Part& part : parts) {
        if (part.value != 0) {
            text += std::to_string(part.value) + part.unit;
        }
    }
    return text;
}

std::int64_t TimeHelper::GetTimeStamp() {
    // The cast alone would cut the fraction off, so the value is rounded first.
    return static_cast<std::int64_t>(std::nearbyint(DatetimeHelper::GetUtcMilliseconds()));
}

}  // namespace Oru
