#pragma once

#include <map>
#include <string>
#include <vector>

#include "data/saves/PhotoCache.h"
#include "engine/scene/Component.h"
#include "engine/scene/Node.h"

/// What the book levels carry from one level to the next and across runs:
/// the level numbers, the finished book for the show, the recent custom and
/// printer-label texts with their images, and a photo cache. Created on first
/// access on the persistent root and never destroyed. Main thread only.
class SaveCtrl : public Engine::Component {
public:
    static constexpr const char* kSaveFile = "Folio.kvs";
    static constexpr const char* kCustomizeTextKey = "customizeText";
    static constexpr const char* kPrinterTexTextKey = "PrinterTexText";
    static constexpr const char* kPhotoExtension = ".png";
    static constexpr char kSeparator = '|';

    Engine::Ref<Engine::Node> bookPrefab;
    int selectPageLevel = 0;
    int selectKnifeLevel = 0;
    int selectHoleLevel = 0;
    int selectCoverLevel = 0;
    int curLevel = 0;
    std::map<std::string, Oru::Texture> printerTexDic;
    int customizeTextMaxNum = 5;

    static SaveCtrl& Instance();
    static void Describe(Engine::TypeBuilder<SaveCtrl>& type);

    void Init();
    void AddCustomizeText(const std::string& txt);
    std::vector<std::string> GetCustomizeTextList() const;
    void AddPrinterTexText(const std::string& txt);
    std::vector<std::string> GetPrinterTexTextList() const;
    void AddPrinterTexture(const std::string& str, const Oru::Texture& tex);
    /// `path` without extension: ".png" is appended.
    Oru::Texture LoadPhoto(const std::string& path);
    /// `path` is the full file name.
    void SavePhoto(const Oru::Texture& photo, const std::string& path);
    void UnloadPhoto(const std::string& path);

private:
    void Awake() override;
    void OnDestroy() override;
    /// Puts `txt` in front of a stored list, dropping the oldest entry of a full one.
    std::string Prepend(const std::string& stored, const std::string& txt) const;

    std::string m_customizeText;
    std::string m_printerTexText;
    Oru::PhotoCache m_photos;
};
