#pragma once

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "script/host/HotfixApp.h"

namespace Script {

/// The process-wide script host facade. It owns the current app; every
/// forwarding operation does nothing and returns none without one. Main
/// thread only.
class HotfixManager {
public:
    static HotfixManager& Instance();

    /// Logs the mode line and makes a new interpreter-backed app current
    /// (an app current before is replaced without being disposed).
    void Initialize();
    bool IsHotfixDebugMode() const { return false; }
    void Load(const std::string& rABPath, const std::string& rHotfixModuleName);
    void InitApp(const std::optional<Engine::Bytes>& rDLLBytes,
                 const std::optional<Engine::Bytes>& rPDBBytes);
    void InitApp(const std::string& rDLLPath, const std::string& rPDBPath);
    std::shared_ptr<HotfixObject> Instantiate(const std::string& rTypeName,
                                              std::span<const Engine::Value> rArgs);
    template <class T>
    std::shared_ptr<T> Instantiate(const std::string& rTypeName, std::span<const Engine::Value> rArgs) {
        std::shared_ptr<HotfixApp> app = mApp;
        return app ? app->Instantiate<T>(rTypeName, rArgs) : nullptr;
    }
    Engine::Value Invoke(const std::shared_ptr<HotfixObject>& rHotfixObj, const std::string& rMethodName,
                         std::span<const Engine::Value> rArgs);
    Engine::Value InvokeParent(const std::shared_ptr<HotfixObject>& rHotfixObj,
                               const std::string& rParentType, const std::string& rMethodName,
                               std::span<const Engine::Value> rArgs);
    Engine::Value InvokeStatic(const std::string& rTypeName, const std::string& rMethodName,
                               std::span<const Engine::Value> rArgs);
    std::optional<std::vector<ScriptType>> GetTypes();
    std::shared_ptr<HotfixApp> GetApp() const { return mApp; }
    /// Disposes the current app and forgets it. The domain of an app disposed
    /// while held from outside goes at a later reload once only its own loops hold it.
    void Reload();

    /// The start-up steps of the UI root: "Hotfix load", Initialize, Load of
    /// the module "Hotfix" of group "Patch", then the entry Game.GameStart.GameInit.
    void EnterScripts();

    static constexpr const char* kModuleGroup = "Patch";
    static constexpr const char* kModuleName = "Hotfix";
    static constexpr const char* kEntryType = "Game.GameStart";
    static constexpr const char* kEntryMethod = "GameInit";

private:
    std::shared_ptr<HotfixApp> mApp;
};

}  // namespace Script
