/*
 * Connects a view to the ViewBinder of its node and looks up components by child path. That type
 * must be described before a view is made on a node. The anonymous wrappers check what callers
 * pass by pointer or by name, then call the class's own functions.
 */
#include "script/bases/GameView.h"

#include "core/log/Log.h"
#include "script/lua/ScriptRef.h"

namespace Script {

// The hosting component is the UI's ViewBinder, reached by its described name
// because the UI sits above the script host.
GameView::GameView(Engine::Node& node) {
    const Engine::TypeInfo* binder = Engine::Types::Find(kViewBinderType);
    if (!binder) {
        throw ScriptError("GameView: no ViewBinder type is described");
    }
    Engine::Component* found = node.GetComponent(*binder);
    // An existing binder is reused, so views made on one node share it. The cast leaves `vb` null
    // if the component is no BehaviourBinder.
    vb = dynamic_cast<BehaviourBinder*>(found ? found : node.AddComponent(*binder));
}

Engine::Component* GameView::FindUI(Engine::Node& root, std::string_view path, const Engine::TypeInfo& type) {
    Engine::Node* node = root.FindChild(path);
    if (!node) {
        Log::Info("can't not find " + std::string(path));
        return nullptr;
    }
    return node->GetComponent(type);
}

namespace {
// A null root or undescribed type throws, while a path that leads nowhere only logs and gives
// null.
Engine::Component* FindUIByName(Engine::Node* root, const std::string& path, const std::string& type) {
    const Engine::TypeInfo* info = Engine::Types::Find(type);
    if (!root || !info) {
        throw ScriptError("FindUI: a root node and a described component type are needed");
    }
    return GameView::FindUI(*root, path, *info);
}
std::shared_ptr<GameView> MakeOnNode(Engine::Node* node) {
    if (!node) {
        throw ScriptError("GameView: a live node is needed");
    }
    return std::make_shared<GameView>(*node);
}
}  // namespace

void GameView::Describe(Engine::TypeBuilder<GameView>& type) {
    type.Field("data", &GameView::data)
        .Field("vb", &GameView::vb)
        .Field("sceneNode", &GameView::sceneNode)
        .Method("BindUI", &GameView::BindUI)
        .Method("BindSingleUI", &GameView::BindSingleUI)
        .Method("Start", &GameView::Start)
        .Static("FindUI", &FindUIByName)
        .Static("new", &MakeOnNode)
        .Constructor();
}

}  // namespace Script
