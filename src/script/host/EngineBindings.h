#pragma once

namespace Script {

/// Describes, for scripts, the engine types a game script needs: nodes and
/// their placement, components, time and scene loading. Vectors, rotations
/// and colours are built into every domain.
void DescribeEngineForScripts();

}  // namespace Script
