/*
 * Steers an agent by taps. Start settles which agent and camera to use; Update then casts a ray
 * through that camera from the tapped screen point and passes the hit point on as the destination.
 */
#include "ui/nav/NavAgentMove.h"

#include "core/log/Console.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/render/camera/Camera.h"
#include "engine/scene/Node.h"
#include "ui/input/GameInputManager.h"

using namespace Engine;

namespace Oru {

void NavAgentMove::Start() {
    agent = GetNode().GetComponent<NavMeshAgent>();
    if (Camera* main = Camera::main()) {
        cam = main;
    } else if (!cam) {
        std::vector<Camera*> cameras = Camera::AllCameras();
        if (!cameras.empty()) {
            cam = cameras.front();
        }
    }
    if (!agent) {
        Console::Error("error agent navmesh");  // a set-up error of the scene
    }
}

void NavAgentMove::Update() {
    // Frames without a usable tap leave hitInfo and the destination as they are.
    if (!GameInputManager::IsClickTouch() || GameInputManager::IsTouchedUI() || !cam) {
        return;
    }
    Vector3 touch = GameInputManager::TouchPostion();
    hitInfo = Physics::Raycast(cam->ScreenPointToRay({touch.x, touch.y}));
    // A tap that hits nothing empties hitInfo, but sends the agent no new destination.
    if (hitInfo && agent) {
        agent->SetDestination(hitInfo->point);
    }
}

void NavAgentMove::Describe(TypeBuilder<NavAgentMove>& type) {
    type.Base<Component>().Field("agent", &NavAgentMove::agent).Field("cam", &NavAgentMove::cam);
}

}  // namespace Oru
