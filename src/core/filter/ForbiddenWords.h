#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <unordered_set>

namespace Zel {

/// Tells whether player-entered text holds a word of the packaged list
/// "ForbiddenWords", and replaces such a text with a short tip to the player.
///
/// List format, line by line: empty lines and lines starting with "--" are
/// skipped; any other line holds words separated by the ideographic comma
/// (U+3001). White space inside a word is dropped. Main thread only.
class ForbiddenWords {
public:
    static constexpr std::string_view kResourcePath = "ForbiddenWords";
    static constexpr std::string_view kForbiddenTip = "敏感词无法输入!";

    using TipShower = std::function<void(const std::string& tips)>;

    /// Fills the list when it is empty. Throws Engine::ResourceError when the
    /// resource is missing; a list without words is read again next time.
    static void Load();
    /// Whether any listed word occurs in `word`, white space removed, ignoring case.
    static bool isForbidden(std::string_view word);
    /// `nameWhileForbiden` with the tip shown when `name` is forbidden; `name` otherwise.
    static std::string CheckedName(const std::string& name, const std::string& nameWhileForbiden);

    /// Where the tip goes. Start-up points it at the SDK-facing UI, which lives
    /// in a higher layer; without it no tip is shown.
    static void SetTipShower(TipShower shower);
    /// The words as the filter compares them (case folded); for tests and tools.
    static const std::unordered_set<std::u32string>& Words() { return s_words; }
    /// Forgets the list, so that the next check reads it again.
    static void Clear() { s_words.clear(); }

private:
    static void AddLine(std::u32string_view line);

    static std::unordered_set<std::u32string> s_words;
    static TipShower s_tipShower;
};

}  // namespace Zel
