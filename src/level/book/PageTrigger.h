#pragma once

#include "engine/scene/Component.h"

namespace Engine {
class Collider;
class Node;
}  // namespace Engine

/// On the page, with a trigger collider: tape strips that touch the page
/// become its children, so they travel with it; a strip that leaves is let go.
class PageTrigger : public Engine::Component {
public:
    Engine::Ref<Engine::Node> frameObj;  ///< the page frame of the composite step

    static void Describe(Engine::TypeBuilder<PageTrigger>& type);

private:
    void OnTriggerEnter(Engine::Collider& other) override;
    void OnTriggerExit(Engine::Collider& other) override;
};
