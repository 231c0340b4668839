/*
 * Turns short color markers in a text into rich-text color tags, using one fixed table for both
 * the conversion and the single lookups. Markers are case-sensitive, and a pair that is not in the
 * table stays in the text as written.
 */
#include "ui/text/TextExtention.h"

#include <array>
#include <regex>
#include <string_view>
#include <utility>

namespace {

constexpr std::array<std::pair<std::string_view, std::string_view>, 7> kColorSymbols = {{
    {"#G", "#4eff00"},
    {"#Y", "#fcff00"},
    {"#B", "#00e4ff"},
    {"#W", "#ffffff"},
    {"#R", "#e83828"},
    {"#U", "#41220e"},
    {"#H", "#ffffff"},
}};
constexpr std::string_view kDefaultColor = "#ffffff";
constexpr std::string_view kCloseColor = "</color>";

const std::string_view* ColorOf(std::string_view symbol) {
    for (const auto& [marker, color] : kColorSymbols) {
        if (marker == symbol) {
            // The loop binds by reference, so this address is that of the table entry and stays
            // valid after the return.
            return &color;
        }
    }
    return nullptr;
}

}  // namespace

bool TextExtention::IsColorSymbol(const std::string& symbol) {
    return ColorOf(symbol) != nullptr;
}

std::string TextExtention::GetColorSymbol(const std::string& symbol) {
    const std::string_view* color = ColorOf(symbol);
    return std::string(color ? *color : kDefaultColor);
}

std::string TextExtention::Fix(const Engine::Text* /*text*/, const std::string& origin) {
    static const std::regex kMarker("#\\w");
    std::string result;
    std::size_t copied = 0;
    bool open = false;
    for (auto it = std::sregex_iterator(origin.begin(), origin.end(), kMarker); it != std::sregex_iterator();
         ++it) {
        const std::string_view* color = ColorOf(it->str());
        if (!color) {
            continue;
        }
        auto at = static_cast<std::size_t>(it->position());
        result.append(origin, copied, at - copied);
        // Closes the previous color before the next begins, so tags never nest. For "a#Gb#Rc", b
        // is wrapped in #4eff00 and c in #e83828, while a stays bare.
        if (open) {
            result += kCloseColor;
        }
        result += "<color=";
        result += *color;
        result += ">";
        open = true;
        copied = at + it->length();
    }
    if (!open) {
        return origin;
    }
    if (copied < origin.size()) {
        result.append(origin, copied);
        result += kCloseColor;
    }
    return result;
}
