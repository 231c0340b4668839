#pragma once

#include <string>
#include <vector>

#include "engine/math/Math.h"
#include "engine/resources/Resources.h"

namespace Engine {

enum class BlendMode { Opaque, Alpha, Additive, Premultiplied };
enum class CullMode { Back, Front, Off };
enum class DepthTest { Less, LessEqual, Always };

/// How a shader draws: its default queue and fixed-function state.
struct RenderState {
    int queue = 2000;  ///< above 2500 blends and sorts far to near
    BlendMode blend = BlendMode::Opaque;
    CullMode cull = CullMode::Back;
    DepthTest depthTest = DepthTest::LessEqual;
    bool depthWrite = true;
    bool castShadows = true;
};

/// A named property that materials of the shader set.
struct ShaderProperty {
    enum class Kind { Float, Color, Vector, Texture };
    std::string name;
    Kind kind = Kind::Float;
    Vector4 defaultValue{0.0f};
    std::string defaultTexture;  ///< "white", "black" or "bump" for textures
};

/// A shader as content: GLSL sources with named properties and render state.
/// The renderer compiles it on first use; a compile error names the file.
class Shader : public Resource {
public:
    std::string name;
    std::string vertexSource;
    std::string fragmentSource;
    std::vector<ShaderProperty> properties;
    RenderState state;

    const ShaderProperty* FindProperty(std::string_view property) const;
};

}  // namespace Engine
