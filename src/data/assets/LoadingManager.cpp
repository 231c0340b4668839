/*
 * Runs scene changes as coroutines that advance one frame at a time. A single load darkens the
 * game camera, runs the release pass, opens the scene's bundle unless the scene is fixed, then
 * loads with activation held until the displayed percentage reaches 100. An additive load goes
 * straight to the bundle and the engine load. The progress fields belong to the one manager and
 * are shared by its single loads, so two of those must not overlap.
 */
#include "data/assets/LoadingManager.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "core/lifetime/SingletonSceneNode.h"
#include "core/log/Log.h"
#include "data/assets/AssetBundleManager.h"
#include "data/assets/SceneAsset.h"
#include "ui/camera/CameraGroup.h"

namespace Oru {
namespace {

LoadingManager* g_loading = nullptr;
ScenesRef* g_scenesRef = nullptr;

// Rounds down, so a progress of 0.456 shows as 45 and 100 appears only at full progress.
int Percent(float progress) {
    return static_cast<int>(std::floor(progress * 100));
}

/// The scene's game camera goes dark while the next scene loads.
void SwitchGameCameraOff() {
    if (CameraGroup* group = CameraGroup::Instance(); group && group->gameCamera) {
        group->gameCamera->SetEnabled(false);
    }
}

/// Why a finished scene record holds no scene: its bundle or a dependency failed, or none opened.
std::string SceneRecordError(const Asset& scene) {
    // A record of another type carries no bundle to inspect, so it yields the empty text, which
    // callers take as no error.
    const auto* record = dynamic_cast<const SceneAssetAsync*>(&scene);
    if (!record) {
        return "";
    }
    if (!record->request) {
        return "no bundle holds it (the bundles have not started)";
    }
    if (!record->request->error.empty()) {
        return fmt::format("bundle {}: {}", record->request->name, record->request->error);
    }
    // The scene's own bundle is checked first; a dependency is named only when that bundle is
    // healthy, and the first failed one wins.
    for (const auto& dependency : record->request->dependencies) {
        if (!dependency->error.empty()) {
            return fmt::format("bundle {}: {}", dependency->name, dependency->error);
        }
    }
    return "";
}

void ReportFailure(const std::string& name, const std::string& why, const LoadingManager::Done& fail) {
    Log::Error(fmt::format("the scene {} cannot be loaded: {}", name, why));
    if (fail) {
        fail(name);
    }
}

}  // namespace

LoadingManager& LoadingManager::Instance() {
    if (!g_loading) {
        // Awake sets g_loading while the component is being added, and the dereference below
        // depends on that.
        SingletonSceneNode::GetPersistentObject()->AddComponent<LoadingManager>();
    }
    return *g_loading;
}

void LoadingManager::Awake() {
    if (!g_loading) {
        g_loading = this;
    }
}

void LoadingManager::OnDestroy() {
    // Only the registered instance clears the pointer; destroying a second one leaves the first
    // reachable.
    if (g_loading == this) {
        g_loading = nullptr;
    }
}

void LoadingManager::LoadSceneByName(const std::string& abname, const std::string& name, Progress update,
                                     Done complete, bool isFixed, Done fail) {
    // Both counters outlive a load, so without this reset a second load would start at 100 and
    // skip the display loop with its progress reports.
    _displayProgress = 0;
    _destProgress = 0;
    StartRoutine(
        IELoadSceneByName(abname, name, std::move(update), std::move(complete), isFixed, std::move(fail)));
}

void LoadingManager::LoadSceneAddtive(const std::string& bundleName, const std::string& assetName,
                                      Progress update, Done complete) {
    StartRoutine(IELoadSceneAddtive(bundleName, assetName, std::move(update), std::move(complete), false));
}

void LoadingManager::LoadFixedSceneAddtive(const std::string& name, Progress update, Done complete) {
    StartRoutine(IELoadSceneAddtive("", name, std::move(update), std::move(complete), true));
}

void LoadingManager::UnloadSceneByName(const std::string& assetName) {
    Engine::SceneManager::UnloadSceneAsync(assetName);
}

void LoadingManager::SetProgress(int percent) {
    _destProgress = percent;
    if (updateProgress) {
        updateProgress(static_cast<float>(percent));
    }
}

void LoadingManager::StepDisplay(int target) {
    // The cap makes the last step shorter: 0, 30, 60, 90, 100. A target below the current display
    // would pull it down, which is why the load loop compares the two first.
    _displayProgress = std::min(_displayProgress + ADD_PROG_GAP, target);
}

// The parameters are taken by value because the coroutine outlives the call that starts it;
// references to the caller's strings could dangle after the first co_await.
Engine::Routine LoadingManager::IELoadSceneByName(std::string abname, std::string name, Progress update,
                                                  Done complete, bool isFixed, Done fail) {
    SwitchGameCameraOff();
    co_await Engine::NextFrame{};
    // SetProgress reports through this member, so it must be set before the release pass, whose
    // callback calls SetProgress. It is a copy because the display loop below still uses `update`.
    updateProgress = update;
    bool released = false;
    AssetBundleManager::StartUnload([&released] { released = true; },
                                    [this](int i, int total) { SetProgress(i * UNLOAD_PROG / total); },
                                    false);
    if (!released) {
        co_await Engine::NextFrame{};
    }
    if (!isFixed) {
        // The bundle has to be open before the engine load below, which is given only the scene's
        // name.
        std::shared_ptr<Asset> scene = AssetBundleManager::LoadLevelAsync(abname, name, false);
        if (!scene) {
            Log::Error(fmt::format("no find scene:{}", name));
            if (fail) {
                fail(name);
            }
            co_return;
        }
        while (!scene->isDone()) {
            co_await Engine::NextFrame{};
        }
        // A bundle that failed to open leaves nothing to load: said at once, never as loaded.
        if (std::string why = SceneRecordError(*scene); !why.empty()) {
            ReportFailure(name, why, fail);
            co_return;
        }
        SetProgress(UNLOAD_PROG + LOADING_SCENES_PROG);
    }
    _op = Engine::SceneManager::LoadSceneAsync(name);
    _op->allowSceneActivation = false;
    // This copy keeps the operation alive and tied to this coroutine even if `_op` is assigned
    // again.
    std::shared_ptr<Engine::AsyncOperation> operation = _op;
    // With activation held, the wait ends at kHeldProgress instead of at completion. IsDone is
    // tested as well, so an operation that finishes below that mark still leaves the loop.
    while (!operation->IsDone() && operation->Progress() < kHeldProgress) {
        _destProgress = Percent(operation->Progress());
        if (_displayProgress < _destProgress) {
            StepDisplay(_destProgress);
        }
        co_await Engine::NextFrame{};
    }
    // The engine could not read or build the scene: a failure, not a finished load.
    if (!operation->Error().empty()) {
        ReportFailure(name, operation->Error(), fail);
        co_return;
    }
    _destProgress = FULL_PROG;
    // The display catches up one step a frame before activation is allowed. From 45 it reports 75
    // and then 100.
    while (_displayProgress < FULL_PROG) {
        StepDisplay(FULL_PROG);
        if (update) {
            update(static_cast<float>(_displayProgress));
        }
        co_await Engine::NextFrame{};
    }
    operation->allowSceneActivation = true;
    while (!operation->IsDone()) {
        co_await Engine::NextFrame{};
    }
    // Activation can end in an error too, so the result is checked again before `complete` is
    // called.
    if (!operation->Error().empty()) {
        ReportFailure(name, operation->Error(), fail);
        co_return;
    }
    if (complete) {
        complete(name);
    }
}

Engine::Routine LoadingManager::IELoadSceneAddtive(std::string bundleName, std::string assetName,
                                                   Progress update, Done complete, bool isFixed) {
    if (!isFixed) {
        std::shared_ptr<Asset> scene = AssetBundleManager::LoadLevelAsync(bundleName, assetName, true);
        if (!scene) {
            Log::Error(fmt::format("no find scene:{}", assetName));
            // With no failure callback on this path, a caller learns of a failure only by
            // `complete` not being called.
            co_return;
        }
        while (!scene->isDone()) {
            co_await Engine::NextFrame{};
        }
        if (std::string why = SceneRecordError(*scene); !why.empty()) {
            ReportFailure(assetName, why, nullptr);
            co_return;
        }
    }
    auto operation = Engine::SceneManager::LoadSceneAsync(assetName, Engine::LoadSceneMode::Additive);
    operation->allowSceneActivation = false;
    while (!operation->IsDone() && operation->Progress() < kHeldProgress) {
        if (update) {
            update(static_cast<float>(Percent(operation->Progress())));
        }
        co_await Engine::NextFrame{};
    }
    operation->allowSceneActivation = true;
    while (!operation->IsDone()) {
        co_await Engine::NextFrame{};
    }
    // The additive road has no failure callback: a scene that did not load is said, never completed.
    if (!operation->Error().empty()) {
        ReportFailure(assetName, operation->Error(), nullptr);
        co_return;
    }
    if (complete) {
        complete(assetName);
    }
}

ScenesRef& ScenesRef::Instance() {
    if (!g_scenesRef) {
        g_scenesRef = Engine::Node::Create(kNodeName)->AddComponent<ScenesRef>();
    }
    return *g_scenesRef;
}

void ScenesRef::OnDestroy() {
    // Clearing the pointer lets the next Instance call build a new anchor instead of returning a
    // destroyed one.
    if (g_scenesRef == this) {
        g_scenesRef = nullptr;
    }
}

}  // namespace Oru
