/*
 * Keeps one current script app and passes the host's script calls on to it. EnterScripts makes an
 * app, loads the module into it and calls the entry method; the forwarding calls then reach
 * whichever app is current at that moment. They share mApp, which is empty before Initialize and
 * again after Reload, and in those spans they return null, nullopt or an empty value.
 */
#include "script/host/HotfixManager.h"

#include <fmt/format.h>

#include "core/log/Log.h"

namespace Script {

// Each forwarding call holds the app it calls: a script may reload the host,
// dropping the current app, while the app is running it.

HotfixManager& HotfixManager::Instance() {
    Engine::Object::LiveCount();  // makes the object table first, so that it outlives the host's domains
    // Statics are destroyed in the reverse order of their construction, so this line has to stay
    // below the one that makes the table.
    static HotfixManager instance;
    return instance;
}

void HotfixManager::Initialize() {
    // The mode is only reported here: IsHotfixDebugMode() is a constant false, so the text ends in
    // "False" and does not affect which app is made.
    Log::Info(fmt::format("热更新模式切换 Toos/Scriptvm/Reflect OR SCVM: {0}",
                          IsHotfixDebugMode() ? "True" : "False"));
    mApp = std::make_shared<HotfixApp_SCVM>();
}

void HotfixManager::Load(const std::string& rABPath, const std::string& rHotfixModuleName) {
    if (std::shared_ptr<HotfixApp> app = mApp) {
        app->Load(rABPath, rHotfixModuleName);
    }
}

void HotfixManager::InitApp(const std::optional<Engine::Bytes>& rDLLBytes,
                            const std::optional<Engine::Bytes>& rPDBBytes) {
    if (std::shared_ptr<HotfixApp> app = mApp) {
        app->InitApp(rDLLBytes, rPDBBytes);
    }
}

void HotfixManager::InitApp(const std::string& rDLLPath, const std::string& rPDBPath) {
    if (std::shared_ptr<HotfixApp> app = mApp) {
        app->InitApp(rDLLPath, rPDBPath);
    }
}

std::shared_ptr<HotfixObject> HotfixManager::Instantiate(const std::string& rTypeName,
                                                         std::span<const Engine::Value> rArgs) {
    std::shared_ptr<HotfixApp> app = mApp;
    return app ? app->Instantiate(rTypeName, rArgs) : nullptr;
}

Engine::Value HotfixManager::Invoke(const std::shared_ptr<HotfixObject>& rHotfixObj,
                                    const std::string& rMethodName, std::span<const Engine::Value> rArgs) {
    std::shared_ptr<HotfixApp> app = mApp;
    return app ? app->Invoke(rHotfixObj, rMethodName, rArgs) : Engine::Value();
}

Engine::Value HotfixManager::InvokeParent(const std::shared_ptr<HotfixObject>& rHotfixObj,
                                          const std::string& rParentType, const std::string& rMethodName,
                                          std::span<const Engine::Value> rArgs) {
    std::shared_ptr<HotfixApp> app = mApp;
    return app ? app->InvokeParent(rHotfixObj, rParentType, rMethodName, rArgs) : Engine::Value();
}

Engine::Value HotfixManager::InvokeStatic(const std::string& rTypeName, const std::string& rMethodName,
                                          std::span<const Engine::Value> rArgs) {
    std::shared_ptr<HotfixApp> app = mApp;
    return app ? app->InvokeStatic(rTypeName, rMethodName, rArgs) : Engine::Value();
}

std::optional<std::vector<ScriptType>> HotfixManager::GetTypes() {
    std::shared_ptr<HotfixApp> app = mApp;
    // nullopt without an app differs from an empty list, so a caller can tell the two apart.
    return app ? app->GetTypes() : std::nullopt;
}

void HotfixManager::Reload() {
    // Runs before the current app is disposed, so a domain retired by the Dispose below waits for
    // a later Reload.
    HotfixApp_SCVM::ReleaseRetiredDomains();
    if (mApp) {
        mApp->Dispose();
    }
    mApp = nullptr;
}

void HotfixManager::EnterScripts() {
    Log::Info("Hotfix load");
    Initialize();
    if (std::shared_ptr<HotfixApp> app = mApp) {
        app->Load(kModuleGroup, kModuleName);
    }
    // mApp is read again instead of reusing the pointer from Load: if loading dropped or replaced
    // the app, the entry runs on the one current now, or not at all.
    if (std::shared_ptr<HotfixApp> app = mApp) {
        app->InvokeStatic(kEntryType, kEntryMethod, {});
    }
}

}  // namespace Script
