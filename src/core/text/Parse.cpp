/*
 * Turns text into numbers and cuts it into pieces without copying it. Int and Float hand their
 * text and a name for error messages to the Number template, which trims blanks, converts with
 * std::from_chars and throws when anything is left over. Trim and Split return views into the
 * caller's text, so that text must outlive them.
 */
#include "core/text/Parse.h"

#include <cctype>
#include <charconv>
#include <stdexcept>
#include <system_error>

namespace Oru::Parse {
namespace {

std::string_view Trim(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) {
        text.remove_prefix(1);
    }
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) {
        text.remove_suffix(1);
    }
    return text;
}

template <class T>
T Number(std::string_view text, const char* kind) {
    std::string_view trimmed = Trim(text);
    if (trimmed.starts_with('+')) {
        trimmed.remove_prefix(1);
    }
    T value{};
    auto [end, error] = std::from_chars(trimmed.data(), trimmed.data() + trimmed.size(), value);
    // Tested before the leftover check, so "3000000000" read as int is reported as out of range,
    // not as malformed.
    if (error == std::errc::result_out_of_range) {
        throw std::out_of_range(std::string(kind) + " out of range: \"" + std::string(text) + "\"");
    }
    if (error != std::errc() || end != trimmed.data() + trimmed.size() || trimmed.empty()) {
        throw std::invalid_argument(std::string("not a ") + kind + ": \"" + std::string(text) + "\"");
    }
    return value;
}

}  // namespace

int Int(std::string_view text) {
    return Number<int>(text, "whole number");
}

float Float(std::string_view text) {
    return Number<float>(text, "number");
}

std::vector<std::string_view> Split(std::string_view text, char separator) {
    std::vector<std::string_view> pieces;
    for (;;) {
        std::size_t at = text.find(separator);
        // With no separator left, `at` is npos and substr takes the rest, so "a,,b" gives "a", "",
        // "b" and empty text gives one empty piece.
        pieces.push_back(text.substr(0, at));
        if (at == std::string_view::npos) {
            return pieces;
        }
        text.remove_prefix(at + 1);
    }
}

}  // namespace Oru::Parse
