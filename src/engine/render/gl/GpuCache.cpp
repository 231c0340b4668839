/*
 * Keeps the GL objects made for meshes, textures and shaders in one process-wide cache, keyed by
 * the address of the CPU object. A lookup compares a weak owner, to catch an address that was
 * reused, and for meshes and textures a version too, then uploads or compiles when they differ.
 * Adopted textures bypass these checks. A program keeps its uniform locations beside it. Sweep
 * drops entries whose owner has expired, and Clear empties the whole cache; both delete GL
 * objects, so the context must still be current.
 */
#include "engine/render/gl/GpuCache.h"

#include <map>
#include <regex>
#include <stdexcept>

#include "engine/render/gl/ShaderPrelude.h"

namespace Engine {

GLint GpuProgram::Location(const std::string& name) {
    auto it = uniforms.find(name);
    if (it == uniforms.end()) {
        // A name the program does not use is remembered as -1 too, so GL is asked once per name;
        // glUniform calls ignore location -1.
        it = uniforms.emplace(name, glGetUniformLocation(id, name.c_str())).first;
    }
    return it->second;
}

namespace GpuCache {
namespace {

template <class T, class G>
struct Entry {
    // Weak, so the cache does not keep a CPU object alive; an expired owner is what lets Sweep
    // free the copy.
    std::weak_ptr<const T> owner;
    G gpu;
};

struct Cache {
    std::unordered_map<const Engine::Mesh*, Entry<Engine::Mesh, GpuMesh>> meshes;
    std::unordered_map<const Engine::Texture*, Entry<Engine::Texture, GpuTexture>> textures;
    std::unordered_map<const Shader*, Entry<Shader, GpuProgram>> programs;
    // Sweep and Clear do not delete these ids. Texture() finds them by address alone, so whoever
    // adopts one must Forget it before that address can be reused.
    std::unordered_map<const Engine::Texture*, GLuint> adopted;
    std::map<std::string, GLuint, std::less<>> fallbacks;
};

Cache& Get() {
    static Cache cache;
    return cache;
}

void Free(GpuMesh& mesh) {
    glDeleteVertexArrays(1, &mesh.vao);
    glDeleteBuffers(1, &mesh.vertices);
    glDeleteBuffers(1, &mesh.indices);
    mesh = {};
}

// Appends one attribute's bytes and points its slot at them: with 4 vertices and no normals,
// 12-byte positions fill bytes 0 to 47 and the UVs start at offset 48. Needs the mesh's vertex
// array and vertex buffer bound, since the slot settings are recorded against them.
template <class V>
void AppendAttribute(std::vector<std::uint8_t>& data, const std::vector<V>& values, GLuint slot, GLint size,
                     int vertexCount) {
    if (values.size() != static_cast<std::size_t>(vertexCount)) {
        // The vertex array remembers enabled slots, so a mesh that lost this array since its last
        // upload must have the slot switched off.
        glDisableVertexAttribArray(slot);
        return;
    }
    std::size_t offset = data.size();
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(values.data());
    data.insert(data.end(), bytes, bytes + values.size() * sizeof(V));
    glEnableVertexAttribArray(slot);
    glVertexAttribPointer(slot, size, GL_FLOAT, GL_FALSE, sizeof(V), reinterpret_cast<const void*>(offset));
}

void Upload(const Engine::Mesh& mesh, GpuMesh& gpu) {
    if (!gpu.vao) {
        glGenVertexArrays(1, &gpu.vao);
        glGenBuffers(1, &gpu.vertices);
        glGenBuffers(1, &gpu.indices);
    }
    // A mesh that changes more than once, or says it will, is edited every frame: tell the driver.
    GLenum usage = ++gpu.uploads > 1 || mesh.IsDynamic() ? GL_DYNAMIC_DRAW : GL_STATIC_DRAW;
    glBindVertexArray(gpu.vao);
    glBindBuffer(GL_ARRAY_BUFFER, gpu.vertices);
    int count = mesh.VertexCount();
    // The present arrays one after another in one buffer; absent ones read the
    // attribute defaults the renderer sets once.
    std::vector<std::uint8_t> data;
    AppendAttribute(data, mesh.Positions(), kPositionSlot, 3, count);
    AppendAttribute(data, mesh.Normals(), kNormalSlot, 3, count);
    AppendAttribute(data, mesh.UV(), kUVSlot, 2, count);
    AppendAttribute(data, mesh.Colors(), kColorSlot, 4, count);
    AppendAttribute(data, mesh.Tangents(), kTangentSlot, 4, count);
    AppendAttribute(data, mesh.UV2(), kUV2Slot, 2, count);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size()), data.data(), usage);
    std::vector<std::uint32_t> indices;
    gpu.subMeshes.clear();
    for (int i = 0; i < mesh.SubMeshCount(); ++i) {
        const auto& list = mesh.Triangles(i);
        // Start and length count indices, not bytes: lists of 6 and 3 give (0, 6) and (6, 3).
        gpu.subMeshes.emplace_back(static_cast<GLsizei>(indices.size()), static_cast<GLsizei>(list.size()));
        indices.insert(indices.end(), list.begin(), list.end());
    }
    // The index buffer binding belongs to the vertex array, so it must be made before the vertex
    // array is unbound.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.indices);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)),
                 indices.data(), usage);
    glBindVertexArray(0);
    gpu.version = mesh.Version();
}

