/*
 * Converts big decimal numbers to and from a short suffixed form and does arithmetic on them.
 * CalToShow works purely on the digits of the text, while ShowToCal scales the number part to
 * thousandths and multiplies by a power of a thousand, which is why its exponents are one lower
 * than CalToShow's group counts. Each of the two also leaves its last result in a shared static
 * string, so a later call overwrites it.
 */
#include "core/studio/BigNumUtil.h"

#include <cctype>
#include <charconv>
#include <stdexcept>

namespace Tallowick::Utils {
namespace {

using Oru::BigInteger;

constexpr std::size_t kGroupDigits = 3;
constexpr std::size_t kShownDecimals = 2;
constexpr int kLettersInAlphabet = 26;
constexpr int kFirstLetterGroup = 2;  ///< "A" stands for two groups of three digits
// 'A' has code 65, so it yields exponent 1; the other factor of a thousand is already in
// ThousandfoldRounded. "1.5A" is 1500 × 1000 = 1500000.
constexpr int kCodeBeforeA = 64;
// Makes the two-letter codes follow on from 'Z', which has exponent 26: "Aa" gives 97 + 26 × 65 -
// 1760 = 27.
constexpr int kTwoLetterOffset = 1760;
constexpr unsigned kThousandExponent = 3;
constexpr int kHpCutDigits = 7;
constexpr float kHpFloor = 0.03f;
constexpr int kMulSmallLimit = 99999;
constexpr float kThousand = 1000.0f;

// Maps a count of three-digit groups to its suffix: 2 gives "A", 27 gives "Z", 28 gives "Aa".
// ShowToCal decodes the same scheme, so the two must change together.
std::string Suffix(std::size_t groups) {
    if (groups == 0) {
        return "";
    }
    if (groups == 1) {
        return "k";
    }
    // Groups 0 and 1 have returned above, so this unsigned subtraction cannot wrap.
    std::size_t letter = groups - kFirstLetterGroup;
    if (letter < kLettersInAlphabet) {
        return std::string(1, static_cast<char>('A' + letter));
    }
    std::string suffix;
    // The quotient is at least 1 here, hence the - 1: letter 26 gives 'A' and 'a', letter 52 gives
    // 'B' and 'a'.
    suffix.push_back(static_cast<char>('A' + letter / kLettersInAlphabet - 1));
    suffix.push_back(static_cast<char>('a' + letter % kLettersInAlphabet));
    return suffix;
}

bool IsLetter(char c) {
    return std::isalpha(static_cast<unsigned char>(c)) != 0;
}

// round(text × 1000), exactly, halves to even: the text is a decimal number
// with '.' as its point.
BigInteger ThousandfoldRounded(std::string_view text) {
    std::string_view trimmed = text;
    while (!trimmed.empty() && std::isspace(static_cast<unsigned char>(trimmed.front()))) {
        trimmed.remove_prefix(1);
    }
    while (!trimmed.empty() && std::isspace(static_cast<unsigned char>(trimmed.back()))) {
        trimmed.remove_suffix(1);
    }
    bool negative = trimmed.starts_with('-');
    if (negative || trimmed.starts_with('+')) {
        trimmed.remove_prefix(1);
    }
    std::size_t point = trimmed.find('.');
    std::string whole(trimmed.substr(0, point));
    std::string fraction(point == std::string_view::npos ? std::string_view() : trimmed.substr(point + 1));
    // Either side of the point may be empty, as in ".5" or "5.", but not both.
    bool digitsOnly = (!whole.empty() || !fraction.empty());
    for (char c : whole + fraction) {
        digitsOnly = digitsOnly && std::isdigit(static_cast<unsigned char>(c));
    }
    if (!digitsOnly) {
        throw std::invalid_argument("not a number: \"" + std::string(text) + "\"");
    }
    // Zeros pad the fraction to three digits, so joining it to the whole part multiplies by 1000:
    // "1.5" becomes "1" + "500".
    fraction.resize(std::max(fraction.size(), kGroupDigits), '0');
    std::string rest = fraction.substr(kGroupDigits);
    BigInteger scaled = BigInteger::Parse((whole.empty() ? "0" : whole) + fraction.substr(0, kGroupDigits));
    // The digits past the third decide the rounding. "1.2345" is an exact half over the even 1234
    // and stays; "1.2355" goes up from 1235 to 1236.
    if (!rest.empty() && rest[0] >= '5') {
        bool exactHalf = rest[0] == '5' && rest.find_first_not_of('0', 1) == std::string::npos;
        bool odd = (scaled.ToString().back() - '0') % 2 == 1;
        if (!exactHalf || odd) {
            scaled = scaled + BigInteger(1);
        }
    }
    // Rounding was done on the magnitude, so a negative number rounds as the mirror image of its
    // positive twin.
    return negative ? BigInteger(0) - scaled : scaled;
}

// An exponent of zero or less gives 1, which keeps negative values away from the unsigned cast.
BigInteger PowerOfThousand(int exponent) {
    return exponent > 0 ? BigInteger::PowerOfTen(kThousandExponent * static_cast<unsigned>(exponent))
                        : BigInteger(1);
}

std::int32_t ParseInt32(std::string_view text) {
    std::string_view trimmed = text;
    while (!trimmed.empty() && std::isspace(static_cast<unsigned char>(trimmed.front()))) {
        trimmed.remove_prefix(1);
    }
    while (!trimmed.empty() && std::isspace(static_cast<unsigned char>(trimmed.back()))) {
        trimmed.remove_suffix(1);
    }
    return BigInteger::Parse(trimmed).ToInt32();
}

}  // namespace

std::string BigNumUtil::CalToShow(std::string_view _str) {
    // Up to three characters are shown unchanged. This also catches empty text, for which size() -
    // 1 below would wrap.
    if (_str.size() <= kGroupDigits) {
        str_showResult = std::string(_str);
        return str_showResult;
    }
    // The - 1 keeps one to three digits in front: "100000" has one group and a lead of 3, giving
    // "100k". "1234567" has two groups and a lead of 1, giving "1.23A".
    std::size_t groups = (_str.size() - 1) / kGroupDigits;
    std::size_t lead = _str.size() - kGroupDigits * groups;
    std::string decimals(_str.substr(lead, kShownDecimals));
    // Trailing zeros go, inner ones stay: "1500000" shows as "1.5A" and "1050000" as "1.05A".
    while (!decimals.empty() && decimals.back() == '0') {
        decimals.pop_back();
    }
    std::string shown(_str.substr(0, lead));
    if (!decimals.empty()) {
        shown += "." + decimals;
    }
    str_showResult = shown + Suffix(groups);
    return str_showResult;
}

BigInteger BigNumUtil::ShowToCal(std::string_view _bigIntStr) {
    std::string letters;
    for (char c : _bigIntStr) {
        if (IsLetter(c)) {
            letters.push_back(c);
        }
    }
    // Cuts as many characters from the back as there are letters, so the suffix has to stand at
    // the very end of the text.
    std::string_view number = _bigIntStr.substr(0, _bigIntStr.size() - letters.size());
    BigInteger value;
    if (letters.empty()) {
        value = BigInteger(ParseInt32(_bigIntStr));
    } else if (letters.size() == 1 && letters[0] == 'k') {
        value = ThousandfoldRounded(number);
    } else if (letters.size() == 1) {
        int code = static_cast<unsigned char>(letters[0]);
        value = ThousandfoldRounded(number) * PowerOfThousand(code - kCodeBeforeA);
    } else if (letters.size() == 2) {
        int first = static_cast<unsigned char>(letters[0]);
        int second = static_cast<unsigned char>(letters[1]);
        value = ThousandfoldRounded(number) *
                PowerOfThousand(second + kLettersInAlphabet * first - kTwoLetterOffset);
    } else {
        value = BigInteger(0);
    }
    str_calResult = value.ToString();
    return value;
}

float BigNumUtil::HpDivide(std::string_view _strBi1, std::string_view _strBi2) {
    // Long values lose their last seven digits on both sides, which nearly cancels in the ratio:
    // "250000000" over "1000000000" becomes 25 / 100 = 0.25. A first value of seven characters or
    // fewer would have nothing left, so it gets a fixed result instead: 0 when negative, otherwise
    // the floor.
    if (_strBi2.size() > kHpCutDigits) {
        if (_strBi1.size() < kHpCutDigits + 1) {
            return _strBi1.starts_with('-') ? 0.0f : kHpFloor;
        }
        _strBi1.remove_suffix(kHpCutDigits);
        _strBi2.remove_suffix(kHpCutDigits);
    }
    return BigInteger::Parse(_strBi1).ToFloat() / BigInteger::Parse(_strBi2).ToFloat();
}

BigInteger BigNumUtil::Mul(const BigInteger& _bi, float _num) {
    // Small values are multiplied directly as floats, which keeps their last digits.
    if (_bi < BigInteger(kMulSmallLimit)) {
        float product = static_cast<float>(_bi.ToInt32()) * _num;
        return BigInteger::FromDouble(product);
    }
    // The factor in thousandths, cut toward zero. It is kept whole rather than
    // narrowed to 32 bits, which gave a wrong sign past about 2.1 million; like the
    // small branch, a factor that is not finite throws.
    BigInteger factor = BigInteger::FromDouble(_num * kThousand);
    // Dividing by 1000 first offsets the factor being in thousandths: 1234567 × 1.5 becomes 1234 ×
    // 1500 = 1851000.
    return (_bi / BigInteger(1000)) * factor;
}

std::string BigNumUtil::Add(std::string_view _str1, std::string_view _str2) {
    return (BigInteger::Parse(_str1) + BigInteger::Parse(_str2)).ToString();
}

std::string BigNumUtil::Add_MaxClamp(std::string_view _str1, std::string_view _str2, std::string_view _max) {
    BigInteger sum = BigInteger::Parse(_str1) + BigInteger::Parse(_str2);
    BigInteger limit = BigInteger::Parse(_max);
    return (sum > limit ? limit : sum).ToString();
}

}  // namespace Tallowick::Utils
