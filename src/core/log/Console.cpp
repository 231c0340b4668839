/*
 * Writes console lines to a replaceable sink or, without one, to stdout and stderr. Info, Warning
 * and Error go through Write, which holds one lock across the enabled check and the output, so
 * lines from different threads do not mix. The default path drops a final line break, renders the
 * rich-text tags for the stream at hand and adds its own break; a sink gets the line as it came.
 */
#include "core/log/Console.h"

#include <cctype>
#include <cstdio>
#include <mutex>
#include <string>

#include <fmt/format.h>
#include <unistd.h>

namespace Oru::Console {
namespace {

struct State {
    std::mutex lock;
    Sink sink;
    bool enabled = true;
};

State& GetState() {
    static State state;
    return state;
}

constexpr std::string_view kColorOpen = "<color=#";
constexpr std::size_t kColorTagLength = kColorOpen.size() + 7;  // six digits and '>'

struct Tag {
    std::string_view text;
    std::string_view escape;
};

// Each closing escape resets just its own attribute (39 colour, 22 weight, 23 slant), so closing
// bold inside a colour leaves the colour on.
constexpr Tag kTags[] = {
    {"</color>", "\x1b[39m"}, {"<b>", "\x1b[1m"},   {"</b>", "\x1b[22m"},
    {"<i>", "\x1b[3m"},       {"</i>", "\x1b[23m"},
};

bool IsColorTag(std::string_view rest) {
    // The length test comes first, so the index of the closing bracket stays inside the view.
    if (rest.size() < kColorTagLength || !rest.starts_with(kColorOpen) || rest[kColorTagLength - 1] != '>') {
        return false;
    }
    for (std::size_t i = kColorOpen.size(); i < kColorTagLength - 1; ++i) {
        // The cast matters: isxdigit is undefined for a negative char, which a UTF-8 byte can be.
        if (!std::isxdigit(static_cast<unsigned char>(rest[i]))) {
            return false;
        }
    }
    return true;
}

// Lines may end in a line break, also just inside their closing tags; the
// console adds its own.
std::string WithoutFinalBreak(std::string_view line) {
    std::size_t end = line.size();
    // Moves `end` back over a run of closing tags in any order, so `end - 1` can find a break
    // before them; the tags stay in the text.
    for (bool more = true; more;) {
        more = false;
        for (std::string_view closing : {"</i>", "</b>", "</color>"}) {
            if (line.substr(0, end).ends_with(closing)) {
                end -= closing.size();
                more = true;
            }
        }
    }
    std::string text(line);
    if (end > 0 && line[end - 1] == '\n') {
        text.erase(end - 1, 1);
    }
    return text;
}

void WriteDefault(Level level, std::string_view line) {
    FILE* out = level == Level::Info ? stdout : stderr;
    // Asked per stream, so a redirected stderr gets plain text while stdout may still show
    // colours.
    std::string text = Render(WithoutFinalBreak(line), isatty(fileno(out)) != 0);
    text.push_back('\n');
    std::fwrite(text.data(), 1, text.size(), out);
    std::fflush(out);
}

}  // namespace

std::string Render(std::string_view line, bool terminal) {
    std::string out;
    out.reserve(line.size());
    std::size_t i = 0;
    while (i < line.size()) {
        std::string_view rest = line.substr(i);
        if (IsColorTag(rest)) {
            if (terminal) {
                // IsColorTag has checked all six digits, so stoul cannot throw. D206FF gives
                // 210;6;255.
                unsigned rgb = std::stoul(std::string(rest.substr(kColorOpen.size(), 6)), nullptr, 16);
                out += fmt::format("\x1b[38;2;{};{};{}m", rgb >> 16, (rgb >> 8) & 0xFF, rgb & 0xFF);
            }
            i += kColorTagLength;
            continue;
        }
        bool matched = false;
        for (const Tag& tag : kTags) {
            if (rest.starts_with(tag.text)) {
                if (terminal) {
                    out += tag.escape;
                }
                i += tag.text.size();
                matched = true;
                break;
            }
        }
        if (!matched) {
            out.push_back(line[i++]);
        }
    }
    return out;
}

void Write(Level level, std::string_view line) {
    State& state = GetState();
    std::lock_guard guard(state.lock);
    if (!state.enabled) {
        return;
    }
    if (state.sink) {
        // The sink runs under the lock, which is not recursive, so it must not call Write,
        // SetSink, SetEnabled or Enabled.
        state.sink(level, line);
    } else {
        WriteDefault(level, line);
    }
}

void Info(std::string_view line) {
    Write(Level::Info, line);
}

void Warning(std::string_view line) {
    Write(Level::Warning, line);
}

void Error(std::string_view line) {
    Write(Level::Error, line);
}

void SetSink(Sink sink) {
    State& state = GetState();
    std::lock_guard guard(state.lock);
    state.sink = std::move(sink);
}

void SetEnabled(bool enabled) {
    State& state = GetState();
    std::lock_guard guard(state.lock);
    state.enabled = enabled;
}

bool Enabled() {
    State& state = GetState();
    std::lock_guard guard(state.lock);
    return state.enabled;
}

}  // namespace Oru::Console
