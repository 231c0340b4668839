/*
 * Reads glTF models, text or binary, into a Model and builds node trees from it. ReadModel checks
 * the required extensions, lets tinygltf parse with file access routed through Resources, then
 * converts materials, meshes, skins and nodes in that order, as each step refers to the ones
 * before by index. Geometry, bind matrices and placements are all mirrored in x, and must stay
 * mirrored alike or skinning and placement fall apart. Instantiation relies on the checks made
 * while loading, above all that the parts form trees. Instances share the model's meshes and
 * materials.
 */
#include "engine/render/content/Model.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <set>

#include <rapidjson/document.h>

#include "engine/reflect/TypeBuilder.h"
#include "engine/render/renderers/MeshFilter.h"
#include "engine/render/renderers/MeshRenderer.h"
#include "engine/render/renderers/SkinnedMeshRenderer.h"
#include "engine/resources/GltfLibrary.h"
#include "engine/scene/Node.h"

namespace Engine {
namespace {

// Both the materials converted from a model and the plain fallback are made from this shader.
constexpr const char* kLitShader = "shaders/lit.shader";

/// The extensions a model may require: their data is read as glTF defines it.
const std::set<std::string, std::less<>> kReadExtensions = {"KHR_mesh_quantization"};

/// The extensions a model's JSON says it cannot be read without. Read before
/// the library parses the rest, which fails on data it cannot make sense of
/// (compressed buffers) without naming the reason.
std::vector<std::string> RequiredExtensions(const Bytes& bytes, bool binary) {
    std::string_view json(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    if (binary) {
        // A binary file's first chunk is its JSON: 12 bytes of header, then length and type.
        constexpr std::size_t kChunk = 20;
        std::uint32_t length = 0;
        // Too short to hold a header and a chunk: no extensions are reported, and the library that
        // parses next is left to refuse the file.
        if (bytes.size() < kChunk) {
            return {};
        }
        std::memcpy(&length, bytes.data() + 12, sizeof length);
        // The stated length is capped by the bytes present: a 100-byte file that claims 500 bytes
        // of JSON yields 80.
        json = json.substr(kChunk, std::min<std::size_t>(length, bytes.size() - kChunk));
    }
    rapidjson::Document document;
    document.Parse(json.data(), json.size());
    std::vector<std::string> out;
    // Broken JSON is no error here, for the same reason: the library's own parse follows and
    // reports it.
    if (document.HasParseError() || !document.IsObject()) {
        return out;
    }
    auto list = document.FindMember("extensionsRequired");
    if (list == document.MemberEnd() || !list->value.IsArray()) {
        return out;
    }
    for (const auto& name : list->value.GetArray()) {
        if (name.IsString()) {
            out.emplace_back(name.GetString(), name.GetStringLength());
        }
    }
    return out;
}

/// A model names its buffers and pictures relative to its own folder; one that
/// reaches out of the content (an absolute path or "..") reads nothing.
bool InsideContent(std::string_view path) {
    if (path.empty() || path.front() == '/' || path.find('\\') != std::string_view::npos) {
        return false;
    }
    // Compares whole segments between slashes, so "a/../b" is refused while "a..b/c" passes. `at`
    // may equal the size, which covers an empty last segment, and the step past `end` finishes the
    // loop.
    for (std::size_t at = 0; at <= path.size();) {
        std::size_t end = std::min(path.find('/', at), path.size());
        if (path.substr(at, end - at) == "..") {
            return false;
        }
        at = end + 1;
    }
    return true;
}

// Content reads go through Resources, relative to the model's folder.
bool FileExists(const std::string& path, void*) {
    return InsideContent(path) && Resources::Exists(path);
}

// Returned unchanged, so the other callbacks receive a name that Resources can look up.
std::string ExpandPath(const std::string& path, void*) {
    return path;
}

bool ReadFile(std::vector<unsigned char>* out, std::string* error, const std::string& path, void*) {
    // The path is checked here as well as in FileExists, so that a read does not depend on an
    // earlier existence test.
    if (!InsideContent(path)) {
        *error = path + " is outside the content";
        return false;
    }
    auto bytes = Resources::ReadBytes(path);
    if (!bytes) {
        *error = "missing " + path;
        return false;
    }
    *out = std::move(*bytes);
    return true;
}

// The library's callback table has a slot for writing; this one refuses whatever it is given.
bool WriteFile(std::string* error, const std::string&, const std::vector<unsigned char>&, void*) {
    *error = "models are read only";
    return false;
}

/// Keeps an embedded picture's encoded bytes; they are decoded as PNG later.
bool KeepImageBytes(tinygltf::Image* image, int, std::string*, std::string*, int, int,
                    const unsigned char* bytes, int size, void*) {
    image->image.assign(bytes, bytes + size);
    // Marks the data as still encoded, so that the library does not treat it as pixels.
    image->as_is = true;
    return true;
}

/// Mirrors x: the engine is left-handed, glTF right-handed. A model's front
/// (glTF's +z) stays the engine's forward, and the animation clips of the same
/// file are mirrored alike.
Vector3 Mirror(Vector3 v) {
    return {-v.x, v.y, v.z};
}

// Mirroring x reverses turns about y and z and keeps those about x. A quarter turn about y, (w
// 0.707, y 0.707), becomes (w 0.707, y -0.707).
Quaternion Mirror(Quaternion q) {
    return Quaternion(q.w, q.x, -q.y, -q.z);
}

Matrix4 Mirror(const Matrix4& m) {
    const Matrix4 s = glm::scale(Matrix4(1.0f), Vector3(-1, 1, 1));
    // The mirror is its own inverse, so mirroring a product equals multiplying the mirrored
    // factors, and parent chains still agree. A translation of (1, 2, 3) becomes (-1, 2, 3).
    return s * m * s;
}

/// Reads an accessor's first `n` components of each element, as exact numbers
/// (doubles hold every 32-bit index), normalising integers where it says so.
std::vector<double> ReadNumbers(const tinygltf::Model& gltf, int index, int n, std::string_view path) {
    std::vector<double> out;
    // A negative index means the attribute or accessor is absent; the empty result lets callers
    // use their fallback values.
    if (index < 0) {
        return out;
    }
    auto fail = [&](const char* what) {
        throw ResourceError(std::string(path) + ": accessor " + std::to_string(index) + " " + what);
    };
    if (index >= static_cast<int>(gltf.accessors.size())) {
        fail("is missing");
    }
    const tinygltf::Accessor& accessor = gltf.accessors[index];
    if (accessor.bufferView < 0 || accessor.bufferView >= static_cast<int>(gltf.bufferViews.size())) {
        fail("has no buffer view");
    }
    const tinygltf::BufferView& view = gltf.bufferViews[accessor.bufferView];
    if (view.buffer < 0 || view.buffer >= static_cast<int>(gltf.buffers.size())) {
        fail("has no buffer");
    }
    const tinygltf::Buffer& buffer = gltf.buffers[view.buffer];
    int components = tinygltf::GetNumComponentsInType(static_cast<std::uint32_t>(accessor.type));
    int size = tinygltf::GetComponentSizeInBytes(static_cast<std::uint32_t>(accessor.componentType));
    int stride = accessor.ByteStride(view);
    // An element may have more components than asked for, and the extra ones are ignored; fewer is
    // an error.
    if (components < n || size <= 0 || stride <= 0) {
        fail("has the wrong type");
    }
    std::size_t start = view.byteOffset + accessor.byteOffset;
    // The last element needs only its own size, not a full stride: three 12-byte positions at
    // stride 16 take 2 * 16 + 12 = 44 bytes. The count is limited first, to keep the product from
    // overflowing, and 0 is handled apart because count - 1 would wrap around.
    bool fits = accessor.count <= buffer.data.size() && start <= buffer.data.size() &&
                (accessor.count == 0 || (accessor.count - 1) * static_cast<std::size_t>(stride) +
                                                static_cast<std::size_t>(components * size) <=
                                            buffer.data.size() - start);
    if (!fits) {
        fail("does not fit its buffer");
    }
    out.resize(accessor.count * n);
    for (std::size_t i = 0; i < accessor.count; ++i) {
        const unsigned char* at = buffer.data.data() + start + i * stride;
        for (int c = 0; c < n; ++c) {
            const unsigned char* p = at + c * size;
            double value = 0;
            switch (accessor.componentType) {
                case TINYGLTF_COMPONENT_TYPE_FLOAT: {
                    float v;
                    // Copied with memcpy because the bytes need not be aligned for the type; the
                    // wider integers below do the same.
                    std::memcpy(&v, p, sizeof v);
                    value = v;
                    break;
                }
                case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
                    value = accessor.normalized ? *p / 255.0 : *p;
                    break;
                // Signed integers, as quantized meshes store positions, normals and
                // texture coordinates: normalised ones map their range onto -1..1.
                case TINYGLTF_COMPONENT_TYPE_BYTE: {
                    std::int8_t v;
                    std::memcpy(&v, p, sizeof v);
                    // The signed range has one more negative step: -128 / 127 is about -1.008, so
                    // it is clamped to -1.
                    value = accessor.normalized ? std::max(v / 127.0, -1.0) : v;
                    break;
                }
                case TINYGLTF_COMPONENT_TYPE_SHORT: {
                    std::int16_t v;
                    std::memcpy(&v, p, sizeof v);
                    value = accessor.normalized ? std::max(v / 32767.0, -1.0) : v;
                    break;
                }
                case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
                    std::uint16_t v;
                    std::memcpy(&v, p, sizeof v);
                    value = accessor.normalized ? v / 65535.0 : v;
                    break;
                }
                case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT: {
                    std::uint32_t v;
                    std::memcpy(&v, p, sizeof v);
                    value = v;
                    break;
                }
                default:
                    fail("has an unsupported component type");
            }
            out[i * n + c] = value;
        }
    }
    return out;
}

// Groups the flat list into vectors: with N = 3, number 4 becomes component 1 of vector 1. An
// absent accessor gives an empty list.
template <int N>
std::vector<glm::vec<N, float>> ReadFloats(const tinygltf::Model& gltf, int index, std::string_view path) {
    std::vector<double> numbers = ReadNumbers(gltf, index, N, path);
    std::vector<glm::vec<N, float>> out(numbers.size() / N);
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        out[i / N][static_cast<int>(i % N)] = static_cast<float>(numbers[i]);
    }
    return out;
}

std::vector<std::uint32_t> ReadIndices(const tinygltf::Model& gltf, int index, std::string_view path) {
    std::vector<std::uint32_t> out;
    for (double v : ReadNumbers(gltf, index, 1, path)) {
        // The numbers arrive as doubles because a float could not tell indices above 16777216
        // apart.
        out.push_back(static_cast<std::uint32_t>(v));
    }
    return out;
}

/// Throws unless the parts form trees from `roots`: each part reached once.
void CheckTrees(const Model& model, std::string_view path) {
    std::vector<bool> seen(model.parts.size(), false);
    std::vector<int> pending = model.roots;
    // An explicit stack is used instead of recursion, so a deep file does not exhaust the call
    // stack here.
    while (!pending.empty()) {
        int index = pending.back();
        pending.pop_back();
        if (index < 0 || index >= static_cast<int>(model.parts.size())) {
            throw ResourceError(std::string(path) + ": the scene names a node that is not there");
        }
        if (seen[index]) {
            throw ResourceError(std::string(path) + ": node " + std::to_string(index) +
                                " is reached twice (its nodes are not a tree)");
        }
        seen[index] = true;
        pending.insert(pending.end(), model.parts[index].children.begin(), model.parts[index].children.end());
    }
}

// Finds the picture behind a texture index, or null when the material names none or the index
// leads nowhere, in which case the material stays untextured. A missing file or one outside the
// content throws instead.
std::shared_ptr<Texture> LoadImage(const tinygltf::Model& gltf, int textureIndex, const std::string& folder,
                                   std::string_view path) {
    if (textureIndex < 0 || textureIndex >= static_cast<int>(gltf.textures.size())) {
        return nullptr;
    }
    int source = gltf.textures[textureIndex].source;
    if (source < 0 || source >= static_cast<int>(gltf.images.size())) {
        return nullptr;
    }
    const tinygltf::Image& image = gltf.images[source];
    // A picture in its own file goes through Resources, as if it had been named directly. An
    // embedded one has no path to load by and is decoded from its kept bytes on each call.
    if (!image.uri.empty() && image.uri.rfind("data:", 0) != 0) {
        if (!InsideContent(folder + image.uri)) {
            throw ResourceError(std::string(path) + ": picture " + image.uri + " is outside the content");
        }
        return Resources::Load<Texture>(folder + image.uri);
    }
    return Texture::FromPng(Bytes(image.image.begin(), image.image.end()),
                            std::string(path) + " (picture " + std::to_string(source) + ")");
}

std::shared_ptr<Material> MakeMaterial(const tinygltf::Model& gltf, const tinygltf::Material& source,
                                       const std::string& folder, std::string_view path) {
    auto material = std::make_shared<Material>(Resources::Load<Shader>(kLitShader));
    const auto& pbr = source.pbrMetallicRoughness;
    // glTF gives the factor in linear light; the renderer's colours are display (sRGB) values.
    auto display = [](double linear) {
        return static_cast<float>(linear <= 0.0031308 ? linear * 12.92
                                                      : 1.055 * std::pow(linear, 1.0 / 2.4) - 0.055);
    };
    material->SetColor(Color(display(pbr.baseColorFactor[0]), display(pbr.baseColorFactor[1]),
                             display(pbr.baseColorFactor[2]), static_cast<float>(pbr.baseColorFactor[3])));
    // The base colour and its texture are all that is taken from the glTF material.
    if (auto texture = LoadImage(gltf, pbr.baseColorTexture.index, folder, path)) {
        material->SetMainTexture(texture);
    }
    return material;
}

// Joins the primitives of a glTF mesh into one vertex list with one sub-mesh each. `materials`
// gets one entry per sub-mesh, in the same order. `all` must end with the plain fallback material,
// and so is never empty.
void ReadMesh(const tinygltf::Model& gltf, const tinygltf::Mesh& source, Mesh& mesh,
              std::vector<std::shared_ptr<Material>>& materials,
              const std::vector<std::shared_ptr<Material>>& all, std::string_view path) {
    std::vector<Vector3> positions, normals;
    std::vector<Vector4> tangents, colors;
    std::vector<Vector2> uv;
    std::vector<BoneWeight> weights;
    std::vector<std::vector<std::uint32_t>> subMeshes;
    std::size_t targets = 0;
    for (const tinygltf::Primitive& primitive : source.primitives) {
        targets = std::max(targets, primitive.targets.size());
    }
    if (targets > 0) {
        std::fprintf(stderr,
                     "folio: %.*s: mesh %s has %zu morph targets, which Folio does not animate; "
                     "it draws the base shape\n",
                     static_cast<int>(path.size()), path.data(), source.name.c_str(), targets);
    }
    for (const tinygltf::Primitive& primitive : source.primitives) {
        // Triangles are the default in glTF, so a mode of -1, meaning unset, is accepted as well.
        if (primitive.mode != TINYGLTF_MODE_TRIANGLES && primitive.mode != -1) {
            throw ResourceError(std::string(path) + ": mesh " + source.name +
                                " has primitives that are not triangles");
        }
        auto attribute = [&](const char* name) {
            auto it = primitive.attributes.find(name);
            // An attribute the primitive lacks becomes -1, which the readers answer with an empty
            // list.
            return it == primitive.attributes.end() ? -1 : it->second;
        };
        // Taken before this primitive's vertices are added; its indices start from 0 and are
        // shifted by this much below.
        auto base = static_cast<std::uint32_t>(positions.size());
        auto p = ReadFloats<3>(gltf, attribute("POSITION"), path);
        if (p.empty()) {
            throw ResourceError(std::string(path) + ": mesh " + source.name +
                                " has a primitive without positions");
        }
        // A position that is not a number draws nothing and spoils bounds and picks.
        if (!std::all_of(p.begin(), p.end(), [](const Vector3& v) {
                return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
            })) {
            throw ResourceError(std::string(path) + ": accessor " + std::to_string(attribute("POSITION")) +
                                " holds positions that are not finite numbers");
        }

        std::size_t count = p.size();
        // Gives each attribute list exactly `count` entries, padding or trimming, so that the
        // lists stay parallel across primitives. With 4 positions and 3 normals, the fourth normal
        // becomes (0, 1, 0).
        auto fill = [count](auto& list, auto values, auto fallback) {
            values.resize(count, fallback);
            list.insert(list.end(), values.begin(), values.end());
        };
        for (Vector3& v : p) {
            v = Mirror(v);
        }
        fill(positions, p, Vector3(0.0f));
        auto n = ReadFloats<3>(gltf, attribute("NORMAL"), path);
        for (Vector3& v : n) {
            v = Mirror(v);
        }
        fill(normals, n, Vector3(0, 1, 0));
        auto t = ReadFloats<4>(gltf, attribute("TANGENT"), path);
        for (Vector4& v : t) {
            // A reflection also reverses the sense of a cross product, so the handedness in w
            // changes sign along with x.
            v = Vector4(-v.x, v.y, v.z, -v.w);
        }
        fill(tangents, t, Vector4(1, 0, 0, 1));
        auto texcoords = ReadFloats<2>(gltf, attribute("TEXCOORD_0"), path);
        // glTF's texture origin is the upper left; the engine's the lower left.
        for (Vector2& v : texcoords) {
            v.y = 1.0f - v.y;
        }
        fill(uv, texcoords, Vector2(0.0f));
        auto c = ReadFloats<4>(gltf, attribute("COLOR_0"), path);
        fill(colors, c, Vector4(1.0f));
        auto joints = ReadFloats<4>(gltf, attribute("JOINTS_0"), path);
        auto w = ReadFloats<4>(gltf, attribute("WEIGHTS_0"), path);
        std::vector<BoneWeight> bw(count);
        // A vertex needs both joints and weights; past the shorter of the two lists the default
        // entry stays.
        for (std::size_t i = 0; i < count && i < joints.size() && i < w.size(); ++i) {
            bw[i] = {glm::uvec4(joints[i]), w[i]};
        }
        weights.insert(weights.end(), bw.begin(), bw.end());
        std::vector<std::uint32_t> indices = ReadIndices(gltf, primitive.indices, path);
        // Without an index list the vertices are used in order, so 0, 1, 2, ... stands in for it.
        if (primitive.indices < 0) {
            for (std::uint32_t i = 0; i < count; ++i) {
                indices.push_back(i);
            }
        }
        for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
            // Triangle (0, 1, 2) becomes (0, 2, 1).
            std::swap(indices[i + 1], indices[i + 2]);  // keep the front clockwise after mirroring
        }
        for (std::uint32_t& index : indices) {
            // Compared before the shift, against this primitive's own vertices; afterwards a bad
            // index could point into another primitive's part of the list.
            if (index >= count) {
                throw ResourceError(std::string(path) + ": mesh " + source.name +
                                    " has an index past its vertices");
            }
            index += base;
        }
        subMeshes.push_back(std::move(indices));
        bool known = primitive.material >= 0 && primitive.material < static_cast<int>(all.size());
        // The fallback is the last entry of `all`, which is why ReadModel adds it after the file's
        // materials and before it reads the meshes.
        materials.push_back(known ? all[primitive.material] : all.back());
    }
    mesh.SetName(source.name);
    mesh.SetPositions(std::move(positions));
    mesh.SetNormals(std::move(normals));
    mesh.SetTangents(std::move(tangents));
    mesh.SetUV(std::move(uv));
    mesh.SetColors(std::move(colors));
    // Bone weights are set only if some vertex has one that is not zero. InstantiateParts reads
    // their absence as a mesh to be drawn without a skin.
    bool skinned = std::any_of(weights.begin(), weights.end(),
                               [](const BoneWeight& b) { return b.weights != Vector4(0.0f); });
    if (skinned) {
        mesh.SetBoneWeights(std::move(weights));
    }
    // The count comes first, since the triangles are then assigned to sub-meshes by number.
    mesh.SetSubMeshCount(static_cast<int>(subMeshes.size()));
    for (std::size_t i = 0; i < subMeshes.size(); ++i) {
        mesh.SetTriangles(std::move(subMeshes[i]), static_cast<int>(i));
    }
}

