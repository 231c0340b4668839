/*
 * Makes the data layer known to the engine: config rows first, then each class under the name
 * given here. After that it installs the reader that supplies scene text, starts the save failure
 * watch and adds a loader for TextAsset.
 */
#include "data/DataTypes.h"

#include "data/assets/AssetBundleManager.h"
#include "data/assets/Bundle.h"
#include "data/assets/ResLoadRecorder.h"
#include "data/assets/ShaderMgr.h"
#include "data/assets/TextAsset.h"
#include "data/files/PathHelper.h"
#include "data/saves/SaveCtrl.h"
#include "data/saves/SaveFailureNotice.h"
#include "data/saves/SaveLevel.h"
#include "data/saves/ScreenshotSave.h"
#include "data/saves/ShareCamera.h"
#include "data/tables/ConfigTables.h"
#include "data/tables/IConfig.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/scene/Scene.h"

namespace Oru {

void RegisterDataTypes() {
    RegisterConfigRows();
    Engine::Types::Register<SaveCtrl>("SaveCtrl");
    Engine::Types::Register<AssetBundleManager>("Oru.AssetBundleManager");
    Engine::Types::Register<Asset>("Oru.Asset");
    Engine::Types::Register<PathHelper>("Oru.PathHelper");
    Engine::Types::Register<ShaderMgr>("Oru.ShaderMgr");
    Engine::Types::Register<ResLoadRecorder>("ResLoadRecorder");
    Engine::Types::Register<ShareCamera>("ShareCamera");
    Engine::Types::Register<SaveLevelItem>("SaveLevelItem");
    Engine::Types::Register<SaveLevel>("SaveLevel");
    Engine::Types::Register<ScreenshotSave>("ScreenshotSave");
    Engine::Types::Register<IConfig>("IConfig");
    Engine::SceneManager::SetSceneSource(ReadSceneText);
    SaveFailureNotice::Watch();
    // Serves requests for TextAsset made through Engine::Resources. LoadPackagedResource builds
    // its TextAsset itself and does not come through here. The bytes are stored just as Require
    // returns them, without any decoding.
    Engine::Resources::RegisterLoader<TextAsset>([](std::string_view path) {
        auto text = std::make_shared<TextAsset>();
        text->bytes = Engine::Resources::Require(path);
        return text;
    });
}

}  // namespace Oru
