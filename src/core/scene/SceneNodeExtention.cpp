/*
 * Switches nodes on and off, re-parents them and assigns layers, working directly on the engine
 * nodes and keeping no state of its own.
 */
#include "core/scene/SceneNodeExtention.h"

void SceneNodeExtention::CustomSetActive(Engine::Node* go, bool value) {
    if (go->ActiveSelf() != value) {
        go->SetActive(value);
    }
}

void SceneNodeExtention::CustomSetParent(Engine::Node* trans, Engine::Node* parent, bool reset, bool copy) {
    // A true reset wins, whatever copy says.
    if (reset) {
        trans->SetParent(parent, true);
        trans->SetLocalPlacement(Engine::Vector3(0.0f), Engine::Math::kIdentity, Engine::Vector3(1.0f));
        return;
    }
    if (!copy) {
        trans->SetParent(parent, true);
        return;
    }
    // Read before SetParent, which rewrites the local values to hold the world placement; a local
    // position of (1,0,0) thus stays (1,0,0) under the new parent.
    Engine::Vector3 position = trans->LocalPosition();
    Engine::Vector3 angles = trans->LocalEulerAngles();
    Engine::Vector3 scale = trans->LocalScale();
    trans->SetParent(parent, true);
    trans->SetLocalPosition(position);
    trans->SetLocalEulerAngles(angles);
    trans->SetLocalScale(scale);
}

void SceneNodeExtention::SetLayer(Engine::Node* go, int layerNumber, bool isRecursively) {
    go->SetLayer(layerNumber);
    if (!isRecursively) {
        return;
    }
    for (int i = 0; i < go->ChildCount(); ++i) {
        SetLayer(go->Child(i), layerNumber, true);
    }
}
