#pragma once

#include <string>

#include "engine/gui/graphics/Text.h"

/// Short colour markers typed in texts ("#G", "#Y", "#B", "#W", "#R", "#U",
/// "#H") turned into the UI text's colour markup: each marker opens its
/// colour and closes the one before.
class TextExtention {
public:
    /// The marked-up form of `origin`; `text` is the text it is meant for.
    static std::string Fix(const Engine::Text* text, const std::string& origin);
    static bool IsColorSymbol(const std::string& symbol);
    /// The marker's colour, "#ffffff" for anything else.
    static std::string GetColorSymbol(const std::string& symbol);
};
