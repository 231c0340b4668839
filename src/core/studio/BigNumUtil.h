#pragma once

#include <string>
#include <string_view>

#include "core/util/BigInteger.h"

namespace Tallowick::Utils {

/// Currency and health values beyond 64 bits, and their display form: at most
/// three leading digits, up to two decimals (cut, not rounded) and a
/// magnitude suffix: "k" for 10^3, "A".."Z" for 10^6..10^81, then a capital
/// and a small letter ("Aa" for 10^84 up to "Zz" for 10^2109). Main thread only.
class BigNumUtil {
public:
    /// The display form of the decimal text of a non-negative integer.
    static std::string CalToShow(std::string_view _str);
    /// The value of a display text. Throws std::invalid_argument for text that
    /// is no number, std::overflow_error for a plain number beyond 32 bits.
    static Oru::BigInteger ShowToCal(std::string_view _bigIntStr);
    /// The ratio of two decimal texts, for a health bar.
    static float HpDivide(std::string_view _strBi1, std::string_view _strBi2);
    /// The product; large values lose their last three digits and all but three
    /// decimals of the factor.
    static Oru::BigInteger Mul(const Oru::BigInteger& _bi, float _num);
    static std::string Add(std::string_view _str1, std::string_view _str2);
    /// The sum, or _max when the sum is greater.
    static std::string Add_MaxClamp(std::string_view _str1, std::string_view _str2, std::string_view _max);

    static inline std::string str_showResult;
    static inline std::string str_calResult;
};

}  // namespace Tallowick::Utils
