#include "data/assets/LoadingManager.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "core/lifetime/SingletonSceneNode.h"
#include "core/log/Log.h"
#include "data/assets/AssetBundleManager.h"

namespace Oru {
namespace {

LoadingManager* g_loading = nullptr;
ScenesRef* g_scenesRef = nullptr;

int Percent(float progress) {
    return static_cast<int>(std::floor(progress * 100));
}

}  // namespace

LoadingManager& LoadingManager::Instance() {
    if (!g_loading) {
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
    if (g_loading == this) {
        g_loading = nullptr;
    }
}

void LoadingManager::LoadSceneByName(const std::string& abname, const std::string& name, Progress update,
                                     Done complete, bool isFixed, Done fail) {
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
    _displayProgress = std::min(_displayProgress + ADD_PROG_GAP, target);
}

Engine::Routine LoadingManager::IELoadSceneByName(std::string abname, std::string name, Progress update,
                                                  Done complete, bool isFixed, Done fail) {
    co_await Engine::NextFrame{};
    updateProgress = update;
    bool released = false;
    AssetBundleManager::StartUnload([&released] { released = true; },
                                    [this](int i, int total) { SetProgress(i * UNLOAD_PROG / total); },
                                    false);
    if (!released) {
        co_await Engine::NextFrame{};
    }
    if (!isFixed) {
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
        SetProgress(UNLOAD_PROG + LOADING_SCENES_PROG);
    }
    _op = Engine::SceneManager::LoadSceneAsync(name);
    _op->allowSceneActivation = false;
    while (!_op->IsDone() && _op->Progress() < kHeldProgress) {
        _destProgress = Percent(_op->Progress());
        if (_displayProgress < _destProgress) {
            StepDisplay(_destProgress);
        }
        co_await Engine::NextFrame{};
    }
    _destProgress = FULL_PROG;
    while (_displayProgress < FULL_PROG) {
        StepDisplay(FULL_PROG);
        if (update) {
            update(static_cast<float>(_displayProgress));
        }
        co_await Engine::NextFrame{};
    }
    _op->allowSceneActivation = true;
    std::shared_ptr<Engine::AsyncOperation> operation = _op;
    while (!operation->IsDone()) {
        co_await Engine::NextFrame{};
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
            co_return;
        }
        while (!scene->isDone()) {
            co_await Engine::NextFrame{};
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
    if (g_scenesRef == this) {
        g_scenesRef = nullptr;
    }
}

}  // namespace Oru
