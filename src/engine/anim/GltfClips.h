#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationClip.h"

namespace Engine::GltfClips {

/// The animations of a glTF 2 file (.gltf with its buffers, or .glb) read
/// through the content store, in file order. A track's path is the chain of
/// node names from the file's top node down (unnamed nodes are "node<index>").
/// glTF is right-handed; values come over with x mirrored, so a model keeps
/// its front (+z) and up (+y). Throws ResourceError naming the file.
std::vector<std::shared_ptr<AnimationClip>> Read(std::string_view path);

/// Whether a path names a glTF file.
bool IsGltf(std::string_view path);

}  // namespace Engine::GltfClips
