#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/reflect/TypeBuilder.h"
#include "engine/scene/Node.h"
#include "script/bases/BehaviourBinder.h"
#include "script/bases/GameView.h"

namespace Script {

/// Attaching, finding and removing behaviour objects and views on nodes.
/// Each operation takes the node first.
class SceneNodeExtension {
public:
    /// Adds the node's BehaviourBinder when it has none, points the object's
    /// `transform` at the node, then hosts it there.
    static std::shared_ptr<CompLikeEntity> AddHotFixComponent(Engine::Node* node,
                                                              std::shared_ptr<CompLikeEntity> entity);
    static void RemoveHotFixComponent(Engine::Node* node, const std::shared_ptr<CompLikeEntity>& entity);
    static std::shared_ptr<CompLikeEntity> GetHotFixComponent(Engine::Node* node,
                                                              const std::string& compLikeType);
    /// One entry per binder on the node and its active descendants, none included.
    static std::vector<std::shared_ptr<CompLikeEntity>> GetHotFixComponentInChildren(
        Engine::Node* node, const std::string& compLikeType);
    static std::shared_ptr<GameView> AddHotFixViewComponent(Engine::Node* node,
                                                            std::shared_ptr<GameView> view);
    static void RemoveHotFixViewComponent(Engine::Node* node, const std::shared_ptr<GameView>& view);
    static std::shared_ptr<GameView> GetHotFixViewComponent(Engine::Node* node, std::string gameView);
    /// Destroys every direct child of the node.
    static void DestroyChildren(Engine::Node* node);

    static void Describe(Engine::TypeBuilder<SceneNodeExtension>& type);
};

}  // namespace Script
