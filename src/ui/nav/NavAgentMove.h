#pragma once

#include <optional>

#include "engine/physics/Physics.h"
#include "engine/scene/Component.h"

namespace Engine {
class Camera;
class NavMeshAgent;
}  // namespace Engine

namespace Oru {

/// Sends the node's navigation agent to the point the player taps, unless
/// the tap is over the UI. The camera is the main one, else `cam`, else the
/// first camera there is. Main thread only.
class NavAgentMove : public Engine::Component {
public:
    std::optional<Engine::RaycastHit> hitInfo;  ///< the last tap's ray hit
    Engine::Ref<Engine::NavMeshAgent> agent;
    Engine::Ref<Engine::Camera> cam;

    static void Describe(Engine::TypeBuilder<NavAgentMove>& type);

private:
    void Start() override;
    void Update() override;
};

}  // namespace Oru
