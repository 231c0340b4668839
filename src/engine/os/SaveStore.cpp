/*
 * Stores typed values in ValueFiles, loaded on first use and kept by full path in one shared
 * Store. Loads read from memory, while Put and DeleteKey change memory and then write the file at
 * once. Images skip that cache and go straight through DataFile.
 */
#include "engine/os/SaveStore.h"

#include <filesystem>
#include <map>

#include "engine/base/Fault.h"
#include "engine/os/Application.h"
#include "engine/os/DataFile.h"
#include "engine/os/ValueFile.h"

namespace Engine {
namespace {

struct Store {
    std::string defaultFile = SaveStore::kStartDefaultFile;
    std::map<std::string, std::unique_ptr<ValueFile>> files;
};

Store& GetStore() {
    static Store store;
    return store;
}

// Finds or loads the file for a name, with an empty name standing for the default file. The full
// path is the map key, so the default file asked for by "" and by its own name is one ValueFile,
// not two copies overwriting each other.
ValueFile& FileOf(const std::string& file) {
    Store& store = GetStore();
    std::string path = SaveStore::FullPath(file.empty() ? store.defaultFile : file);
    auto& loaded = store.files[path];
    if (!loaded) {
        loaded = std::make_unique<ValueFile>(path);
    }
    return *loaded;
}

// Sets the value and rewrites the file. Malformed JSON throws from Set before anything is written.
// After a failed write the new value stays in memory, so loads still see it and the next good save
// of that file includes it.
void Put(const std::string& key, ValueFile::Entry value, const std::string& file) {
    ValueFile& values = FileOf(file);
    values.Set(key, std::move(value));
    std::string error;
    if (!values.Save(&error)) {
        Fault::Report("save store", "not saved: " + error);
    }
}

template <class T>
T Get(const std::string& key, const T& fallback, const std::string& file) {
    // The stored kind must match exactly: after SaveInt of 5, LoadFloat with fallback 1.5 answers
    // 1.5, not 5.
    const T* value = FileOf(file).FindAs<T>(key);
    return value ? *value : fallback;
}

}  // namespace

void SaveStore::SetDefaultFile(std::string file) {
    GetStore().defaultFile = std::move(file);
}

// The reference is to the store's own string, so its text changes with the next SetDefaultFile.
const std::string& SaveStore::DefaultFile() {
    return GetStore().defaultFile;
}

std::string SaveStore::FullPath(const std::string& file) {
    return Application::DataFolder() + "/" + file;
}

// Looks at the disk, not at the loaded files. The error code keeps a failed lookup from throwing;
// it answers false.
bool SaveStore::FileExists(const std::string& file) {
    std::error_code code;
    return std::filesystem::is_regular_file(FullPath(file), code);
}

bool SaveStore::KeyExists(const std::string& key) {
    return KeyExists(key, DefaultFile());
}

bool SaveStore::KeyExists(const std::string& key, const std::string& file) {
    return FileOf(file).Find(key) != nullptr;
}

void SaveStore::SaveInt(const std::string& key, int value, const std::string& file) {
    Put(key, value, file);
}

void SaveStore::SaveFloat(const std::string& key, float value, const std::string& file) {
    Put(key, value, file);
}

void SaveStore::SaveBool(const std::string& key, bool value, const std::string& file) {
    Put(key, value, file);
}

void SaveStore::SaveString(const std::string& key, const std::string& value, const std::string& file) {
    Put(key, value, file);
}

void SaveStore::SaveJson(const std::string& key, const std::string& json, const std::string& file) {
    Put(key, ValueFile::Json{json}, file);
}

int SaveStore::LoadInt(const std::string& key, int fallback, const std::string& file) {
    return Get(key, fallback, file);
}

float SaveStore::LoadFloat(const std::string& key, float fallback, const std::string& file) {
    return Get(key, fallback, file);
}

bool SaveStore::LoadBool(const std::string& key, bool fallback, const std::string& file) {
    return Get(key, fallback, file);
}

std::string SaveStore::LoadString(const std::string& key, const std::string& fallback,
                                  const std::string& file) {
    return Get(key, fallback, file);
}

std::optional<std::string> SaveStore::LoadJson(const std::string& key, const std::string& file) {
    const ValueFile::Json* json = FileOf(file).FindAs<ValueFile::Json>(key);
    return json ? std::optional(json->text) : std::nullopt;
}

void SaveStore::DeleteKey(const std::string& key, const std::string& file) {
    ValueFile& values = FileOf(file);
    // Erase tells whether the key was there, so an absent key costs no write.
    if (values.Erase(key)) {
        values.Save();
    }
}

void SaveStore::DeleteFile(const std::string& file) {
    std::string path = FullPath(file);
    // The loaded copy goes too; otherwise loads would still find the old values and the next save
    // would bring the file back.
    GetStore().files.erase(path);
    std::error_code code;
    std::filesystem::remove(path, code);
}

bool SaveStore::SaveImage(const Texture& image, const SaveSettings& settings, std::string* error) {
    // An empty path would address the data folder itself, so it is refused before encoding.
    if (settings.path.empty()) {
        return false;
    }
    Bytes png = image.ToPng();
    return DataFile::Write(FullPath(settings),
                           std::string_view(reinterpret_cast<const char*>(png.data()), png.size()), error);
}

std::shared_ptr<Texture> SaveStore::LoadImage(const SaveSettings& settings) {
    if (settings.path.empty()) {
        return nullptr;
    }
    auto bytes = DataFile::Read(FullPath(settings));
    if (!bytes) {
        return nullptr;
    }
    // Decoding failure arrives as ResourceError and becomes null, the same answer as a missing
    // file.
    try {
        return Texture::FromPng(Bytes(bytes->begin(), bytes->end()), settings.path);
    } catch (const ResourceError&) {
        return nullptr;
    }
}

// Later calls read from disk again. The default file name is kept, but a value whose write failed
// was just in memory and is lost.
void SaveStore::Forget() {
    GetStore().files.clear();
}

}  // namespace Engine
