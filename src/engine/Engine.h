#pragma once

namespace Engine {

/// Describes the engine's own types and registers its content loaders. Call
/// once at start, before anything is loaded.
void RegisterEngineTypes();

}  // namespace Engine
