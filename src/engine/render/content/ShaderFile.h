#pragma once

#include <memory>
#include <string_view>

#include "engine/render/Shader.h"

namespace Engine::ShaderFile {

/// Reads a shader file: a JSON header (name, queue, blend, cull, depthTest,
/// depthWrite, castShadows, properties) followed by a "#vertex" and a
/// "#fragment" section of GLSL ES 3.00 (see docs/rendering.md). Line numbers in
/// compile errors are those of the file. Throws ResourceError naming `path`.
std::shared_ptr<Shader> Parse(std::string_view path, std::string_view text);

}  // namespace Engine::ShaderFile
