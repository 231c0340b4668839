/*
 * Components whose Start leaves the current scene for kInitScene, one through an asynchronous load
 * and the other through a direct one; the third type registers its base and has no behaviour.
 */
#include "core/startup/InitLoader.h"

#include "engine/reflect/TypeBuilder.h"
#include "engine/scene/Scene.h"

void InitLoader::Start() {
    Engine::SceneManager::LoadSceneAsync(kInitScene);
}

void InitLoader::Describe(Engine::TypeBuilder<InitLoader>& type) {
    type.Base<Engine::Component>();
}

void LoadingScene::Start() {
    Engine::SceneManager::LoadScene(kInitScene);
}

void LoadingScene::Describe(Engine::TypeBuilder<LoadingScene>& type) {
    type.Base<Engine::Component>();
}

void Loading::Describe(Engine::TypeBuilder<Loading>& type) {
    type.Base<Engine::Component>();
}