// Creates the node of part `index` and, recursively, those below it. `made` must have one slot per
// part and maps part numbers to nodes, which the skins use to find their joints. It ends because
// CheckTrees has ruled out cycles.
Node* Build(const Model& model, int index, Node* parent, std::vector<Node*>& made) {
    const Model::Part& part = model.parts[index];
    Node* node = Node::Create(part.name.empty() ? "node" + std::to_string(index) : part.name, parent);
    node->SetLocalPlacement(part.position, part.rotation, part.scale);
    made[index] = node;
    for (int child : part.children) {
        Build(model, child, node, made);
    }
    return node;
}

// Converts the file in dependency order and checks references on the way, so that a Model that
// comes out can be instantiated without further tests of its mesh, skin and child numbers.
std::shared_ptr<Model> ReadModel(std::string_view path) {
    auto bytes = Resources::ReadBytes(path);
    if (!bytes) {
        throw ResourceError(std::string(path) + ": no such model (" + Resources::Describe(path) + ")");
    }
    // Keeps the trailing slash: "models/oak/oak.glb" gives "models/oak/". Without a slash, npos +
    // 1 wraps to 0 and the folder is empty.
    std::string folder(path.substr(0, path.rfind('/') + 1));
    for (const std::string& extension : RequiredExtensions(*bytes, path.ends_with(".glb"))) {
        if (!kReadExtensions.contains(extension)) {
            throw ResourceError("model " + std::string(path) + " needs " + extension +
                                ", which Folio does not read");
        }
    }
    tinygltf::TinyGLTF loader;
    // Has to be set before the parse, which follows the buffer and picture references through
    // these callbacks.
    loader.SetFsCallbacks({FileExists, ExpandPath, ReadFile, WriteFile, nullptr});
    loader.SetImageLoader(KeepImageBytes, nullptr);
    tinygltf::Model gltf;
    std::string error, warning;
    bool ok = path.ends_with(".glb")
                  ? loader.LoadBinaryFromMemory(&gltf, &error, &warning, bytes->data(),
                                                static_cast<unsigned>(bytes->size()), folder)
                  : loader.LoadASCIIFromString(&gltf, &error, &warning,
                                               reinterpret_cast<const char*>(bytes->data()),
                                               static_cast<unsigned>(bytes->size()), folder);
    if (!ok) {
        throw ResourceError(std::string(path) + ": not a readable glTF model: " + error);
    }
    auto model = std::make_shared<Model>();
    // One material per glTF material in the same order, so that a primitive's material number is
    // an index into the list.
    for (const tinygltf::Material& material : gltf.materials) {
        model->materials.push_back(MakeMaterial(gltf, material, folder, path));
    }
    // Primitives without a material get a plain white one.
    model->materials.push_back(std::make_shared<Material>(Resources::Load<Shader>(kLitShader)));
    for (const tinygltf::Mesh& source : gltf.meshes) {
        auto mesh = std::make_shared<Mesh>();
        // Added together with the mesh, so that meshMaterials[i] always belongs to meshes[i].
        model->meshMaterials.emplace_back();
        ReadMesh(gltf, source, *mesh, model->meshMaterials.back(), model->materials, path);
        model->meshes.push_back(std::move(mesh));
    }
    for (const tinygltf::Skin& source : gltf.skins) {
        Model::Skin skin;
        skin.joints = source.joints;
        skin.skeleton = source.skeleton;
        std::vector<double> numbers = ReadNumbers(gltf, source.inverseBindMatrices, 16, path);
        for (std::size_t i = 0; i + 16 <= numbers.size(); i += 16) {
            Matrix4 m;
            for (int k = 0; k < 16; ++k) {
                // With k = 13 this is column 3, row 1: the y of the translation.
                m[k / 4][k % 4] = static_cast<float>(numbers[i + k]);  // column by column
            }
            skin.inverseBindMatrices.push_back(Mirror(m));
        }
        // Missing matrices become the identity, which is also glTF's meaning when a skin gives
        // none. Extra ones are dropped, leaving one per joint.
        skin.inverseBindMatrices.resize(skin.joints.size(), Matrix4(1.0f));
        model->skins.push_back(std::move(skin));
    }
    std::vector<bool> isChild(gltf.nodes.size(), false);
    for (const tinygltf::Node& source : gltf.nodes) {
        Model::Part part;
        part.name = source.name;
        part.mesh = source.mesh;
        part.skin = source.skin;
        part.children = source.children;
        // A node gives its placement either as a matrix or as separate parts. The matrix is
        // mirrored whole and then taken apart: the last column is the position, the lengths of the
        // other three are the scale, and the columns divided by those lengths form the rotation.
        if (source.matrix.size() == 16) {
            Matrix4 m(1.0f);
            for (int i = 0; i < 16; ++i) {
                m[i / 4][i % 4] = static_cast<float>(source.matrix[i]);
            }
            m = Mirror(m);
            part.position = Vector3(m[3]);
            part.scale = {glm::length(Vector3(m[0])), glm::length(Vector3(m[1])), glm::length(Vector3(m[2]))};
            part.rotation = glm::quat_cast(glm::mat3(
                Vector3(m[0]) / part.scale.x, Vector3(m[1]) / part.scale.y, Vector3(m[2]) / part.scale.z));
        }
        if (source.translation.size() == 3) {
            part.position =
                Mirror(Vector3(source.translation[0], source.translation[1], source.translation[2]));
        }
        if (source.rotation.size() == 4) {
            part.rotation = Mirror(
                Quaternion(static_cast<float>(source.rotation[3]), static_cast<float>(source.rotation[0]),
                           static_cast<float>(source.rotation[1]), static_cast<float>(source.rotation[2])));
        }
        if (source.scale.size() == 3) {
            // Scale needs no mirroring: negating x before and after scaling along the axes cancels
            // out.
            part.scale = Vector3(source.scale[0], source.scale[1], source.scale[2]);
        }
        for (int child : source.children) {
            if (child < 0 || child >= static_cast<int>(gltf.nodes.size())) {
                throw ResourceError(std::string(path) + ": node " + source.name +
                                    " has a child that is not a node");
            }
            isChild[child] = true;
        }
        // Only the upper bounds are tested, as a negative number means that the node has no mesh
        // or no skin.
        if (part.mesh >= static_cast<int>(gltf.meshes.size()) ||
            part.skin >= static_cast<int>(gltf.skins.size())) {
            throw ResourceError(std::string(path) + ": node " + source.name +
                                " names a missing mesh or skin");
        }
        // Parts keep the order of the glTF nodes, so child, joint, skeleton and scene numbers
        // index them directly.
        model->parts.push_back(std::move(part));
    }
    // A skinned mesh's bind poses are its skin's inverse bind matrices.
    for (const Model::Part& part : model->parts) {
        // Done after the node loop, when the mesh and skin numbers of the parts have been checked.
        if (part.mesh >= 0 && part.skin >= 0) {
            model->meshes[part.mesh]->SetBindPoses(model->skins[part.skin].inverseBindMatrices);
        }
    }
    // A file that names no default scene gets its first one.
    int scene = gltf.defaultScene >= 0 ? gltf.defaultScene : 0;
    if (scene < static_cast<int>(gltf.scenes.size())) {
        model->roots = gltf.scenes[scene].nodes;
    } else {
        // Without a scene to follow, each node that is nobody's child becomes a root.
        for (std::size_t i = 0; i < isChild.size(); ++i) {
            if (!isChild[i]) {
                model->roots.push_back(static_cast<int>(i));
            }
        }
    }
    CheckTrees(*model, path);
    return model;
}

}  // namespace

