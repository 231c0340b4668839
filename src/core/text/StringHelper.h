#pragma once

#include <string>
#include <string_view>

#include "core/crypto/Crypt.h"
#include "engine/base/Value.h"

namespace Oru {

/// Identifier case, cuts, counts, padding and checks of text. "Letters" are
/// the ASCII ones; lengths, cuts and padding count characters, never bytes.
class StringHelper {
public:
    /// Drops every '_' and upper-cases a lower-case first character.
    static std::string Pascal(std::string_view ctx);
    /// Drops every '_' and lower-cases an upper-case first character.
    static std::string Camel(std::string_view ctx);
    /// Every capital becomes '_' and its lower-case form.
    static std::string Snake(std::string_view ctx);
    static bool IsLower(char32_t c) { return c >= 'a' && c <= 'z'; }
    static bool IsUpper(char32_t c) { return c >= 'A' && c <= 'Z'; }

    /// Occurrences of the symbol, overlapping ones included.
    static int GetStrCount(std::string_view strOriginal, std::string_view strSymbol);
    /// The text before the first occurrence; the whole text when there is none.
    static std::string GetFirstStr(std::string_view strOriginal, std::string_view strSymbol);
    /// The text after the last occurrence; the whole text when there is none.
    static std::string GetLastStr(std::string_view strOriginal, std::string_view strSymbol);
    static std::string GetTwoMiddleFirstStr(std::string_view strOriginal, std::string_view strFirst,
                                            std::string_view strLast);
    static std::string GetTwoMiddleLastStr(std::string_view strOriginal, std::string_view strFirst,
                                           std::string_view strLast);

    static std::string GetCheckStr(std::string_view str, std::string_view checkStr, std::string_view reStr);
    static std::string GetCheckStr(int str, int checkStr, std::string_view reStr);
    static std::string GetCheckStr(bool str, bool checkStr, std::string_view reStr);
    /// reStr when both are the same object (not equal content).
    static std::string GetCheckStr(const void* str, const void* checkStr, std::string_view reStr);

    /// Display width: 1 per character, 2 for one outside ASCII and for '?'.
    static int GetStrLength(std::string_view str);
    /// The first `length` characters and endStr when the display width is
    /// greater than `length`; the text itself otherwise.
    static std::string GetLeftStr(std::string_view str, int length, std::string_view endStr);
    /// ASCII bytes; a character outside ASCII becomes '?'.
    static Bytes Str2Byte(std::string_view str);
    /// An optional minus and decimal digits only (the empty text and "-" too).
    static bool IsNumber(const Engine::Value& obj);
    /// Trims the characters found in startStr from the start and those in
    /// endStr from the end; an empty set trims white space.
    static std::string RemoveStartOrEndStr(std::string_view strOriginal, std::string_view startStr,
                                           std::string_view endStr);
    static std::string RemoveStr(std::string_view strOriginal, int startIndex, int count);
    static std::string LeftPadStr(std::string_view strOriginal, int totalWidth, char32_t paddingChar);
    static std::string RightPadStr(std::string_view strOriginal, int totalWidth, char32_t paddingChar);
    /// One or more ASCII letters or digits and nothing else.
    static bool IsOnlyLetterOrNumber(std::string_view str);
};

}  // namespace Oru
