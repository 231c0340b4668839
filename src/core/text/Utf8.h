#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace Oru::Utf8 {

/// The code points of UTF-8 text; a malformed sequence reads as U+FFFD.
std::u32string Decode(std::string_view text);
/// The UTF-16 code units of UTF-8 text.
std::u16string ToUtf16(std::string_view text);
std::string Encode(char32_t codePoint);
std::string Encode(std::u32string_view codePoints);

/// Unicode white space: the separators, tab to carriage return, U+0085 and U+00A0.
inline bool IsWhiteSpace(char32_t c) {
    return c == ' ' || (c >= '\t' && c <= '\r') || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F ||
           c == 0x3000;
}

}  // namespace Oru::Utf8
