/*
 * Finds, makes and destroys one shared root node, reached through a single cached reference.
 */
#include "core/lifetime/SingletonSceneNode.h"

namespace Oru {
namespace {

Engine::Ref<Engine::Node>& Cached() {
    static Engine::Ref<Engine::Node> node;
    return node;
}

}  // namespace

Engine::Node* SingletonSceneNode::GetObject() {
    Engine::Ref<Engine::Node>& cached = Cached();
    // A cached node already being destroyed is passed over, and the lookup by name runs again.
    if (Engine::Node* node = cached.Get(); node && !node->IsDestroying()) {
        return node;
    }
    Engine::Node* node = Engine::FindNode(s_objName);
    if (!node) {
        node = Engine::Node::Create(std::string(s_objName));
    }
    cached = node;
    return node;
}

Engine::Node* SingletonSceneNode::GetPersistentObject() {
    Engine::Node* node = GetObject();
    Engine::DontDestroyOnLoad(node);
    return node;
}

void SingletonSceneNode::DestroyObject() {
    Engine::Ref<Engine::Node>& cached = Cached();
    // No IsDestroying test here: a root already due for destruction goes at once too.
    if (Engine::Node* node = cached.Get()) {
        Engine::DestroyImmediate(node);
    }
    cached = nullptr;
}

}  // namespace Oru
