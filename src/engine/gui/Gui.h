#pragma once

namespace Engine {

/// Describes the UI types, registers the font loader and hooks the UI into the
/// frame: pointer events in the input phase, canvas updates after LateUpdate.
/// RegisterEngineTypes calls it.
void RegisterGuiTypes();

}  // namespace Engine
