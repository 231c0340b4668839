/*
 * Gives nodes operations for behaviour objects and views, each starting with a check that the node
 * is not null. Behaviour objects go straight to the node's BehaviourBinder. Views go through
 * CallViewBinder, which finds the component and its operation by name and passes the view as a
 * Value. Adding creates a missing binder, while getting and removing leave the node as it is.
 */
#include "script/bases/SceneNodeExtension.h"

#include "script/lua/ScriptRef.h"

namespace Script {
namespace {

// Turns the pointer a script passes into a reference, so the code after it needs no null checks of
// its own.
Engine::Node& Require(Engine::Node* node) {
    if (!node) {
        throw ScriptError("a live node is needed");
    }
    return *node;
}

void Collect(Engine::Node& node, const std::string& type,
             std::vector<std::shared_ptr<CompLikeEntity>>& found) {
    // An inactive node ends the walk for its whole subtree, so an inactive starting node gives an
    // empty result.
    if (!node.ActiveInHierarchy()) {
        return;
    }
    for (BehaviourBinder* binder : node.GetComponents<BehaviourBinder>()) {
        // The lookup result is pushed unchecked, so callers must expect null entries. Two binders
        // of which one has a match give two entries, one of them null. A node's entries come
        // before those of its children.
        found.push_back(binder->GetHotFixComponent(type));
    }
    for (int i = 0; i < node.ChildCount(); ++i) {
        Collect(*node.Child(i), type, found);
    }
}

// The view operations are the UI's ViewBinder's, reached by their described
// names because the UI sits above the script host.
Engine::Value CallViewBinder(Engine::Node& node, std::string_view operation, const Engine::Value& argument,
                             bool addWhenMissing) {
    const Engine::TypeInfo* binder = Engine::Types::Find(GameView::kViewBinderType);
    if (!binder) {
        throw ScriptError("no ViewBinder type is described");
    }
    Engine::Component* component = node.GetComponent(*binder);
    if (!component && addWhenMissing) {
        component = node.AddComponent(*binder);
    }
    if (!component) {
        // With no binder there is nothing to remove or find, so the call answers an empty Value
        // and not an error.
        return {};
    }
    // The lookup asks for an operation with exactly one parameter, matching the single argument
    // passed below. Renaming the operation or changing its parameter count on the ViewBinder shows
    // up here only at run time.
    const Engine::MethodInfo* method = binder->FindMethod(operation, 1);
    if (!method) {
        throw ScriptError("ViewBinder has no operation " + std::string(operation));
    }
    Engine::Value args[] = {argument};
    return method->invoke(binder->fromObject(component), args);
}

}  // namespace

std::shared_ptr<CompLikeEntity> SceneNodeExtension::AddHotFixComponent(
    Engine::Node* node, std::shared_ptr<CompLikeEntity> entity) {
    BehaviourBinder* binder = Require(node).GetOrAddComponent<BehaviourBinder>();
    // This must come before the hand-over: the next line moves `entity` away, and the binder
    // should receive an object that already knows its node.
    entity->transform = node;
    return binder->AddHotFixComponent(std::move(entity));
}

void SceneNodeExtension::RemoveHotFixComponent(Engine::Node* node,
                                               const std::shared_ptr<CompLikeEntity>& entity) {
    // Plain GetComponent is used, so removing from a node without a binder does nothing and adds
    // none.
    if (BehaviourBinder* binder = Require(node).GetComponent<BehaviourBinder>()) {
        binder->RemoveHotFixComponent(entity);
    }
}

std::shared_ptr<CompLikeEntity> SceneNodeExtension::GetHotFixComponent(Engine::Node* node,
                                                                       const std::string& compLikeType) {
    BehaviourBinder* binder = Require(node).GetComponent<BehaviourBinder>();
    return binder ? binder->GetHotFixComponent(compLikeType) : nullptr;
}

std::vector<std::shared_ptr<CompLikeEntity>> SceneNodeExtension::GetHotFixComponentInChildren(
    Engine::Node* node, const std::string& compLikeType) {
    std::vector<std::shared_ptr<CompLikeEntity>> found;
    Collect(Require(node), compLikeType, found);
    return found;
}

std::shared_ptr<GameView> SceneNodeExtension::AddHotFixViewComponent(Engine::Node* node,
                                                                     std::shared_ptr<GameView> view) {
    // The traits' To declares GameView as a host record before boxing it, which lets the receiver
    // read it back as one of its bases. The operation's own result is dropped and the caller gets
    // back the view it passed.
    CallViewBinder(Require(node), "AddHotFixViewComponent",
                   Engine::ValueTraits<std::shared_ptr<GameView>>::To(view), true);
    return view;
}

void SceneNodeExtension::RemoveHotFixViewComponent(Engine::Node* node,
                                                   const std::shared_ptr<GameView>& view) {
    CallViewBinder(Require(node), "RemoveHotFixViewComponent",
                   Engine::ValueTraits<std::shared_ptr<GameView>>::To(view), false);
}

std::shared_ptr<GameView> SceneNodeExtension::GetHotFixViewComponent(Engine::Node* node,
                                                                     std::string gameView) {
    // An empty Value, as given when the node has no ViewBinder, reads back as null; a value of an
    // unrelated type throws BadValueCast.
    return Engine::ValueTraits<std::shared_ptr<GameView>>::From(
        CallViewBinder(Require(node), "GetHotFixViewComponent", Engine::Value(std::move(gameView)), false));
}

void SceneNodeExtension::DestroyChildren(Engine::Node* node) {
    Engine::Node& parent = Require(node);
    for (int i = 0; i < parent.ChildCount(); ++i) {
        Engine::Destroy(parent.Child(i));
    }
}

void SceneNodeExtension::Describe(Engine::TypeBuilder<SceneNodeExtension>& type) {
    type.Static("AddHotFixComponent", &SceneNodeExtension::AddHotFixComponent)
        .Static("RemoveHotFixComponent", &SceneNodeExtension::RemoveHotFixComponent)
        .Static("GetHotFixComponent", &SceneNodeExtension::GetHotFixComponent)
        .Static("GetHotFixComponentInChildren", &SceneNodeExtension::GetHotFixComponentInChildren)
        .Static("AddHotFixViewComponent", &SceneNodeExtension::AddHotFixViewComponent)
        .Static("RemoveHotFixViewComponent", &SceneNodeExtension::RemoveHotFixViewComponent)
        .Static("GetHotFixViewComponent", &SceneNodeExtension::GetHotFixViewComponent)
        .Static("DestroyChildren", &SceneNodeExtension::DestroyChildren);
}

}  // namespace Script
