#pragma once

#include <string>
#include <vector>

namespace Engine {
template <class T>
class TypeBuilder;
}

/// Writes distinct lines (the names of loaded resources, say) to a file while
/// recording is on, to inspect what a run loaded. Main thread only.
class ResLoadRecorder {
public:
    static inline bool s_recorde = false;
    static inline std::vector<std::string> s_curCtxs;

    static void SetRecordToggle(bool value) { s_recorde = value; }
    /// Appends the line unless it was written before in this process; makes the file when missing.
    /// Throws std::ios_base::failure when the file cannot be written.
    static void AppendLineToFile(const std::string& path, const std::string& ctx);
    /// Empties the file while recording; the lines already written stay remembered.
    static void ClearFileCtx(const std::string& path);

    /// Scripts reach the recorder with paths inside the player's data folder
    /// only (relative ones, without ".."), as they reach no other files.
    static void Describe(Engine::TypeBuilder<ResLoadRecorder>& type);
};
