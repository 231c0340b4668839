/*
 * Builds the GLSL text put in front of a shader's own source: uniforms shared by both stages, then
 * either vertex inputs and transforms or the shadow and lighting functions. folio_Lighting calls
 * folio_Shadow only for surfaces facing the light, and points beyond the sides or far end of the
 * shadow map count as lit. The strength blends the filtered result with full light: 3 of 9 taps
 * lit at strength 0.5 gives 1 - 0.5 * (1 - 1/3), about 0.67.
 */
#include "engine/render/gl/ShaderPrelude.h"

namespace Engine::ShaderPrelude {
namespace {

// GLSL wants #version before everything else, so this part goes first and the literal opens with
// it, without a line break.
constexpr const char* kCommon = R"(#version 300 es
precision highp float;
precision highp int;
uniform mat4 folio_Model;
uniform mat3 folio_NormalMatrix;
uniform mat4 folio_View;
uniform mat4 folio_Projection;
uniform mat4 folio_ViewProjection;
uniform vec3 folio_CameraPosition;
uniform float folio_Time;
uniform vec3 folio_LightDirection;
uniform vec4 folio_LightColor;
uniform vec4 folio_Ambient;
uniform mat4 folio_ShadowMatrix;
uniform vec4 folio_ShadowParams;  // strength, texel, on, depth bias
uniform float folio_ShadowNormalBias;
uniform float folio_ReceiveShadows;
uniform float folio_ShadowSoft;  // 1: filtered edges, 0: one tap
)";

// The locations must match AttributeSlot in GpuCache.h, whose values the mesh upload uses to fill
// them.
constexpr const char* kVertex = R"(layout(location = 0) in vec3 a_Position;
layout(location = 1) in vec3 a_Normal;
layout(location = 2) in vec2 a_UV;
layout(location = 3) in vec4 a_Color;
layout(location = 4) in vec4 a_Tangent;
layout(location = 5) in vec2 a_UV2;
vec4 folio_ObjectToClip(vec3 position) {
    return folio_ViewProjection * (folio_Model * vec4(position, 1.0));
}
vec3 folio_ObjectToWorld(vec3 position) {
    return (folio_Model * vec4(position, 1.0)).xyz;
}
vec3 folio_NormalToWorld(vec3 normal) {
    return normalize(folio_NormalMatrix * normal);
}
)";

// Soft shadows: 3 x 3 taps of hardware-compared, bilinearly filtered depth.
constexpr const char* kFragment = R"(uniform highp sampler2DShadow folio_ShadowMap;
layout(location = 0) out vec4 folio_FragColor;
float folio_Shadow(vec3 worldPosition, vec3 normal) {
    if (folio_ShadowParams.z < 0.5 || folio_ReceiveShadows < 0.5) {
        return 1.0;
    }
    float texel = folio_ShadowParams.y;
    vec4 p = folio_ShadowMatrix * vec4(worldPosition + normal * folio_ShadowNormalBias, 1.0);
    vec3 c = p.xyz / p.w;
    if (c.z >= 1.0 || c.x <= 0.0 || c.y <= 0.0 || c.x >= 1.0 || c.y >= 1.0) {
        return 1.0;
    }
    vec3 at = vec3(c.xy, c.z - folio_ShadowParams.w);
    if (folio_ShadowSoft < 0.5) {
        return mix(1.0, texture(folio_ShadowMap, at), folio_ShadowParams.x);
    }
    float lit = 0.0;
    for (float y = -1.0; y <= 1.0; y += 1.0) {
        for (float x = -1.0; x <= 1.0; x += 1.0) {
            lit += texture(folio_ShadowMap, at + vec3(vec2(x, y) * texel, 0.0));
        }
    }
    return mix(1.0, lit / 9.0, folio_ShadowParams.x);
}
vec3 folio_Lighting(vec3 worldPosition, vec3 normal, vec3 albedo) {
    float facing = max(dot(normal, -folio_LightDirection), 0.0);
    float shadow = facing > 0.0 ? folio_Shadow(worldPosition, normal) : 1.0;
    return albedo * (folio_Ambient.rgb + folio_LightColor.rgb * facing * shadow);
}
)";

}  // namespace

// Built on the first call and kept. The closing #line restarts the count, so that a compile error
// names the line in the shader's own source.
const std::string& Vertex() {
    static const std::string text = std::string(kCommon) + kVertex + "#line 1\n";
    return text;
}

const std::string& Fragment() {
    static const std::string text = std::string(kCommon) + kFragment + "#line 1\n";
    return text;
}

}  // namespace Engine::ShaderPrelude
