#pragma once

#include <compare>
#include <cstdint>
#include <string>
#include <string_view>

#include <gmpxx.h>

namespace Oru {

/// A signed integer of unbounded size.
class BigInteger {
public:
    BigInteger() = default;
    BigInteger(std::int64_t value) : m_value(static_cast<long>(value)) {}
    explicit BigInteger(mpz_class value) : m_value(std::move(value)) {}

    /// Decimal text: an optional sign and digits, blanks around them allowed.
    /// Throws std::invalid_argument for anything else.
    static BigInteger Parse(std::string_view text);
    /// The value truncated toward zero; throws std::invalid_argument when not finite.
    static BigInteger FromDouble(double value);
    /// 10^exponent.
    static BigInteger PowerOfTen(unsigned exponent);

    std::string ToString() const { return m_value.get_str(); }
    /// Throws std::overflow_error outside the 32-bit range.
    std::int32_t ToInt32() const;
    float ToFloat() const { return static_cast<float>(m_value.get_d()); }
    double ToDouble() const { return m_value.get_d(); }

    BigInteger operator+(const BigInteger& other) const {
        return BigInteger(mpz_class(m_value + other.m_value));
    }
    BigInteger operator-(const BigInteger& other) const {
        return BigInteger(mpz_class(m_value - other.m_value));
    }
    BigInteger operator*(const BigInteger& other) const {
        return BigInteger(mpz_class(m_value * other.m_value));
    }
    /// Truncating division; throws std::domain_error for a zero divisor.
    BigInteger operator/(const BigInteger& other) const;
    bool operator==(const BigInteger& other) const { return m_value == other.m_value; }
    std::strong_ordering operator<=>(const BigInteger& other) const {
        int c = cmp(m_value, other.m_value);
        return c < 0   ? std::strong_ordering::less
               : c > 0 ? std::strong_ordering::greater
                       : std::strong_ordering::equal;
    }

private:
    mpz_class m_value;
};

}  // namespace Oru