std::shared_ptr<Model> Model::Load(std::string_view path) {
    // Whatever the library or the checks above let through still names the file.
    try {
        return ReadModel(path);
    } catch (const ResourceError&) {
        // Passed on as it is; the handler below is for other exceptions, which do not know the
        // file.
        throw;
    } catch (const std::exception& e) {
        throw ResourceError(std::string(path) + ": malformed model (" + e.what() + ")");
    }
}

Node* Model::Instantiate(Node* parent) const {
    // The extra node on top is named after the file, and that is the name ModelInstance::Awake
    // looks for to tell whether the model is already placed.
    Node* root = Node::Create(NodeName(), parent);
    InstantiateParts(*root);
    return root;
}

// Works in two passes: first the nodes, then their renderers. A skin may name joints anywhere in
// the tree, so the nodes have to exist before bones are assigned.
void Model::InstantiateParts(Node& root) const {
    std::vector<Node*> made(parts.size(), nullptr);
    for (int index : roots) {
        Build(*this, index, &root, made);
    }
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const Part& part = parts[i];
        // A part outside the scene has no node, and one without a mesh is only a joint or a group.
        if (!made[i] || part.mesh < 0) {
            continue;
        }
        // Skinning needs both a skin on the node and weights in the mesh; with either missing, the
        // mesh is drawn rigidly at its node.
        if (part.skin >= 0 && !meshes[part.mesh]->BoneWeights().empty()) {
            const Skin& skin = skins[part.skin];
            auto* skinned = made[i]->AddComponent<SkinnedMeshRenderer>();
            skinned->sharedMesh = meshes[part.mesh];
            skinned->sharedMaterials = meshMaterials[part.mesh];
            std::vector<Ref<Node>> bones;
            for (int joint : skin.joints) {
                // A joint without a node keeps an empty place in the list: bones pair with the
                // bind poses by position, and leaving one out would shift the rest.
                bones.emplace_back(joint >= 0 && joint < static_cast<int>(made.size()) ? made[joint]
                                                                                       : nullptr);
            }
            skinned->bones = std::move(bones);
            bool hasSkeleton =
                skin.skeleton >= 0 && skin.skeleton < static_cast<int>(made.size()) && made[skin.skeleton];
            // If the skin names no skeleton, or one outside the scene, the node the parts hang
            // from serves as root bone.
            skinned->rootBone = Ref<Node>(hasSkeleton ? made[skin.skeleton] : &root);
        } else {
            made[i]->AddComponent<MeshFilter>()->sharedMesh = meshes[part.mesh];
            made[i]->AddComponent<MeshRenderer>()->sharedMaterials = meshMaterials[part.mesh];
        }
    }
}

