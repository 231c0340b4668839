#include "script/host/DataBindings.h"

#include <map>
#include <memory>
#include <sstream>
#include <string>

#include "core/log/Log.h"
#include "data/assets/AssetBundleManager.h"
#include "data/assets/LoadingManager.h"
#include "data/assets/TextAsset.h"
#include "data/files/PathHelper.h"
#include "data/saves/SaveCtrl.h"
#include "data/saves/ShareSheet.h"
#include "data/tables/DataReader.h"
#include "data/tables/DataSqlite.h"
#include "data/tables/I18nConfig.h"
#include "engine/base/Delegate.h"
#include "engine/os/Preferences.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/resources/Resources.h"

namespace Script {
namespace {

/// The packaged text table: a KEX file with one column per language.
constexpr const char* kTextTablePath = "Config/texts.kex";

/// Scripts reach these through statics only.
struct Texts {};
struct SceneLoading {};
struct Sharing {};

const I18nConfig* TextTable() {
    static std::shared_ptr<I18nConfig> table = [] {
        auto asset = Engine::Resources::Load<Oru::TextAsset>(kTextTablePath);
        if (!asset) {
            Log::Error(std::string("no text table at ") + kTextTablePath);
            return std::shared_ptr<I18nConfig>();
        }
        std::istringstream stream(std::string(asset->bytes.begin(), asset->bytes.end()));
        DataReader reader(stream);
        if (!reader.ReadHeader()) {
            Log::Error(std::string("the text table is not a KEX table: ") + kTextTablePath);
            return std::shared_ptr<I18nConfig>();
        }
        return I18nConfig::Deserialize(reader);
    }();
    return table.get();
}

bool ShowsChinese() {
    return Oru::I18nHelper::s_curLang == Oru::EnumI18nType::kZh_cn;
}

std::string Language() {
    return ShowsChinese() ? "zh" : "en";
}

/// The group under which the asset map lists the scenes.
constexpr const char* kSceneGroup = "scenes";

/// Whether the scene ships in a bundle (else it is one of the packaged scenes).
bool IsBundledScene(const std::string& name) {
    return Oru::Assets::manifest.ContainsAsset(Oru::AssetBundleManager::GetResPath(kSceneGroup, name));
}

/// A scene through the release pass, with the displayed percentage: from its bundle when one
/// holds it, else from the packaged scenes. `done` gets the name, or "" when it did not load.
void LoadScene(const std::string& name, const Engine::Delegate<void(float)>& progress,
               const Engine::Delegate<void(std::string)>& done) {
    Oru::LoadingManager::Instance().LoadSceneByName(
        kSceneGroup, name, [progress](float percent) { progress(percent); },
        [done](const std::string& loaded) { done(loaded); }, !IsBundledScene(name),
        [done](const std::string&) { done(""); });
}

/// A scene laid over the current one; `done` gets its name once it is in (never when it failed).
void LoadSceneAdditive(const std::string& name, const Engine::Delegate<void(std::string)>& done) {
    auto complete = [done](const std::string& loaded) { done(loaded); };
    if (IsBundledScene(name)) {
        Oru::LoadingManager::Instance().LoadSceneAddtive(kSceneGroup, name, nullptr, complete);
    } else {
        Oru::LoadingManager::Instance().LoadFixedSceneAddtive(name, nullptr, complete);
    }
}

/// Opens the bundles (the platform bundle's manifest and the text manifest) over the coming
/// frames and makes the asset registry's node; `done` runs once they can serve content, or,
/// said as an error, once they cannot start (the game goes on and reports what it cannot load).
void StartBundles(const Engine::Delegate<void()>& done) {
    Oru::Assets::InitializeAsync([done] { done(); },
                                 [done](const std::string& why) {
                                     Log::Error("the bundles cannot start", why);
                                     done();
                                 });
}

/// Where the desktop's share sheet puts what the player shares.
std::string SharedFolder() {
    return Oru::PathHelper::DataPath() + Oru::ShareSheet::kSharedFolder;
}

/// Opens the configuration database where the path search finds it first
/// (an updated copy before the packaged one), unless it is open; whether it is.
bool OpenConfigDatabase() {
    if (!Oru::DataSqlite::DB) {
        std::string path = Oru::PathHelper::FullPathForFileName(Oru::DataSqlite::kPackagedCopy).FullPath;
        if (path.empty()) {
            Log::Error("no configuration database", Oru::DataSqlite::kPackagedCopy);
            return false;
        }
        try {
            Oru::DataSqlite::Init(path);
        } catch (const std::exception& failure) {
            Log::Error("the configuration database cannot be opened", failure.what());
        }
    }
    return static_cast<bool>(Oru::DataSqlite::DB);
}

SaveCtrl* SaveCtrlInstance() {
    return &SaveCtrl::Instance();
}

void DescribePreferences(Engine::TypeInfo& info) {
    using Engine::Preferences;
    Engine::TypeBuilder<Preferences>(info)
        .Static(
            "GetInt",
            +[](const std::string& key, int fallback) { return Preferences::GetInt(key, fallback); })
        .Static(
            "SetInt", +[](const std::string& key, int value) { Preferences::SetInt(key, value); })
        .Static(
            "GetString", +[](const std::string& key,
                             const std::string& fallback) { return Preferences::GetString(key, fallback); })
        .Static(
            "SetString",
            +[](const std::string& key, const std::string& value) { Preferences::SetString(key, value); })
        .Static(
            "HasKey", +[](const std::string& key) { return Preferences::HasKey(key); })
        .Static(
            "Save", +[] { return Preferences::Save(); });
}

}  // namespace

std::string GameText(std::string key) {
    const I18nConfig* table = TextTable();
    auto row = table ? table->GetI18nByID(key, std::make_shared<I18nDefine>()) : nullptr;
    if (!row || row->key.empty()) {
        return key;
    }
    if (ShowsChinese() && !row->zh_ch.empty()) {
        return row->zh_ch;
    }
    return row->en.empty() ? key : row->en;
}

void DescribeDataForScripts() {
    Engine::TypeInfo& preferences = Engine::Types::Declare("Preferences", typeid(Engine::Preferences));
    if (preferences.methods.empty()) {
        DescribePreferences(preferences);
    }
    Engine::TypeInfo& texts = Engine::Types::Declare("Texts", typeid(Texts));
    if (texts.methods.empty()) {
        Engine::TypeBuilder<Texts>(texts).Static("Get", &GameText).Static("Language", &Language);
    }
    Engine::TypeInfo& loading = Engine::Types::Declare("LoadingManager", typeid(SceneLoading));
    if (loading.methods.empty()) {
        Engine::TypeBuilder<SceneLoading>(loading)
            .Static("LoadScene", &LoadScene)
            .Static("LoadSceneAdditive", &LoadSceneAdditive)
            .Static("StartBundles", &StartBundles);
    }
    Engine::TypeInfo& sharing = Engine::Types::Declare("ShareSheet", typeid(Sharing));
    if (sharing.methods.empty()) {
        Engine::TypeBuilder<Sharing>(sharing).Static("Folder", &SharedFolder);
    }
    Engine::TypeInfo& database = Engine::Types::Declare("DataSqlite", typeid(Oru::DataSqlite));
    if (!database.FindMethod("Open")) {
        Engine::TypeBuilder<Oru::DataSqlite>(database).Static("Open", &OpenConfigDatabase);
    }
    Engine::TypeInfo& save = Engine::Types::Declare("SaveCtrl", typeid(SaveCtrl));
    if (!save.FindMethod("Instance")) {
        Engine::TypeBuilder<SaveCtrl>(save).Static("Instance", &SaveCtrlInstance);
    }
}

}  // namespace Script
