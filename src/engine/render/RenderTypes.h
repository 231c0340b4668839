#pragma once

namespace Engine {

/// Describes the renderer's components and registers its content loaders.
void RegisterRenderTypes();

}  // namespace Engine
