#pragma once

#include <map>
#include <memory>
#include <string>

#include "data/saves/PhotoCache.h"

namespace Engine {
template <class T>
class TypeBuilder;
}

/// The photo record of one finished level.
struct SaveLevelItem {
    int id = 0;
    std::string photoPath;  ///< file name in the data folder

    static void Describe(Engine::TypeBuilder<SaveLevelItem>& type);
};

/// The per-level photo records, kept in the save file "Folio.kvs" under
/// "LevelItems", with the photos as PNG files beside it. Main thread only.
class SaveLevel {
public:
    static constexpr const char* kItemsKey = "LevelItems";
    static constexpr const char* kPhotoName = "LevelPhoto_{}.png";

    std::map<int, std::shared_ptr<SaveLevelItem>> items;  ///< GetLevelItem hands out these records

    static SaveLevel& Instance();

    /// Replaces the records with the stored ones, when there are any.
    void LoadItems();
    /// The level's stored record itself (edits to it are the record's), or null.
    std::shared_ptr<SaveLevelItem> GetLevelItem(int id) const;
    /// Makes or keeps the level's record, stores every record (the stored
    /// ones are read first, so none is lost), then the photo.
    void Save(int id, const Oru::Texture& photo);
    void SaveItems();
    /// `path` is the full file name.
    Oru::Texture LoadPhoto(const std::string& path) { return m_photos.Load(path); }
    void SavePhoto(const Oru::Texture& photo, const std::string& path) { m_photos.Save(photo, path); }
    void UnloadPhoto(const std::string& path) { m_photos.Unload(path); }
    /// Shares the stored photo `file`: framed by the active ShareCamera of the
    /// loaded scenes with its texts when there is one, else the file itself.
    void SharePhoto(const std::string& file);

    /// Forgets the records read or made, as at a new start of the game; the
    /// cached photos stay.
    void Forget();

    /// The operations the scripts reach, on the one instance.
    static void Describe(Engine::TypeBuilder<SaveLevel>& type);

private:
    SaveLevel();
    void Init();

    bool m_loaded = false;
    Oru::PhotoCache m_photos;
};
