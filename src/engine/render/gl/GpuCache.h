#pragma once

// Internal to the renderer: the GPU copies of meshes, textures and shaders,
// made on first use and renewed when the CPU side's Version changes.
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/Mesh.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"
#include "engine/render/gl/Gl.h"

namespace Engine {

/// Vertex attribute slots every shader sees (see the shader prelude).
enum AttributeSlot : GLuint {
    kPositionSlot = 0,
    kNormalSlot,
    kUVSlot,
    kColorSlot,
    kTangentSlot,
    kUV2Slot,
};

struct GpuMesh {
    GLuint vao = 0;
    GLuint vertices = 0;
    GLuint indices = 0;
    std::vector<std::pair<GLsizei, GLsizei>> subMeshes;  ///< first index, count
    std::uint64_t version = 0;
    int uploads = 0;
};

struct GpuTexture {
    GLuint id = 0;
    std::uint64_t version = 0;
    FilterMode filter = FilterMode::Bilinear;
    WrapMode wrap = WrapMode::Clamp;
    bool mipmaps = false;
};

/// A linked program and the locations of its uniforms: those set per draw and
/// per shader property found once, the rest by name.
struct GpuProgram {
    GLuint id = 0;
    std::unordered_map<std::string, GLint> uniforms;
    std::vector<GLint> properties;  ///< of each shader property, in the shader's order
    std::vector<GLint> transforms;  ///< of each property's "_ST", for textures
    GLint model = -1;
    GLint normalMatrix = -1;
    GLint receiveShadows = -1;
    GLint Location(const std::string& name);
};

namespace GpuCache {

const GpuMesh& Mesh(const std::shared_ptr<const Engine::Mesh>& mesh);
/// The texture's GPU copy; a render texture answers the one it renders into.
GLuint Texture(const std::shared_ptr<const Engine::Texture>& texture);
/// A plain white, black or flat-normal texture for unset texture properties.
GLuint Fallback(std::string_view name);
/// Compiles on first use; throws ResourceError naming the shader file and line.
GpuProgram& Program(const std::shared_ptr<const Shader>& shader);

/// Lets a texture that owns its GPU copy (a render texture) be found by Texture().
void Adopt(const Engine::Texture* texture, GLuint id);
void Forget(const Engine::Texture* texture);

/// Whether a GL context is current (the renderer has a screen).
bool HasContext();
void SetHasContext(bool has);

/// Frees the copies of meshes, textures and shaders that are gone.
void Sweep();
/// Frees everything; called before the context goes.
void Clear();

}  // namespace GpuCache
}  // namespace Engine
