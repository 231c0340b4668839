/*
 * Wraps GMP integers, turning unusable text, non-finite doubles, oversized values and zero
 * divisors into standard exceptions before GMP is handed them.
 */
#include "core/util/BigInteger.h"

#include <cctype>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace Oru {

BigInteger BigInteger::Parse(std::string_view text) {
    // The cast matters because isspace is undefined for negative char values.
    auto blank = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    while (!text.empty() && blank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && blank(text.back())) {
        text.remove_suffix(1);
    }
    std::string digits(text);
    std::size_t start = !digits.empty() && (digits[0] == '+' || digits[0] == '-') ? 1 : 0;
    // Rejects empty text and a lone sign, which also makes digits[0] below valid to read.
    bool valid = digits.size() > start;
    for (std::size_t i = start; i < digits.size() && valid; ++i) {
        valid = std::isdigit(static_cast<unsigned char>(digits[i])) != 0;
    }
    if (!valid) {
        throw std::invalid_argument("not a whole number: \"" + std::string(text) + "\"");
    }
    // GMP's parser takes a leading minus but not a plus, so "+42" becomes "42" and "-42" passes
    // unchanged.
    if (digits[0] == '+') {
        digits.erase(0, 1);
    }
    return BigInteger(mpz_class(digits, 10));
}

BigInteger BigInteger::FromDouble(double value) {
    if (!std::isfinite(value)) {
        throw std::invalid_argument("not a finite number");
    }
    return BigInteger(mpz_class(std::trunc(value)));
}

BigInteger BigInteger::PowerOfTen(unsigned exponent) {
    mpz_class result;
    mpz_ui_pow_ui(result.get_mpz_t(), 10, exponent);
    return BigInteger(result);
}

std::int32_t BigInteger::ToInt32() const {
    // Checked first because get_si silently keeps only the low bits of a value too large for it.
    if (m_value < std::numeric_limits<std::int32_t>::min() ||
        m_value > std::numeric_limits<std::int32_t>::max()) {
        throw std::overflow_error("value does not fit 32 bits: " + ToString());
    }
    return static_cast<std::int32_t>(m_value.get_si());
}

BigInteger BigInteger::operator/(const BigInteger& other) const {
    // GMP would end the program on a zero divisor rather than throw.
    if (other.m_value == 0) {
        throw std::domain_error("division by zero");
    }
    mpz_class quotient;
    // Rounds toward zero as built-in integers do: -7 / 2 gives -3, not -4.
    mpz_tdiv_q(quotient.get_mpz_t(), m_value.get_mpz_t(), other.m_value.get_mpz_t());
    return BigInteger(quotient);
}

}  // namespace Oru
