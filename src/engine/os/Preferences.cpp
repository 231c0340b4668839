/*
 * Keeps one ValueFile in memory for the player's preferences. Getters, setters and Save reach it
 * through File(), which loads it on first use, so a setter changes memory and Save writes the
 * whole set out.
 */
#include "engine/os/Preferences.h"

#include <memory>

#include "engine/base/Fault.h"
#include "engine/os/Application.h"
#include "engine/os/ValueFile.h"

namespace Engine {
namespace {

// Holds the loaded file; null before first use and after Reload, which makes the next File() call
// read the disk.
std::unique_ptr<ValueFile>& Loaded() {
    static std::unique_ptr<ValueFile> file;
    return file;
}

ValueFile& File() {
    auto& file = Loaded();
    // The path is compared on each call, so a changed data folder loads that folder's file and
    // drops changes not yet saved to the old one.
    if (!file || file->Path() != Preferences::FilePath()) {
        file = std::make_unique<ValueFile>(Preferences::FilePath());
    }
    return *file;
}

template <class T>
T Get(const std::string& key, const T& fallback) {
    // The pointer leads into the file's own entries, so the value is copied out before a later
    // change can move it.
    const T* value = File().FindAs<T>(key);
    return value ? *value : fallback;
}

}  // namespace

std::string Preferences::FilePath() {
    return Application::DataFolder() + "/" + kFileName;
}

int Preferences::GetInt(const std::string& key, int fallback) {
    return Get(key, fallback);
}

float Preferences::GetFloat(const std::string& key, float fallback) {
    return Get(key, fallback);
}

std::string Preferences::GetString(const std::string& key, const std::string& fallback) {
    return Get(key, fallback);
}

void Preferences::SetInt(const std::string& key, int value) {
    File().Set(key, value);
}

void Preferences::SetFloat(const std::string& key, float value) {
    File().Set(key, value);
}

void Preferences::SetString(const std::string& key, const std::string& value) {
    File().Set(key, value);
}

bool Preferences::HasKey(const std::string& key) {
    return File().Find(key) != nullptr;
}

void Preferences::DeleteKey(const std::string& key) {
    File().Erase(key);
}

void Preferences::DeleteAll() {
    File().Clear();
}

bool Preferences::Save() {
    std::string error;
    if (!File().Save(&error)) {
        Fault::Report("preferences", "not saved: " + error);
        return false;
    }
    return true;
}

void Preferences::Reload() {
    Loaded().reset();
}

}  // namespace Engine