// Acts on whichever texture is bound, so the caller binds it first. Filter and wrap are recorded
// so that Texture() can tell when they change.
void ApplySampling(const Engine::Texture& texture, GpuTexture& gpu) {
    bool mipmaps = gpu.mipmaps;
    GLint magnify = texture.filter == FilterMode::Point ? GL_NEAREST : GL_LINEAR;
    // Mipmap filters are chosen only when the levels exist; without them GL would treat the
    // texture as incomplete and not sample its image.
    GLint minify = !mipmaps                                  ? magnify
                   : texture.filter == FilterMode::Trilinear ? GL_LINEAR_MIPMAP_LINEAR
                                                             : GL_LINEAR_MIPMAP_NEAREST;
    GLint wrap = texture.wrap == WrapMode::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, magnify);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, minify);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    gpu.filter = texture.filter;
    gpu.wrap = texture.wrap;
}

void Upload(const Engine::Texture& texture, GpuTexture& gpu) {
    if (!gpu.id) {
        glGenTextures(1, &gpu.id);
    }
    glBindTexture(GL_TEXTURE_2D, gpu.id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture.Width(), texture.Height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 texture.Pixels().data());
    // Point filtering reads no smaller levels here, so none are made. Texture() repeats this
    // condition, and the two must stay the same, or it would upload again on every call.
    gpu.mipmaps = texture.mipmaps && texture.filter != FilterMode::Point;
    if (gpu.mipmaps) {
        glGenerateMipmap(GL_TEXTURE_2D);
    }
    ApplySampling(texture, gpu);
    gpu.version = texture.Version();
}

/// "0:12(3): error: ..." and "ERROR: 0:12: ..." both become "path:12: ...".
std::string NameLines(const std::string& log, const std::string& path) {
    static const std::regex kLine(R"((ERROR: )?0:(\d+)(\(\d+\))?:)");
    return std::regex_replace(log, kLine, path + ":$2:");
}

GLuint CompileStage(GLenum stage, const std::string& source, const Shader& shader) {
    GLuint id = glCreateShader(stage);
    const char* text = source.c_str();
    glShaderSource(id, 1, &text, nullptr);
    glCompileShader(id);
    GLint ok = 0;
    glGetShaderiv(id, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint length = 0;
        glGetShaderiv(id, GL_INFO_LOG_LENGTH, &length);
        // At least one byte, even for a reported length of 0; the text is then cut to what was
        // written, which leaves out the closing null.
        std::string log(static_cast<std::size_t>(std::max(length, 1)), '\0');
        GLsizei written = 0;
        glGetShaderInfoLog(id, length, &written, log.data());
        log.resize(static_cast<std::size_t>(written));
        glDeleteShader(id);
        std::string path = shader.Path().empty() ? shader.name : shader.Path();
        throw ResourceError(path + ": " + (stage == GL_VERTEX_SHADER ? "vertex" : "fragment") +
                            " shader does not compile:\n" + NameLines(log, path));
    }
    return id;
}

GLuint MakeFallback(const std::uint8_t (&rgba)[4]) {
    GLuint id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    return id;
}

GLuint CompileProgram(const Shader& shader) {
    GLuint vertex = CompileStage(GL_VERTEX_SHADER, ShaderPrelude::Vertex() + shader.vertexSource, shader);
    GLuint fragment = 0;
    try {
        fragment =
            CompileStage(GL_FRAGMENT_SHADER, ShaderPrelude::Fragment() + shader.fragmentSource, shader);
    } catch (...) {
        // The vertex stage already exists when the fragment stage throws, and nothing else holds
        // its id.
        glDeleteShader(vertex);
        throw;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    glLinkProgram(program);
    // Attached shaders are only marked for deletion here; GL frees them along with the program.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        GLint length = 0;
        glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
        std::string log(static_cast<std::size_t>(std::max(length, 1)), '\0');
        GLsizei written = 0;
        glGetProgramInfoLog(program, length, &written, log.data());
        log.resize(static_cast<std::size_t>(written));
        glDeleteProgram(program);
        throw ResourceError((shader.Path().empty() ? shader.name : shader.Path()) +
                            ": shader does not link:\n" + log);
    }
    return program;
}

}  // namespace

// `mesh` must not be null. The reference stays valid until Sweep or Clear removes the entry, as an
// unordered_map does not move its elements when it grows.
const GpuMesh& Mesh(const std::shared_ptr<const Engine::Mesh>& mesh) {
    auto& entry = Get().meshes[mesh.get()];
    if (entry.owner.lock() != mesh) {
        // A new mesh at the address of a dead one.
        entry.owner = mesh;
        entry.gpu.version = 0;
        // The GL objects are kept and refilled, but the count starts over, so the new mesh begins
        // as static unless it says it is dynamic.
        entry.gpu.uploads = 0;
    }
    if (entry.gpu.version != mesh->Version()) {
        Upload(*mesh, entry.gpu);
    }
    return entry.gpu;
}

