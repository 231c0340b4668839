#pragma once

#include <string>

namespace Engine {

/// The player's preferences: ints, floats and texts by key, kept in
/// "preferences.json" in the data folder. Changes stay in memory until Save.
/// A value read as another kind than it was stored as answers the fallback.
/// Main thread only.
class Preferences {
public:
    static constexpr const char* kFileName = "preferences.json";

    static int GetInt(const std::string& key, int fallback = 0);
    static float GetFloat(const std::string& key, float fallback = 0);
    static std::string GetString(const std::string& key, const std::string& fallback = "");
    static void SetInt(const std::string& key, int value);
    static void SetFloat(const std::string& key, float value);
    static void SetString(const std::string& key, const std::string& value);
    static bool HasKey(const std::string& key);
    static void DeleteKey(const std::string& key);
    static void DeleteAll();
    /// Writes the preferences safely; false when the file could not be replaced.
    static bool Save();
    /// Forgets unsaved changes and reads the file of the current data folder.
    static void Reload();
    /// The full path of the file.
    static std::string FilePath();
};

}  // namespace Engine
