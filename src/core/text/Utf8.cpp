/*
 * Converts between UTF-8, code points and UTF-16 without throwing on malformed input. Decode does
 * the checking and ToUtf16 builds on its result.
 */
#include "core/text/Utf8.h"

namespace Oru::Utf8 {
namespace {

constexpr char32_t kReplacement = 0xFFFD;
constexpr char32_t kLastCodePoint = 0x10FFFF;
constexpr char32_t kFirstAstral = 0x10000;

int SequenceLength(unsigned char lead) {
    if (lead < 0x80) {
        return 1;
    }
    if ((lead & 0xE0) == 0xC0) {
        return 2;
    }
    if ((lead & 0xF0) == 0xE0) {
        return 3;
    }
    if ((lead & 0xF8) == 0xF0) {
        return 4;
    }
    // A continuation byte (0x80 to 0xBF) or one from 0xF8 up cannot start a sequence.
    return 0;
}

}  // namespace

std::u32string Decode(std::string_view text) {
    std::u32string out;
    // Each byte yields at most one code point, so this is enough room.
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        auto lead = static_cast<unsigned char>(text[i]);
        int length = SequenceLength(lead);
        if (length == 0 || i + length > text.size()) {
            out.push_back(kReplacement);
            ++i;
            continue;
        }
        if (length == 1) {
            out.push_back(lead);
            ++i;
            continue;
        }
        // Keeps the payload bits of the lead byte: the mask is 0x1F, 0x0F or 0x07 for length 2, 3
        // or 4.
        char32_t code = lead & (0x7F >> length);
        bool valid = true;
        for (int k = 1; k < length; ++k) {
            auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) {
                valid = false;
                break;
            }
            code = (code << 6) | (next & 0x3F);
        }
        if (!valid || code > kLastCodePoint) {
            out.push_back(kReplacement);
            // Skips only the lead byte, so a valid character right after a broken sequence is
            // kept. The bytes E2 82 41 give U+FFFD twice and then 'A'.
            ++i;
            continue;
        }
        out.push_back(code);
        i += length;
    }
    return out;
}

std::u16string ToUtf16(std::string_view text) {
    std::u16string out;
    for (char32_t code : Decode(text)) {
        if (code >= kFirstAstral) {
            // Splits the 20 bits left after the subtraction into a surrogate pair: U+1F600 leaves
            // 0xF600, which gives D83D and DE00.
            code -= kFirstAstral;
            out.push_back(static_cast<char16_t>(0xD800 + (code >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (code & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(code));
        }
    }
    return out;
}

std::string Encode(char32_t code) {
    std::string out;
    if (code < 0x80) {
        out.push_back(static_cast<char>(code));
    } else if (code < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (code >> 6)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else if (code < kFirstAstral) {
        // Six bits go into each continuation byte: U+20AC becomes E2 82 AC.
        out.push_back(static_cast<char>(0xE0 | (code >> 12)));
        out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (code >> 18)));
        out.push_back(static_cast<char>(0x80 | ((code >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    }
    return out;
}

std::string Encode(std::u32string_view codePoints) {
    std::string out;
    for (char32_t code : codePoints) {
        out += Encode(code);
    }
    return out;
}

}  // namespace Oru::Utf8
