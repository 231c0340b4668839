#pragma once

#include <optional>
#include <string>

#include "engine/resources/Resources.h"

namespace Oru {

/// The packaged resources addressed as the game's code names them: a
/// resource path without its file extension ("Settings/level" for the file
/// "Settings/level.json").
namespace PackagedResources {

/// The extensions a text resource may carry, tried in this order after the bare path.
inline constexpr const char* kTextExtensions[] = {".json", ".txt", ".bytes", ".xml", ".csv"};

/// The file path of a text resource, or nothing.
std::optional<std::string> FindText(const std::string& resourcePath);
std::optional<Engine::Bytes> ReadBytes(const std::string& resourcePath);
std::optional<std::string> ReadText(const std::string& resourcePath);

}  // namespace PackagedResources
}  // namespace Oru
