/*
 * Builds rich-text tags and reads vectors and colours from table text. The readers share one path:
 * strip the brackets, split at commas, check the count, then parse each piece.
 */
#include "core/studio/TextUtils.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <vector>

#include <fmt/format.h>

#include "core/text/Parse.h"

namespace Tallowick::Utils {
namespace {

constexpr float kByteScale = 255.0f;

// Drops the listed characters wherever they occur, not just at the ends.
std::string Without(std::string_view text, std::string_view removed) {
    std::string out;
    for (char c : text) {
        if (removed.find(c) == std::string_view::npos) {
            out.push_back(c);
        }
    }
    return out;
}

// The pieces are views into the text, so callers keep the stripped string in a local until parsing
// is done. Surplus pieces are accepted and ignored.
std::vector<std::string_view> Pieces(std::string_view text, std::size_t needed) {
    std::vector<std::string_view> pieces = Oru::Parse::Split(text, ',');
    if (pieces.size() < needed) {
        throw std::invalid_argument("too few values in \"" + std::string(text) + "\"");
    }
    return pieces;
}

unsigned ByteOf(float component) {
    // Clamping first keeps the result within two hex digits: 1.7 gives 255, and 0.5 gives 127.5,
    // which rounds to the even 128.
    return static_cast<unsigned>(std::nearbyint(std::clamp(component, 0.0f, 1.0f) * kByteScale));
}

}  // namespace

std::string StrUtil::AppendStr(std::string_view a, std::string_view b) {
    return std::string(a) + std::string(b);
}

std::string StrUtil::AppendStr(std::string_view a, std::string_view b, std::string_view c) {
    return std::string(a) + std::string(b) + std::string(c);
}

std::string StrUtil::AppendStr(std::string_view a, std::string_view b, std::string_view c,
                               std::string_view d) {
    return std::string(a) + std::string(b) + std::string(c) + std::string(d);
}

std::string TxrUtil::RichText_IncreaseSize(int _size, std::string_view _str) {
    return fmt::format("<size=+{}> {}</size>", _size, _str);
}

std::string TxrUtil::RichText_DecreaseSize(int _size, std::string_view _str) {
    return fmt::format("<size=-{}> {}</size>", _size, _str);
}

std::string TxrUtil::RichText_Color(Engine::Color _color, std::string_view _str) {
    // Alpha is left out of the tag; opaque or not, pure red gives "#FF0000".
    return fmt::format("<color=#{:02X}{:02X}{:02X}>{}</color>", ByteOf(_color.x), ByteOf(_color.y),
                       ByteOf(_color.z), _str);
}

std::string TxrUtil::RichText_IncreaseSize_Color(int _size, Engine::Color _color, std::string_view _str) {
    // The size tag ends up inside the colour tag, so the closing tags nest properly.
    return RichText_Color(_color, RichText_IncreaseSize(_size, _str));
}

glm::ivec2 XlslUitl::GetV2IntData(std::string_view _info) {
    // Round brackets are stripped as well, so "[(3,4)]" reads as 3 and 4; GetV2Data strips square
    // ones alone.
    std::string clean = Without(_info, "[]()");
    auto pieces = Pieces(clean, 2);
    return {Oru::Parse::Int(pieces[0]), Oru::Parse::Int(pieces[1])};
}

Engine::Vector2 XlslUitl::GetV2Data(std::string_view _info) {
    std::string clean = Without(_info, "[]");
    auto pieces = Pieces(clean, 2);
    return {Oru::Parse::Float(pieces[0]), Oru::Parse::Float(pieces[1])};
}

Engine::Color XlslUitl::GetColor(std::string_view _info) {
    std::string clean = Without(_info, "()");
    auto pieces = Pieces(clean, 3);
    // Channels are written as 0 to 255 and stored as 0 to 1, the reverse of ByteOf. Alpha is fixed
    // at 1, even if the text has a fourth value.
    return {Oru::Parse::Float(pieces[0]) / kByteScale, Oru::Parse::Float(pieces[1]) / kByteScale,
            Oru::Parse::Float(pieces[2]) / kByteScale, 1.0f};
}

}  // namespace Tallowick::Utils
