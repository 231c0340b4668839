#pragma once

#include "engine/scene/Node.h"

/// Small node helpers used across the game.
class SceneNodeExtention {
public:
    /// Activates or deactivates only when the node's own flag differs, so no
    /// enable or disable events fire needlessly.
    static void CustomSetActive(Engine::Node* go, bool value);
    /// reset: keep the world placement, then zero the local placement; copy:
    /// keep the local placement; neither: keep the world placement.
    static void CustomSetParent(Engine::Node* trans, Engine::Node* parent, bool reset, bool copy);
    template <class T>
    static T* AddMissingComponent(Engine::Node* go) {
        return go->GetOrAddComponent<T>();
    }
    static void SetLayer(Engine::Node* go, int layerNumber, bool isRecursively);
};
