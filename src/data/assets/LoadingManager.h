#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Scene.h"

namespace Oru {

/// Scene changes: the release pass, the load with activation held back, a
/// displayed percentage that catches up with the engine's progress, then
/// activation and completion. Additive loads skip the release pass and the
/// display. Created on first use on the persistent root. One single-scene
/// load at a time. Main thread only.
class LoadingManager : public Engine::Component {
public:
    static constexpr int UNLOAD_PROG = 15;
    static constexpr int LOADING_SCENES_PROG = 60;
    static constexpr int CUSTOM_LOAD_PROG = 25;
    static constexpr int ADD_PROG_GAP = 30;
    static constexpr int FULL_PROG = 100;
    static constexpr float kHeldProgress = 0.9f;

    using Progress = std::function<void(float percent)>;
    using Done = std::function<void(const std::string& name)>;

    static LoadingManager& Instance();

    void LoadSceneByName(const std::string& abname, const std::string& name, Progress update, Done complete,
                         bool isFixed, Done fail);
    void LoadSceneByName(const std::string& abname, const std::string& name, Progress update, Done complete,
                         Done fail) {
        LoadSceneByName(abname, name, std::move(update), std::move(complete), false, std::move(fail));
    }
    void LoadSceneAddtive(const std::string& bundleName, const std::string& assetName, Progress update,
                          Done complete);
    void LoadFixedSceneAddtive(const std::string& name, Progress update, Done complete);
    void UnloadSceneByName(const std::string& assetName);
    void SetProgress(int percent);
    int GetDisplayProgress() const { return _displayProgress; }

private:
    void Awake() override;
    void OnDestroy() override;
    Engine::Routine IELoadSceneByName(std::string abname, std::string name, Progress update, Done complete,
                                      bool isFixed, Done fail);
    Engine::Routine IELoadSceneAddtive(std::string bundleName, std::string assetName, Progress update,
                                       Done complete, bool isFixed);
    /// Raises the display by one step toward `target`.
    void StepDisplay(int target);

    std::shared_ptr<Engine::AsyncOperation> _op;
    int _displayProgress = 0;
    int _destProgress = 0;
    Progress updateProgress;
};

/// An empty anchor in the current scene, made on first use and gone with its scene.
class ScenesRef : public Engine::Component {
public:
    static constexpr const char* kNodeName = "ScenesRef";
    static ScenesRef& Instance();

private:
    void OnDestroy() override;
};

}  // namespace Oru
