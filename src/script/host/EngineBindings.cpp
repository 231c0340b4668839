/*
 * Describes Node, Component, Time and SceneManager in the engine's type registry so that scripts
 * can use them by name. DescribeEngineForScripts declares each type and fills it through a
 * TypeBuilder when its members are not there yet, so a repeated call adds nothing. The small
 * functions above it adapt engine calls for scripts, for example by turning a null node into a
 * script error or handing back a scene's name.
 */
#include "script/host/EngineBindings.h"

#include "engine/reflect/TypeBuilder.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Time.h"
#include "script/bases/HostRecord.h"
#include "script/lua/ScriptRef.h"

namespace Script {
namespace {

using Engine::Node;
using Engine::Vector3;

// Throws before a null node is dereferenced, so the mistake reaches the script side as a
// ScriptError. It returns the node, which lets callers wrap an argument in place.
Node* Require(Node* node) {
    if (!node) {
        throw ScriptError("a live node is needed");
    }
    return node;
}

// Bound under the same script name as CreateRoot, "Create"; the two differ in the number of
// arguments.
Node* CreateNode(std::string name, Node* parent) {
    return Node::Create(std::move(name), parent);
}
Node* CreateRoot(std::string name) {
    return Node::Create(std::move(name));
}
Node* FindNode(const std::string& nameOrPath) {
    return Engine::FindNode(nameOrPath);
}
// Only the original must exist; a null parent is passed on unchecked.
Node* InstantiateNode(Node* original, Node* parent) {
    return Engine::Instantiate(*Require(original), parent);
}
void KeepAcrossLoads(Node* node) {
    Engine::DontDestroyOnLoad(Require(node));
}
void SetParentKeepingPlacement(Node* node, Node* parent) {
    Require(node)->SetParent(parent);
}
// Hands back the name instead of the scene object, so scripts need no description of the scene
// type.
std::string LoadScene(const std::string& name) {
    return Engine::SceneManager::LoadScene(name).Name();
}
std::string LoadSceneAdditive(const std::string& name) {
    return Engine::SceneManager::LoadScene(name, Engine::LoadSceneMode::Additive).Name();
}
std::string ActiveSceneName() {
    return Engine::SceneManager::GetActiveScene().Name();
}
// A null component gives a null node here, where Require would throw.
Node* NodeOf(Engine::Component* component) {
    return component ? component->node() : nullptr;
}

void DescribeNode(Engine::TypeBuilder<Node>& type) {
    // Entries with a getter alone, such as activeSelf and parent, have no setter; SetActive and
    // the static SetParent change them. The cast on LookAt picks the overload that takes two
    // vectors.
    type.Property("name", &Node::Name, &Node::SetName)
        .Property("activeSelf", &Node::ActiveSelf)
        .Property("activeInHierarchy", &Node::ActiveInHierarchy)
        .Property("layer", &Node::Layer, &Node::SetLayer)
        .Property("tag", &Node::Tag, &Node::SetTag)
        .Property("parent", [](const Node& n) { return Engine::Ref<Node>(n.Parent()); })
        .Property("childCount", &Node::ChildCount)
        .Property("localPosition", &Node::LocalPosition, &Node::SetLocalPosition)
        .Property("position", &Node::Position, &Node::SetPosition)
        .Property("localRotation", &Node::LocalRotation, &Node::SetLocalRotation)
        .Property("rotation", &Node::Rotation, &Node::SetRotation)
        .Property("localScale", &Node::LocalScale, &Node::SetLocalScale)
        .Property("localEulerAngles", &Node::LocalEulerAngles, &Node::SetLocalEulerAngles)
        .Property("eulerAngles", &Node::EulerAngles, &Node::SetEulerAngles)
        .Property("right", &Node::Right)
        .Property("up", &Node::Up)
        .Property("forward", &Node::Forward)
        .Method("SetActive", &Node::SetActive)
        .Method("Child", &Node::Child)
        .Method("FindChild", &Node::FindChild)
        .Method("SiblingIndex", &Node::SiblingIndex)
        .Method("SetSiblingIndex", &Node::SetSiblingIndex)
        .Method("SetAsLastSibling", &Node::SetAsLastSibling)
        .Method("TransformPoint", &Node::TransformPoint)
        .Method("InverseTransformPoint", &Node::InverseTransformPoint)
        .Method("TransformDirection", &Node::TransformDirection)
        .Method("LookAt", static_cast<void (Node::*)(Vector3, Vector3)>(&Node::LookAt))
        .Method("Path", &Node::Path)
        .Static("SetParent", &SetParentKeepingPlacement)
        .Static("Create", &CreateNode)
        .Static("Create", &CreateRoot)
        .Static("Find", &FindNode)
        .Static("Instantiate", &InstantiateNode)
        .Static("DontDestroyOnLoad", &KeepAcrossLoads);
}

}  // namespace

void DescribeEngineForScripts() {
    Engine::TypeInfo& node = Engine::Types::Declare("Node", typeid(Node));
    // Both lists must be empty, so a Node type that already has members, from an earlier call for
    // instance, is left as it is.
    if (node.fields.empty() && node.methods.empty()) {
        Engine::TypeBuilder<Node> builder(node);
        DescribeNode(builder);
    }
    Engine::TypeInfo& component = Engine::Types::Declare("Component", typeid(Engine::Component));
    // Looks for this one field rather than for an empty type, so a Component that gained other
    // members elsewhere still gets its node access.
    if (!component.FindField("node")) {
        Engine::TypeBuilder<Engine::Component>(component)
            .Static("NodeOf", &NodeOf)
            .Property("node", [](const Engine::Component& c) { return Engine::Ref<Node>(c.node()); });
    }
    Engine::TypeInfo& time = Engine::Types::Declare("Time", typeid(Engine::Time));
    if (time.methods.empty()) {
        Engine::TypeBuilder<Engine::Time>(time)
            .Static("DeltaTime", &Engine::Time::DeltaTime)
            .Static("UnscaledDeltaTime", &Engine::Time::UnscaledDeltaTime)
            .Static("GameTime", &Engine::Time::GameTime)
            .Static("UnscaledTime", &Engine::Time::UnscaledTime)
            .Static("RealtimeSinceStartup", &Engine::Time::RealtimeSinceStartup)
            .Static("TimeScale", &Engine::Time::TimeScale)
            .Static("SetTimeScale", &Engine::Time::SetTimeScale)
            .Static("FrameCount", &Engine::Time::FrameCount);
    }
    Engine::TypeInfo& scenes = Engine::Types::Declare("SceneManager", typeid(Engine::SceneManager));
    // Scenes loaded through this type go straight to the engine; the LoadingManager type in
    // DataBindings.cpp takes the route with progress and bundles.
    if (scenes.methods.empty()) {
        Engine::TypeBuilder<Engine::SceneManager>(scenes)
            .Static("LoadScene", &LoadScene)
            .Static("LoadSceneAdditive", &LoadSceneAdditive)
            .Static("ActiveSceneName", &ActiveSceneName);
    }
}

}  // namespace Script
