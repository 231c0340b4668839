#pragma once

namespace Oru {

/// Describes the data layer's types and hooks its per-frame work into the
/// frame. Once per process, after the engine's types.
void RegisterDataTypes();

}  // namespace Oru
