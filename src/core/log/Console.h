#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace Oru {

/// The platform console: plain lines at three levels, on stdout (information)
/// and stderr (warnings and errors). Lines may carry the rich-text tags
/// <color=#RRGGBB>, <b> and <i>: a terminal shows them as colours and styles,
/// anything else gets the text without them. Safe to call from any thread.
namespace Console {

enum class Level { Info, Warning, Error };

using Sink = std::function<void(Level level, std::string_view line)>;

void Info(std::string_view line);
void Warning(std::string_view line);
void Error(std::string_view line);
void Write(Level level, std::string_view line);

/// Replaces the output (tests capture lines this way); null restores the default.
void SetSink(Sink sink);

/// Console output on or off (on at start); the log file is not affected.
void SetEnabled(bool enabled);
bool Enabled();

/// The line with its rich-text tags turned into terminal escapes, or removed.
std::string Render(std::string_view line, bool terminal);

}  // namespace Console
}  // namespace Oru
