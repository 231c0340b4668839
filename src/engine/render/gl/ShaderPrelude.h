#pragma once

// Internal to the renderer: what every shader of the content sees before its
// own source. Keep in step with docs/rendering.md.
#include <string>

namespace Engine::ShaderPrelude {

constexpr int kShadowUnit = 0;
constexpr int kFirstMaterialUnit = 1;

const std::string& Vertex();
const std::string& Fragment();

}  // namespace Engine::ShaderPrelude