// Returns the first mesh of that name, so later duplicates cannot be reached by name. It throws
// instead of returning null, which lets LoadMesh pass the result on untested.
std::shared_ptr<Mesh> Model::FindMesh(std::string_view name) const {
    for (const auto& mesh : meshes) {
        if (mesh->Name() == name) {
            return mesh;
        }
    }
    throw ResourceError(Path() + ": no mesh \"" + std::string(name) + "\"");
}

// The file name without folder and last extension: "models/oak.old.glb" gives "oak.old". A path
// without a slash or without a dot works too, as npos then leaves the text whole.
std::string Model::NodeName() const {
    std::string file = Path().substr(Path().rfind('/') + 1);
    return file.substr(0, file.rfind('.'));
}

// Places the model under this node once. Since the placed nodes are ordinary children that are
// copied along with it, a child of the expected name is the sign that nothing is left to do.
void ModelInstance::Awake() {
    if (!model) {
        return;
    }
    // A copy of a node that holds a placed model holds a copy of the model already.
    if (inPlace) {
        // In place there is no node named after the file, so the first root part's name is looked
        // for instead. A model without roots has nothing to add.
        if (model->roots.empty() || GetNode().FindChild(model->parts[model->roots.front()].name)) {
            return;
        }
        model->InstantiateParts(GetNode());
        return;
    }
    if (!GetNode().FindChild(model->NodeName())) {
        model->Instantiate(&GetNode());
    }
}

void ModelInstance::Describe(TypeBuilder<ModelInstance>& type) {
    type.Base<Component>().Field("model", &ModelInstance::model).Field("inPlace", &ModelInstance::inPlace);
}

}  // namespace Engine
