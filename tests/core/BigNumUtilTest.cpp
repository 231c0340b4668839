/*
 * Checks the conversion between decimal digit strings and short display texts with a unit suffix,
 * in both directions, and the arithmetic on such numbers. CalToShow and ShowToCal also leave their
 * latest result in static members, so a check on one of those has to come before the next
 * conversion.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "core/studio/BigNumUtil.h"

namespace {

using Oru::BigInteger;
using Tallowick::Utils::BigNumUtil;

std::string OneFollowedByZeros(int zeros) {
    return "1" + std::string(static_cast<std::size_t>(zeros), '0');
}

TEST(BigNumUtilTest, DisplayFormsCutToTwoDecimals) {
    struct Case {
        std::string value;
        std::string shown;
    };
    // Each unit is a thousand times the one before: k is 10^3, A is 10^6 and Z, 25 steps on, is
    // 10^81. Two-letter units continue at Aa with 10^84, the second letter running fastest, so Az
    // is 10^159 and the next, Ba, is 10^162.
    const Case cases[] = {
        {"0", "0"},
        {"999", "999"},
        {"1000", "1k"},
        {"1050", "1.05k"},
        {"1200", "1.2k"},
        {"1999", "1.99k"},
        {"999999", "999.99k"},
        {"1000000", "1A"},
        {"123456789", "123.45A"},
        {OneFollowedByZeros(81), "1Z"},
        {OneFollowedByZeros(84), "1Aa"},
        {"2" + std::string(3 * 53, '0'), "2Az"},
        {"3" + std::string(3 * 54, '0'), "3Ba"},
        {"45" + std::string(3 * 703, '0'), "45Zz"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(BigNumUtil::CalToShow(c.value), c.shown) << c.value.size() << " digits";
        EXPECT_EQ(BigNumUtil::str_showResult, c.shown);
    }
}

TEST(BigNumUtilTest, DisplayTextsReadBack) {
    struct Case {
        std::string shown;
        BigInteger value;
    };
    const Case cases[] = {
        {"1.23k", 1230},   {"1.23A", 1230000}, {"12", 12}, {"1Aa", BigInteger::PowerOfTen(84)},
        {"1.2345k", 1234},               // three decimals kept, the rest rounds
        {"0.0005k", 0},                  // a half rounds to even
        {"0.0015k", 2},    {"abc1", 0},  // three letters
    };
    for (const Case& c : cases) {
        EXPECT_EQ(BigNumUtil::ShowToCal(c.shown), c.value) << c.shown;
    }
    // The last row of the table was also the last conversion, so the static still holds its zero.
    EXPECT_EQ(BigNumUtil::str_calResult, "0");
    // None of these texts has more than two decimals or a trailing zero, so CalToShow has nothing
    // to cut and must give back the same text.
    for (const char* shown : {"999.99k", "1.05k", "123.45A", "1Z", "45Zz", "7.5Ba"}) {
        std::string value = BigNumUtil::ShowToCal(shown).ToString();
        EXPECT_EQ(BigNumUtil::CalToShow(value), shown);
    }
    EXPECT_THROW(BigNumUtil::ShowToCal("3000000000"), std::overflow_error);
    EXPECT_THROW(BigNumUtil::ShowToCal("1.x.2k"), std::invalid_argument);
}

TEST(BigNumUtilTest, RatiosProductsAndSums) {
    EXPECT_FLOAT_EQ(BigNumUtil::HpDivide("50", "100"), 0.5f);
    // The true ratio is about 0.00001, yet 0.03 comes back: a tiny positive ratio is raised, while
    // the negative one below gives 0.
    EXPECT_FLOAT_EQ(BigNumUtil::HpDivide("1234", "123456789"), 0.03f);
    EXPECT_FLOAT_EQ(BigNumUtil::HpDivide("-123", "123456789"), 0);
    EXPECT_FLOAT_EQ(BigNumUtil::HpDivide("500000000", "1000000000"), 0.5f);
    EXPECT_EQ(BigNumUtil::Mul(10, 1.5f), BigInteger(15));
    EXPECT_EQ(BigNumUtil::Mul(100000, 1.5f), BigInteger(150000));
    EXPECT_EQ(BigNumUtil::Mul(123456, 2.0f), BigInteger(246000));  // the last three digits go
    // Factors past 32 bits of thousandths keep their sign and size; one that is not finite throws.
    EXPECT_EQ(BigNumUtil::Mul(1000000, 4194304.0f), BigInteger::Parse("4194304000000"));
    // 4194304 is 4194304000 thousandths, past the signed 32-bit maximum of 2147483647, so a
    // narrower intermediate value would change the sign or size.
    EXPECT_EQ(BigNumUtil::Mul(1000000, -4194304.0f), BigInteger::Parse("-4194304000000"));
    EXPECT_THROW(BigNumUtil::Mul(1000000, std::nanf("")), std::invalid_argument);
    EXPECT_THROW(BigNumUtil::Mul(1000000, INFINITY), std::invalid_argument);
    EXPECT_EQ(BigNumUtil::Add(" 5", "-7"), "-2");
    EXPECT_EQ(BigNumUtil::Add_MaxClamp("5", "7", "10"), "10");
    EXPECT_EQ(BigNumUtil::Add_MaxClamp("5", "3", "10"), "8");
    EXPECT_THROW(BigNumUtil::Add("5", "x"), std::invalid_argument);
}

}  // namespace
