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

}  // namespace Oru::Utf8
