/*
 * Static text helpers that keep no state between calls. Those where character positions or widths
 * matter decode UTF-8 to code points, work on these and encode the result again. The case, search
 * and check helpers work on bytes, which suits UTF-8 because the bytes of a character outside
 * ASCII are all 0x80 or above and cannot be mistaken for an ASCII one.
 */
#include "core/text/StringHelper.h"

#include <algorithm>
#include <stdexcept>

#include "core/text/Utf8.h"
#include "engine/reflect/TypeBuilder.h"

namespace Oru {
namespace {

constexpr char32_t kLastAscii = 0x7F;
constexpr int kWideWidth = 2;

char32_t ToLower(char32_t c) {
    return StringHelper::IsUpper(c) ? c - 'A' + 'a' : c;
}

char32_t ToUpper(char32_t c) {
    return StringHelper::IsLower(c) ? c - 'a' + 'A' : c;
}

std::string WithoutUnderscores(std::string_view ctx) {
    std::string out;
    for (char c : ctx) {
        if (c != '_') {
            out.push_back(c);
        }
    }
    return out;
}

bool IsDigit(char32_t c) {
    return c >= '0' && c <= '9';
}

}  // namespace

std::string StringHelper::Pascal(std::string_view ctx) {
    std::string out = WithoutUnderscores(ctx);
    // The test looks at ctx, not at out: a lower-case ctx[0] is no underscore, so out is sure to
    // have a first character. "foo_bar" becomes "Foobar", while "_foo" becomes "foo" with its case
    // unchanged.
    if (!ctx.empty() && IsLower(static_cast<unsigned char>(ctx[0]))) {
        out[0] = static_cast<char>(ToUpper(static_cast<unsigned char>(out[0])));
    }
    return out;
}

std::string StringHelper::Camel(std::string_view ctx) {
    std::string out = WithoutUnderscores(ctx);
    // As in Pascal, the first character of the input decides: "Foo_Bar" becomes "fooBar", but
    // "_Foo" becomes "Foo".
    if (!ctx.empty() && IsUpper(static_cast<unsigned char>(ctx[0]))) {
        out[0] = static_cast<char>(ToLower(static_cast<unsigned char>(out[0])));
    }
    return out;
}

std::string StringHelper::Snake(std::string_view ctx) {
    std::string out;
    for (char c : ctx) {
        // The first character gets no exception and runs of capitals are split: "FooBar" becomes
        // "_foo_bar" and "ID" becomes "_i_d".
        if (IsUpper(static_cast<unsigned char>(c))) {
            out.push_back('_');
        }
        out.push_back(static_cast<char>(ToLower(static_cast<unsigned char>(c))));
    }
    return out;
}

int StringHelper::GetStrCount(std::string_view strOriginal, std::string_view strSymbol) {
    if (strSymbol.size() > strOriginal.size()) {
        return 0;
    }
    int count = 0;
    // Moves on by one byte even after a match, so "aa" is found 3 times in "aaaa". An empty symbol
    // matches at each position and at the end, giving the size plus 1.
    for (std::size_t p = 0; p + strSymbol.size() <= strOriginal.size(); ++p) {
        if (strOriginal.substr(p, strSymbol.size()) == strSymbol) {
            ++count;
        }
    }
    return count;
}

std::string StringHelper::GetFirstStr(std::string_view strOriginal, std::string_view strSymbol) {
    // An empty symbol is found at 0, so the result is empty.
    std::size_t at = strOriginal.find(strSymbol);
    return std::string(at == std::string_view::npos ? strOriginal : strOriginal.substr(0, at));
}

std::string StringHelper::GetLastStr(std::string_view strOriginal, std::string_view strSymbol) {
    // An empty symbol is found at the very end, so the result is empty here too.
    std::size_t at = strOriginal.rfind(strSymbol);
    return std::string(at == std::string_view::npos ? strOriginal
                                                    : strOriginal.substr(at + strSymbol.size()));
}

std::string StringHelper::GetTwoMiddleFirstStr(std::string_view strOriginal, std::string_view strFirst,
                                               std::string_view strLast) {
    // Cuts at the first strLast, then takes what follows the last strFirst before it: "[a][b]"
    // with "[" and "]" gives "a". A mark that is not found leaves its side uncut.
    return GetLastStr(GetFirstStr(strOriginal, strLast), strFirst);
}

std::string StringHelper::GetTwoMiddleLastStr(std::string_view strOriginal, std::string_view strFirst,
                                              std::string_view strLast) {
    // The cuts come in the other order, so "[a][b]" gives "b": the text after the last strFirst,
    // up to the next strLast.
    return GetFirstStr(GetLastStr(strOriginal, strFirst), strLast);
}

std::string StringHelper::GetCheckStr(std::string_view str, std::string_view checkStr,
                                      std::string_view reStr) {
    return str == checkStr ? std::string(reStr) : std::string();
}

std::string StringHelper::GetCheckStr(int str, int checkStr, std::string_view reStr) {
    return str == checkStr ? std::string(reStr) : std::string();
}

std::string StringHelper::GetCheckStr(bool str, bool checkStr, std::string_view reStr) {
    return str == checkStr ? std::string(reStr) : std::string();
}

// Two string literals choose this overload, because converting a pointer to const void* ranks
// above building a string_view. Pass string_view values to compare content.
std::string StringHelper::GetCheckStr(const void* str, const void* checkStr, std::string_view reStr) {
    return str == checkStr ? std::string(reStr) : std::string();
}

int StringHelper::GetStrLength(std::string_view str) {
    int width = 0;
    for (char32_t c : Utf8::Decode(str)) {
        // "a?é" counts 1 + 2 + 2 = 5.
        width += (c > kLastAscii || c == '?') ? kWideWidth : 1;
    }
    return width;
}

std::string StringHelper::GetLeftStr(std::string_view str, int length, std::string_view endStr) {
    // The width decides whether to cut, but the cut itself counts characters. "abcdef" with length
    // 3 and "..." gives "abc...", so endStr comes on top of the length. Three wide characters with
    // length 4 have width 6, yet are returned whole by the second test, without endStr.
    if (length >= GetStrLength(str)) {
        return std::string(str);
    }
    std::u32string chars = Utf8::Decode(str);
    if (length >= static_cast<int>(chars.size())) {
        return std::string(str);  // wide characters: nothing to cut
    }
    // A negative length keeps no characters, which leaves endStr alone.
    std::size_t keep = static_cast<std::size_t>(std::max(0, length));
    return Utf8::Encode(std::u32string_view(chars).substr(0, keep)) + std::string(endStr);
}

Bytes StringHelper::Str2Byte(std::string_view str) {
    Bytes out;
    for (char32_t c : Utf8::Decode(str)) {
        // Gives one byte per decoded character, not per input byte; malformed input decodes to
        // U+FFFD and so becomes '?' as well.
        out.push_back(c > kLastAscii ? static_cast<std::uint8_t>('?') : static_cast<std::uint8_t>(c));
    }
    return out;
}

bool StringHelper::IsNumber(const Engine::Value& obj) {
    // The check runs on the value's text form, whatever its kind. A point, a plus sign or a blank
    // makes it fail.
    std::string text = obj.ToString();
    std::string_view digits = text;
    if (digits.starts_with('-')) {
        digits.remove_prefix(1);
    }
    return std::all_of(digits.begin(), digits.end(),
                       [](char c) { return IsDigit(static_cast<unsigned char>(c)); });
}

std::string StringHelper::RemoveStartOrEndStr(std::string_view strOriginal, std::string_view startStr,
                                              std::string_view endStr) {
    std::u32string chars = Utf8::Decode(strOriginal);
    std::u32string starts = Utf8::Decode(startStr);
    std::u32string ends = Utf8::Decode(endStr);
    // The argument is a set of characters, not a prefix or suffix: "xyxabc" with startStr "yx"
    // loses all of "xyx".
    auto trims = [](const std::u32string& set, char32_t c) {
        return set.empty() ? Utf8::IsWhiteSpace(c) : set.find(c) != std::u32string::npos;
    };
    std::size_t begin = 0;
    while (begin < chars.size() && trims(starts, chars[begin])) {
        ++begin;
    }
    std::size_t end = chars.size();
    // Stopping at begin keeps the length below from wrapping when the first loop has already taken
    // everything.
    while (end > begin && trims(ends, chars[end - 1])) {
        --end;
    }
    return Utf8::Encode(std::u32string_view(chars).substr(begin, end - begin));
}

std::string StringHelper::RemoveStr(std::string_view strOriginal, int startIndex, int count) {
    std::u32string chars = Utf8::Decode(strOriginal);
    // Negative values are refused first, since they would turn into huge unsigned ones. The sum is
    // formed as std::size_t so that two large ints do not overflow.
    if (startIndex < 0 || count < 0 || static_cast<std::size_t>(startIndex) + count > chars.size()) {
        throw std::out_of_range("RemoveStr: the range lies outside the text");
    }
    chars.erase(static_cast<std::size_t>(startIndex), static_cast<std::size_t>(count));
    return Utf8::Encode(chars);
}

std::string StringHelper::LeftPadStr(std::string_view strOriginal, int totalWidth, char32_t paddingChar) {
    std::u32string chars = Utf8::Decode(strOriginal);
    // This return also covers a zero or negative totalWidth and keeps the unsigned subtraction
    // below from wrapping. "7" padded to 3 with '0' gives "007".
    if (static_cast<int>(chars.size()) >= totalWidth) {
        return std::string(strOriginal);
    }
    return Utf8::Encode(std::u32string(totalWidth - chars.size(), paddingChar) + chars);
}

std::string StringHelper::RightPadStr(std::string_view strOriginal, int totalWidth, char32_t paddingChar) {
    std::u32string chars = Utf8::Decode(strOriginal);
    if (static_cast<int>(chars.size()) >= totalWidth) {
        return std::string(strOriginal);
    }
    return Utf8::Encode(chars + std::u32string(totalWidth - chars.size(), paddingChar));
}

bool StringHelper::IsOnlyLetterOrNumber(std::string_view str) {
    return !str.empty() && std::all_of(str.begin(), str.end(), [](char c) {
        auto u = static_cast<unsigned char>(c);
        return IsDigit(u) || IsLower(u) || IsUpper(u);
    });
}

void StringHelper::Describe(Engine::TypeBuilder<StringHelper>& type) {
    // The unary plus turns each lambda into a plain function pointer.
    type.Static(
            "Camel", +[](const std::string& ctx) { return Camel(ctx); })
        .Static(
            "Snake", +[](const std::string& ctx) { return Snake(ctx); });
}

}  // namespace Oru
