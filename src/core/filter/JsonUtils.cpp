/*
 * Writes values as text by mutual recursion: ToJsonString frames an object or list, ValueText
 * writes each member or element and calls back for nested ones. How a scalar is written depends on
 * how its text reads, not on its kind, so a string "007" comes out as a bare number.
 */
#include "core/filter/JsonUtils.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <string_view>

#include <fmt/format.h>

#include "core/text/Parse.h"

namespace Zel {
namespace {

constexpr unsigned char kFirstPrintable = 0x20;

// The type must be exactly JsonObject; anything else gives null. The pointer is borrowed from the
// value and must not outlive what it holds.
const JsonObject* NestedObject(const Engine::Value& value) {
    const Engine::Boxed* boxed = value.GetBoxed();
    return boxed && *boxed->type == typeid(JsonObject) ? static_cast<const JsonObject*>(boxed->object.get())
                                                       : nullptr;
}

std::string_view TrimBlanks(std::string_view text) {
    // The cast matters because std::isspace is undefined for negative char values, which bytes
    // above 0x7F can be.
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) {
        text.remove_prefix(1);
    }
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) {
        text.remove_suffix(1);
    }
    return text;
}

std::optional<int> AsInteger(std::string_view text) {
    // Parse::Int reports text that is no integer by throwing; here that is an ordinary answer.
    try {
        return Oru::Parse::Int(text);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

/// A decimal number (sign, digits, an optional point and fraction, blanks
/// around it) in its plain form: no plus sign, no leading zeros, the fraction
/// as written.
std::optional<std::string> AsDecimal(std::string_view text) {
    text = TrimBlanks(text);
    bool negative = !text.empty() && text.front() == '-';
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
        text.remove_prefix(1);
    }
    std::size_t point = text.find('.');
    std::string_view whole = text.substr(0, point);
    // Without the test, npos + 1 would wrap to 0 and the whole number would be taken as its own
    // fraction.
    std::string_view fraction = point == std::string_view::npos ? std::string_view() : text.substr(point + 1);
    auto digits = [](std::string_view part) {
        return std::all_of(part.begin(), part.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    // Needed because the digit test accepts empty parts: "", "-" and "." would otherwise pass as
    // numbers.
    if (whole.empty() && fraction.empty()) {
        return std::nullopt;
    }
    // Exponents and second points fail here, so "1e5" and "1.2.3" end up quoted.
    if (!digits(whole) || !digits(fraction)) {
        return std::nullopt;
    }
    // Stops at one digit, so "000" becomes "0" and "007.50" becomes "7.50".
    while (whole.size() > 1 && whole.front() == '0') {
        whole.remove_prefix(1);
    }
    // A missing whole part is written as 0 and a bare point is dropped: ".5" gives "0.5", "5."
    // gives "5".
    std::string out = whole.empty() ? "0" : std::string(whole);
    if (!fraction.empty()) {
        out += "." + std::string(fraction);
    }
    // Zero loses its minus sign: "-0.00" gives "0.00".
    bool zero = out.find_first_not_of("0.") == std::string::npos;
    return negative && !zero ? "-" + out : out;
}

std::optional<std::string_view> AsTruth(std::string_view text) {
    auto equalsIgnoringCase = [text](std::string_view word) {
        // The sizes are compared first because std::equal would otherwise read past the shorter
        // word. Only the text is lowered, so the word passed in must be lower case.
        return text.size() == word.size() &&
               std::equal(text.begin(), text.end(), word.begin(),
                          [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; });
    };
    if (equalsIgnoringCase("true")) {
        return "true";
    }
    if (equalsIgnoringCase("false")) {
        return "false";
    }
    return std::nullopt;
}

/// Between double quotes, with what would end or bend the quoted text escaped.
std::string Quoted(std::string_view text) {
    std::string out = "\"";
    for (char c : text) {
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            case '\b':
                out += "\\b";
                break;
            case '\f':
                out += "\\f";
                break;
            default:
                if (static_cast<unsigned char>(c) < kFirstPrintable) {
                    out += fmt::format("\\u{:04x}", static_cast<unsigned char>(c));
                } else {
                    out.push_back(c);
                }
        }
    }
    return out + "\"";
}

std::string ValueText(const Engine::Value& value) {
    // The order of the tests decides the form: none, objects and lists are settled before the
    // value is turned into text, and quoting is what remains when no bare form fits.
    if (value.IsNone()) {
        return "null";
    }
    if (const JsonObject* object = NestedObject(value)) {
        return JsonUtils::ToJsonString(object);
    }
    if (value.GetKind() == Engine::Value::Kind::List) {
        return JsonUtils::ToJsonString(value.AsList());
    }
    std::string text = value.ToString();
    if (auto integer = AsInteger(text)) {
        return std::to_string(*integer);
    }
    // Works on the digits as text, so a long fraction keeps every digit and is not rounded.
    if (auto decimal = AsDecimal(text)) {
        return *decimal;
    }
    if (auto truth = AsTruth(text)) {
        return std::string(*truth);
    }
    return Quoted(text);
}

}  // namespace

std::string JsonUtils::ToJsonString(const JsonObject* parameters) {
    // A missing object gives upper-case "NULL", unlike the "null" of a none value inside an object
    // or list.
    if (!parameters) {
        return "NULL";
    }
    std::string out = "{ ";
    const char* separator = "";
    // Members keep their order, and a repeated key is written each time it occurs.
    for (const auto& [key, value] : *parameters) {
        out += separator + Quoted(key) + ": " + ValueText(value);
        separator = ", ";
    }
    return out + " }";
}

std::string JsonUtils::ToJsonString(const Engine::ValueList& array) {
    // An empty list has nothing between the brackets but their two blanks: "[  ]".
    std::string out = "[ ";
    const char* separator = "";
    for (const Engine::Value& element : array) {
        // Written like member values, so that a player's text in a list is
        // quoted and escaped and cannot change the structure around it.
        out += separator + ValueText(element);
        separator = ", ";
    }
    return out + " ]";
}

}  // namespace Zel
