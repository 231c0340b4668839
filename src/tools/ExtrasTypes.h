#pragma once

namespace Tools {

/// The node layers the tools' rays look for: "Page" (the strips) and "Plane"
/// (the surfaces a dent's target slides over).
inline constexpr int kPageLayer = 12;
inline constexpr int kPlaneLayer = 13;

/// Registers the slicer, the cuttable paper, the dent deformers, the sprayer,
/// the sprite decal, the picture-strip game and the tearing benders, and
/// names the layers they use.
void RegisterExtrasTypes();

}  // namespace Tools