GLuint Texture(const std::shared_ptr<const Engine::Texture>& texture) {
    if (auto it = Get().adopted.find(texture.get()); it != Get().adopted.end()) {
        return it->second;
    }
    auto& entry = Get().textures[texture.get()];
    if (entry.owner.lock() != texture) {
        entry.owner = texture;
        entry.gpu.version = 0;
    }
    // Going from Point to Bilinear on a texture that wants mipmaps turns the condition from false
    // to true, and the levels need a full upload; a change of wrap alone needs only new
    // parameters.
    if (entry.gpu.version != texture->Version() ||
        entry.gpu.mipmaps != (texture->mipmaps && texture->filter != FilterMode::Point)) {
        Upload(*texture, entry.gpu);
    } else if (entry.gpu.filter != texture->filter || entry.gpu.wrap != texture->wrap) {
        glBindTexture(GL_TEXTURE_2D, entry.gpu.id);
        ApplySampling(*texture, entry.gpu);
    }
    return entry.gpu.id;
}

GLuint Fallback(std::string_view name) {
    auto& fallbacks = Get().fallbacks;
    if (auto it = fallbacks.find(name); it != fallbacks.end()) {
        return it->second;
    }
    static constexpr std::uint8_t kWhite[4] = {255, 255, 255, 255};
    static constexpr std::uint8_t kBlack[4] = {0, 0, 0, 255};
    static constexpr std::uint8_t kBump[4] = {128, 128, 255, 255};
    // A name other than "black" or "bump" gets white, in a texture of its own.
    GLuint id = MakeFallback(name == "black" ? kBlack : name == "bump" ? kBump : kWhite);
    fallbacks.emplace(std::string(name), id);
    return id;
}

GpuProgram& Program(const std::shared_ptr<const Shader>& shader) {
    auto& entry = Get().programs[shader.get()];
    // The zero id test retries a shader whose last compile threw, as its entry stays behind with
    // id 0.
    if (entry.owner.lock() != shader || !entry.gpu.id) {
        if (entry.gpu.id) {
            glDeleteProgram(entry.gpu.id);
        }
        entry.gpu = {};
        entry.owner = shader;
        entry.gpu.id = CompileProgram(*shader);
        GpuProgram& program = entry.gpu;
        glUseProgram(program.id);
        // Texture properties take units in the shader's order: texture, number, texture use units
        // 1 and 2. Sampler units are stored in the program, so setting them once after linking is
        // enough, but the program must be current for it.
        int unit = ShaderPrelude::kFirstMaterialUnit;
        for (const ShaderProperty& property : shader->properties) {
            program.properties.push_back(program.Location(property.name));
            program.transforms.push_back(program.Location(property.name + "_ST"));
            if (property.kind == ShaderProperty::Kind::Texture) {
                glUniform1i(program.properties.back(), unit++);
            }
        }
        program.model = program.Location("folio_Model");
        program.normalMatrix = program.Location("folio_NormalMatrix");
        program.receiveShadows = program.Location("folio_ReceiveShadows");
        glUniform1i(entry.gpu.Location("folio_ShadowMap"), ShaderPrelude::kShadowUnit);
    }
    return entry.gpu;
}

namespace {
bool& ContextFlag() {
    static bool has = false;
    return has;
}
}  // namespace

bool HasContext() {
    return ContextFlag();
}

void SetHasContext(bool has) {
    ContextFlag() = has;
}

void Adopt(const Engine::Texture* texture, GLuint id) {
    Get().adopted[texture] = id;
}

void Forget(const Engine::Texture* texture) {
    Get().adopted.erase(texture);
}

template <class Map, class Free>
void SweepMap(Map& map, Free free) {
    for (auto it = map.begin(); it != map.end();) {
        if (it->second.owner.expired()) {
            free(it->second.gpu);
            it = map.erase(it);
        } else {
            ++it;
        }
    }
}

void Sweep() {
    Cache& cache = Get();
    SweepMap(cache.meshes, [](GpuMesh& mesh) { Free(mesh); });
    SweepMap(cache.textures, [](GpuTexture& texture) { glDeleteTextures(1, &texture.id); });
    SweepMap(cache.programs, [](GpuProgram& program) { glDeleteProgram(program.id); });
}

void Clear() {
    Cache& cache = Get();
    for (auto& [key, entry] : cache.meshes) {
        Free(entry.gpu);
    }
    for (auto& [key, entry] : cache.textures) {
        glDeleteTextures(1, &entry.gpu.id);
    }
    for (auto& [key, entry] : cache.programs) {
        glDeleteProgram(entry.gpu.id);
    }
    for (auto& [name, id] : cache.fallbacks) {
        glDeleteTextures(1, &id);
    }
    // Adopted ids are forgotten here without being deleted.
    cache = Cache();
}

}  // namespace GpuCache
}  // namespace Engine
