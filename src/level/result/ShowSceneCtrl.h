#pragma once

#include <vector>

#include "engine/math/Math.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/scene/Component.h"
#include "engine/scene/Node.h"
#include "engine/tween/Tween.h"

namespace Oru {

/// Directs the show scene: takes the book the level kept alive, places it,
/// flies the camera to it and tells the scripts "gameOver".
class ShowSceneCtrl : public Engine::Component {
public:
    static constexpr const char* kGameOverEvent = "gameOver";
    /// The scene name of the pendant's rope solver, which follows the book here.
    static constexpr const char* kRopeSolverName = "rope_solver";

    Engine::Vector3 targetPos{0.0f};  ///< world position of the camera
    Engine::Vector3 targetRot{0.0f};  ///< local Euler angles of the camera
    float moveTime = 1;
    Engine::Ref<Engine::Node> targetCamera;
    float initDelayTime = 1;  ///< seconds before the camera moves
    float showDelayTime = 2;  ///< seconds after it arrives before "gameOver"
    std::vector<Engine::Tween> m_tweenList;
    Engine::Ref<Engine::Node> bookNode;

    static void Describe(Engine::TypeBuilder<ShowSceneCtrl>& type);

private:
    void Start() override;
    void OnDestroy() override;
    void MoveCamera();
};

}  // namespace Oru
