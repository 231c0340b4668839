#pragma once

#include <string>
#include <string_view>

#include "engine/math/Math.h"

namespace Tallowick::Utils {

/// Joins texts.
class StrUtil {
public:
    static std::string AppendStr(std::string_view a, std::string_view b);
    static std::string AppendStr(std::string_view a, std::string_view b, std::string_view c);
    static std::string AppendStr(std::string_view a, std::string_view b, std::string_view c,
                                 std::string_view d);
};

/// Rich-text markup for the game's text component.
class TxrUtil {
public:
    /// "<size=+N> " + text + "</size>" (note the blank inside the opening tag).
    static std::string RichText_IncreaseSize(int _size, std::string_view _str);
    static std::string RichText_DecreaseSize(int _size, std::string_view _str);
    /// "<color=#RRGGBB>" + text + "</color>"; alpha is not written.
    static std::string RichText_Color(Engine::Color _color, std::string_view _str);
    /// The colour tag outside, the size tag inside.
    static std::string RichText_IncreaseSize_Color(int _size, Engine::Color _color, std::string_view _str);
};

/// Cells of spreadsheet-made tables. A piece that is no number, or too few
/// pieces, throws std::invalid_argument.
class XlslUitl {
public:
    /// "[x,y]" or "(x,y)" as two whole numbers.
    static glm::ivec2 GetV2IntData(std::string_view _info);
    /// "[x,y]" as two numbers; parentheses are not removed.
    static Engine::Vector2 GetV2Data(std::string_view _info);
    /// "(r,g,b)" in 0..255; alpha 1, a fourth piece ignored.
    static Engine::Color GetColor(std::string_view _info);
};

}  // namespace Tallowick::Utils
