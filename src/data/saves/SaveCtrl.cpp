/*
 * Holds the recent texts as single separator-joined strings that mirror what the preferences
 * store. Init reads both strings and then loads an image for each printer text; every later
 * addition rebuilds its string through Prepend and stores it at once, while the lists handed out
 * are split afresh on each call. Photo calls pass through to the photo cache, and the level
 * numbers are plain fields that nothing here stores.
 */
#include "data/saves/SaveCtrl.h"

#include "core/lifetime/SingletonSceneNode.h"
#include "engine/os/Preferences.h"
#include "engine/reflect/TypeBuilder.h"

namespace {

SaveCtrl* g_instance = nullptr;

std::vector<std::string> Split(const std::string& stored) {
    std::vector<std::string> entries;
    // Without this check an empty string would yield one empty entry instead of none. "a|b|c"
    // yields three entries, the last taken after the loop.
    if (stored.empty()) {
        return entries;
    }
    std::size_t start = 0;
    for (std::size_t bar; (bar = stored.find(SaveCtrl::kSeparator, start)) != std::string::npos;
         start = bar + 1) {
        entries.push_back(stored.substr(start, bar - start));
    }
    entries.push_back(stored.substr(start));
    return entries;
}

void Store(const char* key, const std::string& text) {
    Engine::Preferences::SetString(key, text);
    Engine::Preferences::Save();
}

}  // namespace

SaveCtrl& SaveCtrl::Instance() {
    if (!g_instance) {
        // The new component registers itself in Awake, which has to have run by the time the
        // pointer is dereferenced below.
        Oru::SingletonSceneNode::GetPersistentObject()->AddComponent<SaveCtrl>();
    }
    return *g_instance;
}

void SaveCtrl::Awake() {
    if (!g_instance) {
        g_instance = this;
        Init();
    }
}

void SaveCtrl::OnDestroy() {
    // A second component that never became the instance must not clear the pointer to the first.
    if (g_instance == this) {
        g_instance = nullptr;
    }
}

void SaveCtrl::Init() {
    Engine::SaveStore::SetDefaultFile(kSaveFile);
    m_photos.photoSetting = Engine::SaveSettings{};
    m_customizeText = Engine::Preferences::GetString(kCustomizeTextKey, "");
    m_printerTexText = Engine::Preferences::GetString(kPrinterTexTextKey, "");
    // Needs the printer texts and the photo setting from the lines above. A text whose image is
    // missing still gets an entry, holding null.
    for (const std::string& key : GetPrinterTexTextList()) {
        printerTexDic[key] = LoadPhoto(key);
    }
}

std::string SaveCtrl::Prepend(const std::string& stored, const std::string& txt) const {
    if (stored.empty()) {
        return txt;
    }
    std::vector<std::string> entries = Split(stored);
    if (static_cast<int>(entries.size()) < customizeTextMaxNum) {
        return txt + kSeparator + stored;
    }
    std::string text = txt;
    // Leaves out the last entry, which is the oldest. With a maximum of 5, adding "f" to
    // "a|b|c|d|e" gives "f|a|b|c|d", whereas "a|b" simply becomes "f|a|b".
    for (std::size_t i = 0; i + 1 < entries.size(); ++i) {
        text += kSeparator + entries[i];
    }
    return text;
}

void SaveCtrl::AddCustomizeText(const std::string& txt) {
    m_customizeText = Prepend(m_customizeText, txt);
    Store(kCustomizeTextKey, m_customizeText);
}

std::vector<std::string> SaveCtrl::GetCustomizeTextList() const {
    return Split(m_customizeText);
}

void SaveCtrl::AddPrinterTexText(const std::string& txt) {
    m_printerTexText = Prepend(m_printerTexText, txt);
    Store(kPrinterTexTextKey, m_printerTexText);
}

std::vector<std::string> SaveCtrl::GetPrinterTexTextList() const {
    return Split(m_printerTexText);
}

void SaveCtrl::AddPrinterTexture(const std::string& str, const Oru::Texture& tex) {
    printerTexDic[str] = tex;
    AddPrinterTexText(str);
}

Oru::Texture SaveCtrl::LoadPhoto(const std::string& path) {
    return m_photos.Load(path + kPhotoExtension);
}

void SaveCtrl::SavePhoto(const Oru::Texture& photo, const std::string& path) {
    m_photos.Save(photo, path);
}

void SaveCtrl::UnloadPhoto(const std::string& path) {
    // Takes the full file name, as SavePhoto does: what LoadPhoto("x") cached is dropped with
    // "x.png".
    m_photos.Unload(path);
}

void SaveCtrl::Describe(Engine::TypeBuilder<SaveCtrl>& type) {
    type.Base<Engine::Component>()
        .Field("bookPrefab", &SaveCtrl::bookPrefab)
        .Field("selectPageLevel", &SaveCtrl::selectPageLevel)
        .Field("selectKnifeLevel", &SaveCtrl::selectKnifeLevel)
        .Field("selectHoleLevel", &SaveCtrl::selectHoleLevel)
        .Field("selectCoverLevel", &SaveCtrl::selectCoverLevel)
        .Field("curLevel", &SaveCtrl::curLevel)
        .Field("customizeTextMaxNum", &SaveCtrl::customizeTextMaxNum)
        .Static(
            "Instance", +[] { return &Instance(); })
        .Method("GetCustomizeTextList", &SaveCtrl::GetCustomizeTextList)
        .Method("GetPrinterTexTextList", &SaveCtrl::GetPrinterTexTextList)
        .Method("AddCustomizeText", &SaveCtrl::AddCustomizeText)
        .Method("AddPrinterTexText", &SaveCtrl::AddPrinterTexText)
        .Static(
            "Instance", +[] { return &SaveCtrl::Instance(); });
}
