#pragma once

#include <map>
#include <memory>
#include <string>

#include "engine/os/SaveStore.h"
#include "engine/render/Texture.h"

namespace Oru {

using Texture = std::shared_ptr<Engine::Texture>;

/// Photos kept as PNG files in the data folder, cached by file name. A
/// missing file is answered with null and not remembered. Main thread only.
class PhotoCache {
public:
    /// Image files are plain files in the data folder; the name is set per call.
    Engine::SaveSettings photoSetting;

    Texture Load(const std::string& fileName);
    /// Caches `photo` under the name (dropping another cached image of that
    /// name) and writes it; nothing for a null photo or an empty name.
    void Save(const Texture& photo, const std::string& fileName);
    void Unload(const std::string& fileName);
    bool IsCached(const std::string& fileName) const { return m_photos.count(fileName) > 0; }

private:
    std::map<std::string, Texture> m_photos;
};

}  // namespace Oru
