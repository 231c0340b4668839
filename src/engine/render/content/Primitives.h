#pragma once

#include <memory>
#include <string_view>

#include "engine/render/Mesh.h"

namespace Engine {

/// Meshes made in code, with normals and texture coordinates. Scenes name them
/// as the content paths "builtin:cube", "builtin:plane", "builtin:quad",
/// "builtin:sphere" and "builtin:cylinder".
namespace Primitives {

/// A 1 x 1 x 1 box around the origin; each face has the whole texture.
std::shared_ptr<Mesh> Cube();
/// A 10 x 10 square in the xz plane, facing up.
std::shared_ptr<Mesh> Plane();
/// A 1 x 1 square in the xy plane, facing -z (towards a camera looking along +z).
std::shared_ptr<Mesh> Quad();
/// A sphere of radius 0.5.
std::shared_ptr<Mesh> Sphere(int rings = 24, int segments = 48);
/// A cylinder of radius 0.5 along y from -1 to 1, with caps.
std::shared_ptr<Mesh> Cylinder(int segments = 40);

/// A closed box of its eight corners only (no normals or texture coordinates),
/// for cutting and for building collision and navigation shapes.
std::shared_ptr<Mesh> SolidBox(Vector3 center, Vector3 size);

/// The primitive a "builtin:NAME" path names; null when none.
std::shared_ptr<Mesh> ByName(std::string_view name);

}  // namespace Primitives
}  // namespace Engine
