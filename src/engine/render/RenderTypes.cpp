/*
 * Makes the rendering module's types known to the engine's type registry in one call, pairing each
 * class with the name it is registered under.
 */
#include "engine/render/RenderTypes.h"

#include "engine/reflect/TypeBuilder.h"
#include "engine/render/camera/Camera.h"
#include "engine/render/camera/Light.h"
#include "engine/render/content/ContentLoaders.h"
#include "engine/render/content/Model.h"
#include "engine/render/effects/LineRenderer.h"
#include "engine/render/effects/ParticleSystem.h"
#include "engine/render/effects/TrailRenderer.h"
#include "engine/render/renderers/MeshFilter.h"
#include "engine/render/renderers/MeshRenderer.h"
#include "engine/render/renderers/SkinnedMeshRenderer.h"
#include "engine/render/renderers/SpriteRenderer.h"

namespace Engine {

void RegisterRenderTypes() {
    // The string is independent of the C++ type, so renaming a class does not change its
    // registered name, and a new component needs its own line here.
    Types::Register<Camera>("Camera");
    Types::Register<Light>("Light");
    Types::Register<Renderer>("Renderer");
    Types::Register<MeshFilter>("MeshFilter");
    Types::Register<MeshRenderer>("MeshRenderer");
    Types::Register<SkinnedMeshRenderer>("SkinnedMeshRenderer");
    Types::Register<SpriteRenderer>("SpriteRenderer");
    Types::Register<LineRenderer>("LineRenderer");
    Types::Register<TrailRenderer>("TrailRenderer");
    Types::Register<ParticleSystem>("ParticleSystem");
    Types::Register<ModelInstance>("ModelInstance");
    ContentLoaders::Register();
}

}  // namespace Engine
