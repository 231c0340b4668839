/*
 * Reads the packaged word list on first use and searches player text for its entries. List words
 * and checked text both go through Fold, so the search itself is a plain comparison of code
 * points. The words sit in one static set, whose being empty is what makes Load read the resource
 * again.
 */
#include "core/filter/ForbiddenWords.h"

#include <algorithm>

#include <utf8proc.h>

#include "core/text/Utf8.h"
#include "engine/resources/Resources.h"

namespace Zel {
namespace {

constexpr char32_t kIdeographicComma = 0x3001;
constexpr std::u32string_view kCommentStart = U"--";
constexpr std::string_view kTextExtension = ".txt";

/// White space removed and every character upper-cased, so that comparing
/// two folded texts ordinally ignores case.
std::u32string Fold(std::u32string_view text) {
    std::u32string folded;
    folded.reserve(text.size());
    for (char32_t c : text) {
        if (!Oru::Utf8::IsWhiteSpace(c)) {
            folded.push_back(static_cast<char32_t>(utf8proc_toupper(static_cast<utf8proc_int32_t>(c))));
        }
    }
    return folded;
}

std::string ReadList() {
    std::string path(ForbiddenWords::kResourcePath);
    // The bare path is tried first, then the same path with ".txt"; only when both fail is the
    // list missing.
    if (auto text = Engine::Resources::ReadText(path)) {
        return *text;
    }
    auto text = Engine::Resources::ReadText(path + std::string(kTextExtension));
    if (!text) {
        throw Engine::ResourceError("the word list \"" + path + "\" is missing");
    }
    return *text;
}

}  // namespace

std::unordered_set<std::u32string> ForbiddenWords::s_words;
ForbiddenWords::TipShower ForbiddenWords::s_tipShower;

void ForbiddenWords::Load() {
    if (!s_words.empty()) {
        return;
    }
    std::u32string text = Oru::Utf8::Decode(ReadList());
    std::u32string_view rest(text);
    while (!rest.empty()) {
        std::size_t end = rest.find(U'\n');
        std::u32string_view line = rest.substr(0, end);
        // The last line may lack a line break; npos + 1 would wrap to 0, leave the rest unchanged
        // and loop forever.
        rest = end == std::u32string_view::npos ? std::u32string_view() : rest.substr(end + 1);
        if (!line.empty() && line.back() == U'\r') {
            line.remove_suffix(1);
        }
        // The mark is tested before folding, so "--" after a leading blank does not make a
        // comment.
        if (!line.empty() && !line.starts_with(kCommentStart)) {
            AddLine(line);
        }
    }
}

void ForbiddenWords::AddLine(std::u32string_view line) {
    for (;;) {
        std::size_t comma = line.find(kIdeographicComma);
        // An empty entry must never get in, since it would be found in every text and forbid them
        // all. Pieces left by a doubled or trailing comma end here.
        if (std::u32string folded = Fold(line.substr(0, comma)); !folded.empty()) {
            s_words.insert(std::move(folded));
        }
        if (comma == std::u32string_view::npos) {
            return;
        }
        line.remove_prefix(comma + 1);
    }
}

bool ForbiddenWords::isForbidden(std::string_view word) {
    // Comes before the test for an empty word, so a missing list throws even then.
    Load();
    if (word.empty()) {
        return false;
    }
    std::u32string folded = Fold(Oru::Utf8::Decode(word));
    // A listed word counts anywhere in the text, also across blanks: with "AB" listed, "xa by"
    // folds to "XABY" and is forbidden. Text of white space alone folds to nothing and passes.
    return std::any_of(s_words.begin(), s_words.end(), [&](const std::u32string& listed) {
        return folded.find(listed) != std::u32string::npos;
    });
}

std::string ForbiddenWords::CheckedName(const std::string& name, const std::string& nameWhileForbiden) {
    // Folding serves the check only; an accepted name is returned exactly as entered.
    if (!isForbidden(name)) {
        return name;
    }
    if (s_tipShower) {  // without the SDK-facing screens there is nowhere to show it
        s_tipShower(std::string(kForbiddenTip));
    }
    return nameWhileForbiden;
}

void ForbiddenWords::SetTipShower(TipShower shower) {
    s_tipShower = std::move(shower);
}

}  // namespace Zel
