#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Delegate.h"
#include "engine/scene/Node.h"

namespace Engine {

class SceneAsset;

enum class LoadSceneMode { Single, Additive };

/// A loaded scene: a set of root nodes. Scenes are made by SceneManager.
class Scene {
public:
    const std::string& Name() const { return m_name; }
    bool IsLoaded() const { return m_loaded; }
    /// True for the scene that holds nodes kept across loads.
    bool IsPersistent() const { return m_persistent; }
    int RootCount() const { return static_cast<int>(m_roots.size()); }
    Node* Root(int index) const { return m_roots.at(index).get(); }
    std::vector<Node*> Roots() const;

private:
    friend class Node;
    friend class SceneManager;
    friend class SceneBuilder;
    friend class World;
    friend void DontDestroyOnLoad(Node* node);

    std::string m_name;
    bool m_loaded = false;
    bool m_persistent = false;
    std::vector<std::unique_ptr<Node>> m_roots;
};

/// A scene load or unload in progress. Progress runs to 0.9 while the scene is
/// read and stays there while activation is held; it becomes 1 when done.
class AsyncOperation {
public:
    float Progress() const { return m_progress; }
    bool IsDone() const { return m_done; }
    bool allowSceneActivation = true;
    /// Runs once, when the operation is done (at once if it already is).
    void OnCompleted(std::function<void(AsyncOperation&)> callback);
    /// The load's failure, or empty.
    const std::string& Error() const { return m_error; }

private:
    friend class SceneManager;

    float m_progress = 0;
    bool m_done = false;
    std::string m_error;
    std::vector<std::function<void(AsyncOperation&)>> m_completed;
};

/// Thrown when a scene, template or its content cannot be read or built.
class SceneError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// Loads and unloads scenes. Scenes are JSON files found through the scene
/// source (by default the resource "scenes/NAME.json").
class SceneManager {
public:
    using SceneSource = std::function<std::optional<std::string>(std::string_view name)>;

    /// Where scene texts come from; null restores the default.
    static void SetSceneSource(SceneSource source);
    /// Loads at once. Single mode first destroys every loaded scene but the nodes
    /// kept across loads. Throws SceneError on a missing or malformed scene.
    static Scene& LoadScene(std::string_view name, LoadSceneMode mode = LoadSceneMode::Single);
    /// Reads over the coming frames; activates when `allowSceneActivation` holds.
    /// A failure finishes the operation with its Error set and is reported.
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name,
                                                          LoadSceneMode mode = LoadSceneMode::Single);
    static std::shared_ptr<AsyncOperation> UnloadSceneAsync(std::string_view name);
    /// Builds a scene from JSON text; for tools and tests.
    static Scene& LoadSceneFromText(std::string_view name, std::string_view json,
                                    LoadSceneMode mode = LoadSceneMode::Single);
    /// An empty scene, made active.
    static Scene& CreateScene(std::string_view name);

    static Scene& GetActiveScene();
    static void SetActiveScene(Scene& scene);
    static Scene* GetSceneByName(std::string_view name);
    static int SceneCount();  ///< loaded scenes, the persistent one not counted
    static Scene& GetSceneAt(int index);
    static Scene& PersistentScene();
    /// Every loaded scene, the persistent one last.
    static std::vector<Scene*> LoadedScenes();

    /// Notices after a scene has loaded or unloaded; listeners are kept until removed.
    static std::vector<Delegate<void(Scene&, LoadSceneMode)>>& SceneLoaded();
    static std::vector<Delegate<void(const std::string&)>>& SceneUnloaded();

    /// Advances asynchronous operations; the frame loop calls it.
    static void UpdateOperations();
    /// Destroys every scene; for a clean exit.
    static void Shutdown();

private:
    static void Unload(Scene& scene);
    static Scene& Activate(std::string_view name, const SceneAsset& asset, LoadSceneMode mode);
};

template <class T>
std::vector<T*> FindComponents() {
    std::vector<T*> found;
    for (Scene* scene : SceneManager::LoadedScenes()) {
        for (Node* root : scene->Roots()) {
            for (T* component : root->GetComponentsInChildren<T>()) {
                if (component->Enabled()) {
                    found.push_back(component);
                }
            }
        }
    }
    return found;
}

}  // namespace Engine
