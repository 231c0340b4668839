#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/render/Texture.h"

namespace Engine {

/// Where a saved file lives.
enum class SaveLocation { File };
enum class SaveDirectory { DataFolder };

/// How one file of the save store is addressed: a plain file named `path`
/// inside the data folder.
struct SaveSettings {
    SaveLocation location = SaveLocation::File;
    SaveDirectory directory = SaveDirectory::DataFolder;
    std::string path;
};

/// The save store: typed values under text keys, each file one JSON object
/// in the data folder, and PNG images beside them. Every write replaces its
/// file safely at once; a file that cannot be parsed is set aside and reported
/// on first use and then starts empty. Calls that name no file use the default
/// file. Main thread only.
class SaveStore {
public:
    static constexpr const char* kStartDefaultFile = "SaveFile.kvs";

    static void SetDefaultFile(std::string file);
    static const std::string& DefaultFile();
    /// The full path of a file of the store.
    static std::string FullPath(const std::string& file);
    static std::string FullPath(const SaveSettings& settings) { return FullPath(settings.path); }
    static bool FileExists(const std::string& file);
    static bool FileExists(const SaveSettings& settings) { return FileExists(settings.path); }
    static bool KeyExists(const std::string& key);
    static bool KeyExists(const std::string& key, const std::string& file);

    static void SaveInt(const std::string& key, int value, const std::string& file = "");
    static void SaveFloat(const std::string& key, float value, const std::string& file = "");
    static void SaveBool(const std::string& key, bool value, const std::string& file = "");
    static void SaveString(const std::string& key, const std::string& value, const std::string& file = "");
    /// A structured value as JSON text (an object or an array); std::invalid_argument for anything else.
    static void SaveJson(const std::string& key, const std::string& json, const std::string& file = "");
    static int LoadInt(const std::string& key, int fallback = 0, const std::string& file = "");
    static float LoadFloat(const std::string& key, float fallback = 0, const std::string& file = "");
    static bool LoadBool(const std::string& key, bool fallback = false, const std::string& file = "");
    static std::string LoadString(const std::string& key, const std::string& fallback = "",
                                  const std::string& file = "");
    static std::optional<std::string> LoadJson(const std::string& key, const std::string& file = "");
    static void DeleteKey(const std::string& key, const std::string& file = "");
    static void DeleteFile(const std::string& file);

    /// Writes the picture as a PNG file; false for a failed write, whose text goes to `error`.
    static bool SaveImage(const Texture& image, const SaveSettings& settings, std::string* error = nullptr);
    /// The picture of a PNG file, or null when it is missing or not a PNG.
    static std::shared_ptr<Texture> LoadImage(const SaveSettings& settings);

    /// Forgets the files read so far; for a change of data folder.
    static void Forget();
};

}  // namespace Engine
