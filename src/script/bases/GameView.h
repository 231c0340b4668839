#pragma once

#include <string_view>

#include "engine/base/Value.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/scene/Node.h"
#include "script/bases/BehaviourBinder.h"
#include "script/bases/HostRecord.h"

namespace Script {

/// The base of a window's script views, hosted by the window's ViewBinder.
class GameView : public HostRecord {
public:
    Engine::Value data;                   ///< the script's own
    Engine::Ref<BehaviourBinder> vb;      ///< the ViewBinder of the view's node
    Engine::Ref<Engine::Node> sceneNode;  ///< set by the script; cleared by the hosting ViewBinder

    GameView() = default;
    /// Takes the node's ViewBinder, adding one when it has none; `sceneNode` stays unset.
    explicit GameView(Engine::Node& node);

    virtual void BindUI() {}
    virtual void BindSingleUI(Engine::Ref<Engine::Node> /*node*/) {}
    virtual void Start() {}

    /// The component of type `type` on the node at `path` below `root`; logs
    /// "can't not find " and the path when there is no such node.
    static Engine::Component* FindUI(Engine::Node& root, std::string_view path, const Engine::TypeInfo& type);
    template <class T>
    static T* FindUI(Engine::Node& root, std::string_view path) {
        return dynamic_cast<T*>(FindUI(root, path, Engine::Types::Of<T>()));
    }

    static void Describe(Engine::TypeBuilder<GameView>& type);

    /// The described name of the window component that hosts views.
    static constexpr const char* kViewBinderType = "ViewBinder";
};

}  // namespace Script
