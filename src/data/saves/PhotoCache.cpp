/*
 * Answers photo requests from memory first and from the save store otherwise, using the file name
 * as key for both. The one photoSetting is reused, its path rewritten before each load or save.
 */
#include "data/saves/PhotoCache.h"

#include "engine/base/Fault.h"

namespace Oru {

Texture PhotoCache::Load(const std::string& fileName) {
    if (auto cached = m_photos.find(fileName); cached != m_photos.end()) {
        return cached->second;
    }
    photoSetting.path = fileName;
    Texture photo = Engine::SaveStore::LoadImage(photoSetting);
    if (photo) {
        m_photos[fileName] = photo;
    }
    return photo;
}

void PhotoCache::Save(const Texture& photo, const std::string& fileName) {
    if (!photo || fileName.empty()) {
        return;
    }
    // Replacing the entry drops the old image; its last holder frees it.
    m_photos[fileName] = photo;
    photoSetting.path = fileName;
    if (std::string error; !Engine::SaveStore::SaveImage(*photo, photoSetting, &error)) {
        // The photo stays cached after a failed write, so Load keeps returning it until it is
        // unloaded.
        Engine::Fault::Report("photos", "not saved: " + error);
    }
}

void PhotoCache::Unload(const std::string& fileName) {
    m_photos.erase(fileName);
}

}  // namespace Oru
