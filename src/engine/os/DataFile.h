#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace Engine {

/// Files that hold the player's data: they are written beside their target,
/// synced and renamed over it, so a crash leaves either the old or the new
/// file, never half of one. A file that cannot be parsed is set aside under
/// another name and reported, and the next write starts a fresh one.
namespace DataFile {

/// The whole file, or nothing when it does not exist or cannot be read.
std::optional<std::string> Read(const std::string& path);
/// Replaces `path` with `bytes` safely, making missing folders. On failure the
/// old file is untouched, the text of the failure goes to `error` and the
/// result is false.
bool Write(const std::string& path, std::string_view bytes, std::string* error = nullptr);
/// Called after every failed Write with the failure's errno, on the thread
/// that wrote: the game tells the player through it. One at a time; null
/// stops it.
using FailureListener = void (*)(int errorNumber);
void SetFailureListener(FailureListener listener);
/// Renames an unparsable file to `path` + ".unreadable" (+ "-N" when that is
/// taken), reports it as a fault with `why`, and answers the new name ("" when
/// the rename failed).
std::string SetAside(const std::string& path, std::string_view why);

}  // namespace DataFile
}  // namespace Engine
