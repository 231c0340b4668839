/*
 * Pins the duration texts, the parts taken from time differences and the epoch conversions of
 * DatetimeHelper. Most cases compare fixed inputs with fixed results, while the current-time
 * readings are held against a second reading of the clock.
 */
#include <gtest/gtest.h>

#include "core/util/DatetimeHelper.h"

namespace {

using namespace std::chrono;
using Oru::DatetimeHelper;

TEST(DatetimeHelperTest, HumanizedDurations) {
    struct Case {
        int seconds;
        const char* text;
    };
    const Case cases[] = {
        {0, ""}, {3661, "1小时1分钟1秒"}, {86400, "1天"}, {90061, "1天1小时1分钟1秒"}, {-90, "-1分钟-30秒"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DatetimeHelper::HumanizeTimeString(c.seconds), c.text) << c.seconds;
    }
}

TEST(DatetimeHelperTest, PartsOfDifferencesAreNotTotals) {
    // The reference time is read once and the helper measures up to a slightly later moment. The
    // 27 hours leave 27 - 24 = 3 as the hour part, and the 30 hours ahead are cut toward zero to
    // -1 day, where rounding down would give -2.
    auto now = DatetimeHelper::Now();
    EXPECT_EQ(DatetimeHelper::GetDeltaMinutes(now - hours(2) - minutes(5)), 5);
    EXPECT_EQ(DatetimeHelper::GetDeltaHours(now - hours(27)), 3);
    EXPECT_EQ(DatetimeHelper::GetDeltaDay(now - hours(49)), 2);
    EXPECT_EQ(DatetimeHelper::GetDeltaDay(now + hours(30)), -1);
}

TEST(DatetimeHelperTest, EpochConversions) {
    EXPECT_EQ(DatetimeHelper::GetDateTimeByUtcSeconds(0, 8), DatetimeHelper::Epoch() + hours(8));
    EXPECT_EQ(DatetimeHelper::GetDateTimeByUtcMilliseconds(1500, 0),
              DatetimeHelper::Epoch() + milliseconds(1500));
    EXPECT_EQ(DatetimeHelper::GetDateTime(86400.5), DatetimeHelper::Epoch() + days(1) + milliseconds(500));
    EXPECT_DOUBLE_EQ(DatetimeHelper::GetUtcSeconds(DatetimeHelper::Epoch() + seconds(90)), 90);
    // Two separate clock readings are compared, so the tolerance allows one millisecond tick
    // between them.
    EXPECT_NEAR(static_cast<double>(Oru::TimeHelper::GetTimeStamp()), DatetimeHelper::GetUtcMilliseconds(),
                1.5);
    EXPECT_EQ(DatetimeHelper::GetUtcDay(),
              duration_cast<days>(system_clock::now().time_since_epoch()).count());
}

}  // namespace
