/*
 * Gathers the engine's start-up registration into one function, which calls the subsystems in turn
 * and registers some component types and the Template loader itself. The GUI gets its camera data
 * through two small functions handed to CameraViews, one leading from a node to a view and one
 * from a camera back to its node. Nothing is returned; the effect lies in the registries these
 * calls fill.
 */
#include "engine/Engine.h"

#include "engine/anim/Animator.h"
#include "engine/audio/Audio.h"
#include "engine/geometry/RuntimeMeshCombiner.h"
#include "engine/geometry/Sliceable.h"
#include "engine/gui/Gui.h"
#include "engine/gui/core/CameraView.h"
#include "engine/input/Gestures.h"
#include "engine/input/Input.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/paint/PaintInput.h"
#include "engine/physics/Physics.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/camera/Camera.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Component.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Template.h"
#include "engine/skeleton2d/SkeletonAnimation.h"
#include "engine/tween/Tweens.h"

namespace Engine {

void RegisterEngineTypes() {
    Types::Register<Component>("Component");
    Input::Install();
    Gestures::Install();
    Audio::Register();
    Tweens::Register();
    RegisterAnimationTypes();
    RegisterSkeletonTypes();
    Physics::RegisterTypes();
    PaintInput::Register();
    Types::Register<Sliceable>("Sliceable");
    Types::Register<RuntimeMeshCombiner>("RuntimeMeshCombiner");
    Types::Register<NavMeshAgent>("NavMeshAgent");
    RegisterGuiTypes();
    // Canvases drawn by a camera read it through this seam.
    CameraViews::Register(
        [](const Node& node) -> std::optional<CameraView> {
            // A node without a Camera gives an empty optional, which the caller can tell from a
            // view. Otherwise the matrices and the pixel rectangle are those at the moment of the
            // call.
            const auto* camera = node.GetComponent<Camera>();
            if (!camera) {
                return std::nullopt;
            }
            return CameraView{camera->WorldToCameraMatrix(), camera->ProjectionMatrix(),
                              Vector4(camera->PixelRect())};
        },
        [](const Camera& camera) -> const Node* { return &camera.GetNode(); });
    Resources::RegisterLoader<Template>([](std::string_view path) {
        // Parse receives a view into these bytes, so they have to stay in scope until it returns.
        Bytes bytes = Resources::Require(path);
        return Template::Parse(path,
                               std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    });
    RegisterRenderTypes();
}

}  // namespace Engine
